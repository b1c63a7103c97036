// The machine core: address space, current machine, host routines behind far
// addresses, and interrupts through the vector table.
#include "pc/machine.h"

#include <algorithm>
#include <cstring>

#include "pc/machine_state.h"
#include "platform/little_endian.h"

namespace pc {

namespace {

// Null until the first machine is constructed or set_current is called. current() dereferences it
// without a test, so a machine must be current before any platform function runs.
machine* current_machine = nullptr;

const uint32_t MEMORY_SIZE = 1u << 20;
// Routine i answers at offset 1000h + i * 4, so routine 3 is F000:100C. The offset fits in 16 bits
// up to index 15359.
const uint16_t ROUTINE_BASE_OFF = 0x1000;

// The routine every vector holds at power-on: an IRET that changes nothing.
void iret_routine(kel::regs&, void*) {}

}  // namespace

machine::machine(host& h, const machine_settings& settings) : host_(h), state_(std::make_unique<state>()) {
    state_->settings = settings;
    state_->memory.assign(MEMORY_SIZE, 0);
    // One counter for each pair of vector and AH, indexed as vector * 256 + AH.
    state_->bios_call_counts.assign(256 * 256, 0);
    machine* previous = current_machine;
    current_machine = this;  // the services below set themselves up on this machine
    // The first registration on this machine, so it gets index 0 and the address F000:1000.
    kel::far_addr iret = kel::register_routine(iret_routine, nullptr);
    // Must run before the two installs below, which replace some of these entries. Each entry is
    // offset then segment: vector 21h has them at 0000:0084 and 0000:0086.
    for (int v = 0; v < 256; ++v) {
        set_word_at(0, uint16_t(v * 4), iret.off);
        set_word_at(0, uint16_t(v * 4 + 2), iret.seg);
    }
    install_bios(*this);
    install_dos(*this);
    // A first machine stays current. A later one gives the place back, so constructing it does not
    // switch machines.
    current_machine = previous ? previous : this;
}

machine::~machine() {
    // Leaves no dangling pointer behind, and leaves another machine current if one is.
    if (current_machine == this) current_machine = nullptr;
}

uint16_t machine::word_at(uint16_t seg, uint16_t off) {
    // The offset wraps inside the segment: the high byte of a word at FFFFh comes from offset 0.
    return kel::word_of(byte_at(seg, off), byte_at(seg, uint16_t(off + 1)));
}

void machine::set_word_at(uint16_t seg, uint16_t off, uint16_t value) {
    byte_at(seg, off) = kel::low_byte(value);
    byte_at(seg, uint16_t(off + 1)) = kel::high_byte(value);
}

const machine_settings& machine::settings() const { return state_->settings; }
machine_settings& machine::settings() { return state_->settings; }
uint8_t* machine::memory() { return state_->memory.data(); }

// Returns a reference, so callers write memory through it too. FFFF:0010 is linear 100000h and
// lands on byte 0.
uint8_t& machine::byte_at(uint16_t seg, uint16_t off) {
    // Real mode wraps at 1 MiB (no A20).
    return state_->memory[(uint32_t(seg) * 16u + off) & (MEMORY_SIZE - 1)];
}


uint32_t machine::status_port_reads() const { return state_->bios.status_port_reads; }
void machine::reset_status_port_reads() { state_->bios.status_port_reads = 0; }

uint32_t machine::bios_calls(uint8_t vector, uint8_t ah) const {
    return state_->bios_call_counts[vector * 256u + ah];
}
void machine::reset_bios_calls() { std::fill(state_->bios_call_counts.begin(), state_->bios_call_counts.end(), 0); }

machine::state& machine::st() { return *state_; }
host& machine::the_host() { return host_; }

void set_current(machine* m) { current_machine = m; }
machine& current() { return *current_machine; }

kel::far_addr routine_address(uint32_t index) {
    return kel::far_addr{ROM_CALLBACK_SEG, uint16_t(ROUTINE_BASE_OFF + index * 4)};
}

// Undoes routine_address by comparing linear addresses: F000:100C and F100:000C both give index 3.
// On false, `index` is left as it was.
bool routine_index(kel::far_addr address, uint32_t& index) {
    // As on the CPU, any segment:offset naming the same byte reaches the same routine.
    uint32_t base = kel::linear(routine_address(0));
    uint32_t at = kel::linear(address) & (MEMORY_SIZE - 1);
    if (at < base) return false;
    uint32_t i = at - base;
    // Only the first byte of a four-byte slot is an entry point.
    if (i % 4 != 0) return false;
    i /= 4;
    // The bound is the current machine's list, so the same address can be valid on one machine and
    // not on another.
    if (i >= current().st().routines.size()) return false;
    index = i;
    return true;
}

void count_call(machine& m, uint8_t vector, uint8_t ah) { ++m.st().bios_call_counts[vector * 256u + ah]; }

kel::far_addr get_vector(machine& m, uint8_t vector) {
    uint16_t off = uint16_t(vector * 4);
    return kel::far_addr{m.word_at(0, uint16_t(off + 2)), m.word_at(0, off)};
}

void set_vector(machine& m, uint8_t vector, kel::far_addr address) {
    uint16_t off = uint16_t(vector * 4);
    m.set_word_at(0, off, address.off);
    m.set_word_at(0, uint16_t(off + 2), address.seg);
}

void install_service(machine& m, uint8_t vector, kel::interrupt_routine routine) {
    // register_routine files the routine on the current machine, which is m while
    // the machine powers on.
    set_vector(m, vector, kel::register_routine(routine, &m));
}

}  // namespace pc

