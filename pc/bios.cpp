// Power-on of the BIOS side: vectors, BIOS data area, ROM text.
#include "pc/machine_state.h"

namespace pc {

void install_bios(machine&) {
    // TODO(pc): INT 10h, 12h, 16h vectors, BIOS data area and ROM text.
}

}  // namespace pc
