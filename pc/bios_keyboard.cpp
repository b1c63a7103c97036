// INT 16h, the BIOS keyboard service, and the key ring in the BIOS data area that
// key sources fill.
#include "pc/bios_video.h"
#include "pc/machine_state.h"
#include "platform/pc_services.h"

namespace pc {

namespace {

// The ring runs between the start and end offsets the BIOS data area holds, so a
// program that moves or enlarges the buffer there is followed, as the AT BIOS does.
uint16_t next_slot(machine& m, uint16_t off) {
    off = uint16_t(off + 2);
    return off >= bda_word(m, BDA_KBD_END) ? bda_word(m, BDA_KBD_START) : off;
}

bool ring_empty(machine& m) { return bda_word(m, BDA_KBD_HEAD) == bda_word(m, BDA_KBD_TAIL); }

uint16_t ring_front(machine& m) { return bda_word(m, bda_word(m, BDA_KBD_HEAD)); }

typed_key& typed_in_slot(machine& m, uint16_t off) { return m.st().bios.typed[(off / 2) % KEY_SLOTS]; }

uint16_t bios_remove_key_from_buffer(machine& m) {
    uint16_t head = bda_word(m, BDA_KBD_HEAD);
    uint16_t key = bda_word(m, head);
    // Only the program running learns what was typed; a pop-up's keys stay its own.
    if (!m.interrupting_program()) {
        bios_state& b = m.st().bios;
        b.last_handed_out = typed_in_slot(m, head);
        b.last_handed_out_word = key;
        b.handed_out = true;
    }
    set_bda_word(m, BDA_KBD_HEAD, next_slot(m, head));
    return key;
}

// 00h and 10h: wait for a key and take it.  Both give the ring's key words whole, so
// the enhanced keyboard's own (the gray cursor keys with E0h for their character, F11
// and F12) reach 10h as that keyboard gives them.
void int16_read_key(machine& m, kel::regs& r) {
    while (ring_empty(m)) m.the_host().wait_for_key(m);
    r.ax = bios_remove_key_from_buffer(m);
}

// 01h and 11h: look without taking.
void int16_check_key(machine& m, kel::regs& r) {
    m.the_host().poll_keys(m);
    if (ring_empty(m)) {
        r.zero = true;
        return;
    }
    r.zero = false;
    r.ax = ring_front(m);
}

// FFh, a resident program's installation query (its identifier in CX): a plain BIOS
// changes nothing, so AX comes back as asked only when a kernel answers.  Kernels
// resident in the process this one runs under answer here, since their handlers are
// on another machine.
void int16_installed_query(machine& m, kel::regs& r) {
    for (uint16_t id : m.settings().resident_kernel_ids)
        if (id == r.cx) r.ax = id;
}

}  // namespace

bool bios_add_key_to_buffer(machine& m, uint16_t key_word, const typed_key& typed) {
    uint16_t tail = bda_word(m, BDA_KBD_TAIL);
    uint16_t next = next_slot(m, tail);
    if (next == bda_word(m, BDA_KBD_HEAD)) return false;  // one slot always stays free
    set_bda_word(m, tail, key_word);
    typed_in_slot(m, tail) = typed;
    set_bda_word(m, BDA_KBD_TAIL, next);
    return true;
}

void bios_keyboard_power_on(machine& m) {
    set_bda_word(m, BDA_KBD_HEAD, BDA_KBD_BUFFER);
    set_bda_word(m, BDA_KBD_TAIL, BDA_KBD_BUFFER);
    set_bda_word(m, BDA_KBD_START, BDA_KBD_BUFFER);
    set_bda_word(m, BDA_KBD_END, BDA_KBD_BUFFER_END);
}

void int16_handler(kel::regs& r, void* context) {
    machine& m = *static_cast<machine*>(context);
    count_call(m, kel::KEYBOARD_SERVICE, r.ah());
    switch (r.ah()) {
    case kel::KEYBOARD_READ:
    case kel::KEYBOARD_READ_ENHANCED: int16_read_key(m, r); break;
    case kel::KEYBOARD_CHECK:
    case kel::KEYBOARD_CHECK_ENHANCED: int16_check_key(m, r); break;
    case kel::KEYBOARD_SHIFT_FLAGS: r.set_al(m.byte_at(BIOS_DATA_SEG, BDA_SHIFT_FLAGS)); break;
    case kel::KEYBOARD_INSTALLED_QUERY: int16_installed_query(m, r); break;
    default: break;
    }
}

bool machine::push_key(uint16_t key_word, const typed_key& typed) {
    return bios_add_key_to_buffer(*this, key_word, typed);
}

bool machine::take_typed_key(uint16_t key_word, typed_key& typed) {
    bios_state& b = st().bios;
    bool typed_for_it = b.handed_out && b.last_handed_out_word == key_word && b.last_handed_out.length > 0;
    b.handed_out = false;
    if (typed_for_it) typed = b.last_handed_out;
    return typed_for_it;
}

bool machine::key_waiting() { return !ring_empty(*this); }

}  // namespace pc
