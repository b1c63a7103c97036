// The first megabyte and the I/O ports on real DOS: a far byte or word through FS,
// IN and OUT.
#include "platform/platform.h"

namespace kel {

uint8_t peek_byte(uint16_t seg, uint16_t off) {
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(v) : "r"(seg), "r"(uint32_t(off)) : "memory");
    return v;
}

void poke_byte(uint16_t seg, uint16_t off, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)" : : "r"(seg), "r"(uint32_t(off)), "q"(value) : "memory");
}

uint16_t peek_word(uint16_t seg, uint16_t off) {
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0" : "=r"(v) : "r"(seg), "r"(uint32_t(off)) : "memory");
    return v;
}

void poke_word(uint16_t seg, uint16_t off, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%1)" : : "r"(seg), "r"(uint32_t(off)), "r"(value) : "memory");
}

uint8_t port_in(uint16_t port) {
    uint8_t v;
    asm volatile("inb %w1, %0" : "=a"(v) : "Nd"(port));
    return v;
}

void port_out(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }

}  // namespace kel
