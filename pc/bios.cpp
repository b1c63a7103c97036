// Power-on of the BIOS side: vectors, BIOS data area, ROM text.
#include <cstring>

#include "pc/machine_state.h"
#include "platform/pc_services.h"

namespace pc {

namespace {

void poke_bda_word(machine& m, uint16_t off, uint16_t value) {
    m.byte_at(BIOS_DATA_SEG, off) = uint8_t(value);
    m.byte_at(BIOS_DATA_SEG, uint16_t(off + 1)) = uint8_t(value >> 8);
}

// The maker's text is a machine setting; it is cut at 128 bytes and NUL-padded.
void write_rom_text(machine& m) {
    const std::string& text = m.settings().rom_text;
    for (uint16_t i = 0; i < ROM_TEXT_SIZE; ++i)
        m.byte_at(kel::ROM_TEXT_SEGMENT, i) = i < text.size() ? uint8_t(text[i]) : 0;
}

}  // namespace

void install_bios(machine& m) {
    install_service(m, kel::VIDEO_SERVICE, int10_handler);
    install_service(m, kel::MEMORY_SIZE_SERVICE, int12_handler);
    install_service(m, kel::KEYBOARD_SERVICE, int16_handler);
    poke_bda_word(m, BDA_MEMORY_KB, m.settings().memory_kb);
    m.byte_at(BIOS_DATA_SEG, BDA_SHIFT_FLAGS) = 0;
    int10_power_on(m);
    bios_keyboard_power_on(m);
    write_rom_text(m);
}

}  // namespace pc
