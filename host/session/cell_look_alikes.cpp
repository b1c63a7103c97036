// libvterm's pen as PC attributes.
#include "host/session/cell_look_alikes.h"

namespace host {

void pen_look_alike::work_out() {
    color_ = pc_attribute(pen_, false);
    mono_ = pc_attribute(pen_, true);
    stale_ = false;
}

}  // namespace host
