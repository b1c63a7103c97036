#include "host/session/popup_state.h"

#include "host/terminal/pc_look.h"
#include "pc/bios_video.h"
#include "platform/text_modes.h"

namespace host {

popup_kind opening_kind(const view_geometry& g) { return g.fits() ? popup_kind::open : popup_kind::notice; }

popup_kind kind_after_resize(popup_kind kind, const view_geometry& g) {
    if (kind == popup_kind::closed) return kind;
    // The window comes back once the terminal is large enough again, even over a
    // notice that a key is closing: the pop-up runs underneath all along.
    if (g.fits()) return popup_kind::open;
    return kind == popup_kind::open ? popup_kind::notice : kind;
}

void read_pc_screen(pc::machine& m, pc_screen& screen) {
    read_pc_cells(m, screen.cells);
    screen.mono = pc::video_mode(m) == kel::MONO_TEXT_MODE;
    pc::cursor_pos cursor = pc::get_page_cursor(m, 0);
    screen.cursor_row = cursor.row;
    screen.cursor_col = cursor.col;
    screen.cursor_visible = cursor_visibility(pc::bda_word(m, pc::BDA_CURSOR_SHAPE), screen.mono) > 0;
}

}  // namespace host
