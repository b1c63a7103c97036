// DOS's device headers and the critical-error call.  No driver code runs on this PC:
// the headers are there to be read, by DOS's callers and by a critical-error handler.
#include "pc/dos_devices.h"

#include "pc/machine_state.h"
#include "platform/pc_services.h"

namespace pc {

namespace {

// Headers 20h bytes apart from 0070:0000, in chain order; both driver entries of every
// header point at one far return after them.
const uint16_t HEADER_STRIDE = 0x20;
const uint16_t DRIVER_ENTRY = 0x00F0;
const uint8_t FAR_RETURN = 0xCB;
const kel::far_addr CHAIN_END{0xFFFF, 0xFFFF};

struct device_entry {
    dos_device device;
    uint16_t attribute;
    const char* name;
};

// The block driver serves the three drives A:, B: and C:; its name field begins with
// that unit count.
const char BLOCK_UNITS[] = "\x03";
const device_entry DEVICES[] = {
    {dos_device::nul, 0x8004, "NUL"},
    {dos_device::con, 0x8013, "CON"},  // standard input, output, fast output
    {dos_device::aux, 0x8000, "AUX"},
    {dos_device::prn, 0x8000, "PRN"},
    {dos_device::clock, 0x8008, "CLOCK$"},
    {dos_device::block_drives, 0x0800, BLOCK_UNITS},  // removable media calls
};
const int DEVICE_COUNT = int(sizeof DEVICES / sizeof DEVICES[0]);

kel::far_addr header_at(int index) { return kel::far_addr{DEVICE_SEG, uint16_t(index * HEADER_STRIDE)}; }

// What DOS tells a handler in AH: which answers it allows (fail, retry, ignore), and
// bit 7 for an error that is not a disk's.
const uint8_t AH_ANSWERS_ALLOWED = 0x38;
const uint8_t AH_NOT_A_DISK = 0x80;

}  // namespace

kel::far_addr device_header(dos_device device) {
    for (int i = 0; i < DEVICE_COUNT; ++i) {
        if (DEVICES[i].device == device) return header_at(i);
    }
    return CHAIN_END;
}

void write_device_header(machine& m, kel::far_addr at, kel::far_addr next, uint16_t attribute,
                         std::string_view name) {
    m.set_word_at(at.seg, uint16_t(at.off + DEVICE_NEXT), next.off);
    m.set_word_at(at.seg, uint16_t(at.off + DEVICE_NEXT + 2), next.seg);
    m.set_word_at(at.seg, uint16_t(at.off + DEVICE_ATTRIBUTE), attribute);
    m.set_word_at(at.seg, uint16_t(at.off + DEVICE_STRATEGY), DRIVER_ENTRY);
    m.set_word_at(at.seg, uint16_t(at.off + DEVICE_INTERRUPT), DRIVER_ENTRY);
    for (uint16_t i = 0; i < DEVICE_NAME_SIZE; ++i) {
        m.byte_at(at.seg, uint16_t(at.off + DEVICE_NAME + i)) = i < name.size() ? uint8_t(name[i]) : ' ';
    }
}

void install_device_headers(machine& m) {
    for (int i = 0; i < DEVICE_COUNT; ++i) {
        kel::far_addr next = i + 1 < DEVICE_COUNT ? header_at(i + 1) : CHAIN_END;
        write_device_header(m, header_at(i), next, DEVICES[i].attribute, DEVICES[i].name);
    }
    m.byte_at(DEVICE_SEG, DRIVER_ENTRY) = FAR_RETURN;
}

uint8_t raise_critical_error(machine& m, uint8_t drive, uint8_t error_code, kel::far_addr header) {
    bool character = (m.word_at(header.seg, uint16_t(header.off + DEVICE_ATTRIBUTE)) & DEVICE_CHARACTER) != 0;
    kel::regs r;
    r.set_al(drive);
    r.set_ah(uint8_t(AH_ANSWERS_ALLOWED | (character ? AH_NOT_A_DISK : 0)));
    r.di = error_code;
    r.bp = header.seg;
    r.si = header.off;
    kel::call_far(get_vector(m, kel::CRITICAL_ERROR_VECTOR), r);
    return r.al();
}

uint8_t raise_critical_error(machine& m, uint8_t drive, uint8_t error_code, dos_device device) {
    return raise_critical_error(m, drive, error_code, device_header(device));
}

}  // namespace pc
