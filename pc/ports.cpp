// I/O ports.  Only the colour adapter's status port answers: it always reports the
// retrace (bit 0) and the vertical retrace (bit 3), so a program's polling loop ends
// at once, and every read is counted so tests can see what a path costs.
#include "pc/machine_state.h"

namespace kel {

uint8_t port_in(uint16_t port) {
    if (port != pc::STATUS_PORT) return 0xFF;  // no device: the bus floats high
    ++pc::current().st().bios.status_port_reads;
    return 0x09;
}

void port_out(uint16_t, uint8_t) {}  // nothing listens

}  // namespace kel