namespace kel {

// The address encodes the position in the list, so entries must never be removed or reordered. The
// context is kept as a bare pointer and must outlive its routine's last call.
far_addr register_routine(interrupt_routine routine, void* context) {
    auto& routines = pc::current().st().routines;
    routines.push_back(pc::routine_entry{routine, context});
    return pc::routine_address(uint32_t(routines.size() - 1));
}

void call_far(far_addr routine, regs& r) {
    uint32_t index = 0;
    // A far address that holds no host routine behaves as a bare IRET.
    if (!pc::routine_index(routine, index)) return;
    // Calling a routine is a program step, so the next status port read finds retrace again.
    pc::program_step(pc::current());
    // Copied, not referenced: the routine may register others, and the list may then move in
    // memory.
    pc::routine_entry entry = pc::current().st().routines[index];
    entry.routine(r, entry.context);
}

// Reads the vector from emulated memory at each call, so a handler the program has stored there
// takes effect at once.
void int86(uint8_t vector, regs& r) {
    far_addr target{peek_word(0, uint16_t(vector * 4 + 2)), 0};
    target.off = peek_word(0, uint16_t(vector * 4));
    call_far(target, r);
}

uint8_t peek_byte(uint16_t seg, uint16_t off) {
    pc::machine& m = pc::current();
    pc::program_step(m);
    return m.byte_at(seg, off);
}
void poke_byte(uint16_t seg, uint16_t off, uint8_t value) {
    pc::machine& m = pc::current();
    pc::program_step(m);
    m.byte_at(seg, off) = value;
}
void bottom_row_in_use(bool in_use) { pc::current().the_host().bottom_row_in_use(in_use); }
int16_t host_text_before_cursor(uint8_t* text, int16_t room) {
    return int16_t(pc::current().the_host().text_before_cursor(text, room));
}

uint16_t peek_word(uint16_t seg, uint16_t off) {
    return word_of(peek_byte(seg, off), peek_byte(seg, uint16_t(off + 1)));
}
void poke_word(uint16_t seg, uint16_t off, uint16_t value) {
    poke_byte(seg, off, low_byte(value));
    poke_byte(seg, uint16_t(off + 1), high_byte(value));
}

}  // namespace kel
