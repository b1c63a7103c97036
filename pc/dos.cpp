// Power-on of the DOS side: the INT 21h vector and the program's PSP.
#include "pc/machine_state.h"

namespace pc {

void install_dos(machine&) {
    // TODO(pc): INT 21h and INT 24h vectors.
}

}  // namespace pc
