// I/O ports.  Only the colour adapter's status port answers.
//
// Its retrace is modelled in program steps rather than time: a read finds the display
// in retrace (bit 0 and the vertical retrace bit 3) unless the program has done nothing
// but read this port since it last saw retrace, in which case that retrace has just
// ended.  So a loop waiting for retrace ends at its first read, one waiting for the
// end of retrace at its second, and a program that polls once before each video byte
// pays exactly one read per byte.  Every read is counted so tests can see the cost.
#include "pc/machine_state.h"

namespace pc {

void program_step(machine& m) { m.st().bios.retrace_seen = false; }

}  // namespace pc

namespace kel {

uint8_t port_in(uint16_t port) {
    if (port != pc::STATUS_PORT) return 0xFF;  // no device: the bus floats high
    pc::bios_state& b = pc::current().st().bios;
    ++b.status_port_reads;
    b.retrace_seen = !b.retrace_seen;
    return b.retrace_seen ? pc::STATUS_IN_RETRACE : 0x00;
}

void port_out(uint16_t, uint8_t) { pc::program_step(pc::current()); }  // nothing listens

}  // namespace kel
