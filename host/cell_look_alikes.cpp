// libvterm's pen as PC attributes.
#include "host/cell_look_alikes.h"

namespace host {

// Only records the change in the pen and marks the PC attributes out of date; work_out derives
// them from the whole pen.
void pen_look_alike::set(VTermAttr attr, const VTermValue& value) {
    VTermScreenCell& p = pen_;
    switch (attr) {
    case VTERM_ATTR_BOLD: p.attrs.bold = value.boolean ? 1 : 0; break;
    // The low two bits are kept: 3 stays 3, 4 would become 0.
    case VTERM_ATTR_UNDERLINE: p.attrs.underline = unsigned(value.number) & 3; break;
    case VTERM_ATTR_ITALIC: p.attrs.italic = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_BLINK: p.attrs.blink = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_REVERSE: p.attrs.reverse = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_STRIKE: p.attrs.strike = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_FOREGROUND: p.fg = value.color; break;
    case VTERM_ATTR_BACKGROUND: p.bg = value.color; break;
    // An attribute not kept here leaves stale_ as it was, since neither result depends on it.
    default: return;
    }
    stale_ = true;
}

// Both results come from the same pen, so one flag covers the two.
void pen_look_alike::work_out() {
    color_ = pc_attribute(pen_, false);
    mono_ = pc_attribute(pen_, true);
    stale_ = false;
}

}  // namespace host
