// The graphics screen save.  The 16 KB go to a save area in the program's resident
// memory; only the video side of each byte copy waits for the retrace.
#include "screen/graphics_save.h"

#include "platform/pc_services.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/video_memory.h"
#include "screen/video_mode.h"

namespace kel {

namespace {

// Keeps a copy of video memory, mode, page and cursor in screen_state across a pop-up's switch to
// text. The area must be reserved at installation before a save, because the save writes to the
// segment chosen there, and a restore relies on the values of the last save.
const uint16_t SAVE_AREA_GAP_PARAGRAPHS = 2;
const uint16_t SAVE_AREA_PARAGRAPHS = SCREEN_SAVE_BYTES / 16 + SAVE_AREA_GAP_PARAGRAPHS;

}  // namespace

void reserve_graphics_save_area(screen_state& s, install_settings& settings) {
    if (!settings.graphics_option) return;
    s.video.graphics_save_segment =
        uint16_t(psp_segment() + program_paragraphs() + SAVE_AREA_GAP_PARAGRAPHS);
    // The gap is counted too, so the kept memory reaches the end of the area: 16384 / 16 + 2 =
    // 1026 paragraphs. A second call would add them again.
    settings.extra_paragraphs = uint16_t(settings.extra_paragraphs + SAVE_AREA_PARAGRAPHS);
}

uint16_t save_graphics_screen(screen_state& s) {
    video_state& v = s.video;
    screen_pos at = get_cursor(s);
    v.saved_cursor_row = uint16_t(at.row);
    v.saved_cursor_col = uint16_t(at.col);
    v.saved_mode = query_video_mode(s);
    v.saved_page = query_display_page(s);
    // Asked again because get_cursor keeps only the position; CH and CL carry the first and last
    // scan line of the shape.
    regs r;
    r.set_ah(VIDEO_GET_CURSOR_POS);
    r.set_bh(uint8_t(v.display_page));
    int86(VIDEO_SERVICE, r);
    v.saved_cursor_start = r.ch();
    v.saved_cursor_end = r.cl();
    bool wait = s.settings.retrace_wait != 0;
    for (uint16_t off = 0; off < SCREEN_SAVE_BYTES; ++off)
        poke_byte(v.graphics_save_segment, off, video_peek(v, off, wait));
    return 1;
}

void restore_graphics_screen(screen_state& s) {
    video_state& v = s.video;
    // An unchanged mode means the screen was not switched, so nothing is copied.
    if (query_video_mode(s) == v.saved_mode) return;
    // The mode is set before the copy because a BIOS mode set normally clears video memory and
    // resets the cursor and its shape.
    set_video_mode(s, v.saved_mode);
    bool wait = s.settings.retrace_wait != 0;
    for (uint16_t off = 0; off < SCREEN_SAVE_BYTES; ++off)
        video_poke(v, off, peek_byte(v.graphics_save_segment, off), wait);
    set_display_page(s, v.saved_page);
    set_cursor(s, int16_t(v.saved_cursor_row), int16_t(v.saved_cursor_col));
    regs r;
    r.set_ah(VIDEO_SET_CURSOR_SHAPE);
    r.set_ch(uint8_t(v.saved_cursor_start));
    r.set_cl(uint8_t(v.saved_cursor_end));
    int86(VIDEO_SERVICE, r);
}

}  // namespace kel
