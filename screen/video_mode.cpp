// Modes and pages through INT 10h.  The screen always has 25 rows; modes 0 and 1 are
// the 40-column ones.  The column count the BIOS reports is not used.
#include "screen/video_mode.h"

#include "platform/pc_services.h"
#include "platform/platform.h"
#include "platform/text_modes.h"

namespace kel {

namespace {

// Asks the BIOS for the mode and page and caches the answers in s.video, where the row and column
// limits are derived from the mode. Both setters issue their INT 10h call and then run the
// matching query, so the cache holds what the BIOS reports, not what was requested. The refusal
// test queries afresh too, so calling it also updates the cached geometry.
const uint16_t SCREEN_ROWS = 25;
const uint16_t HIGHEST_KNOWN_MODE = 7;

// The BIOS keeps the offset in video memory of the page on show here.
const uint16_t BIOS_DATA_SEGMENT = 0x0040;
const uint16_t PAGE_START_OFFSET = 0x004E;

regs bios_get_video_mode() {
    regs r;
    r.set_ah(VIDEO_GET_MODE);
    int86(VIDEO_SERVICE, r);
    return r;
}

}  // namespace

uint16_t query_video_mode(screen_state& s) {
    video_state& v = s.video;
    v.video_mode = bios_get_video_mode().al();
    v.screen_rows = SCREEN_ROWS;
    v.screen_cols = v.video_mode <= 1 ? 40 : TEXT_COLUMNS;
    v.max_row = uint16_t(v.screen_rows - 1);
    v.max_col = uint16_t(v.screen_cols - 1);
    return v.video_mode;
}

void set_video_mode(screen_state& s, uint16_t mode) {
    regs r;
    r.set_ah(VIDEO_SET_MODE);
    r.set_al(uint8_t(mode));
    int86(VIDEO_SERVICE, r);
    query_video_mode(s);
    query_display_page(s);  // a mode set shows page 0
}

uint16_t query_display_page(screen_state& s) {
    s.video.display_page = bios_get_video_mode().bh();
    s.video.page_start = peek_word(BIOS_DATA_SEGMENT, PAGE_START_OFFSET);
    return s.video.display_page;
}

void set_display_page(screen_state& s, uint16_t page) {
    regs r;
    r.set_ah(VIDEO_SET_PAGE);
    r.set_al(uint8_t(page));
    int86(VIDEO_SERVICE, r);
    query_display_page(s);
}

uint16_t video_mode_refused(screen_state& s) {
    uint16_t mode = query_video_mode(s);
    if (mode > HIGHEST_KNOWN_MODE) return 1;
    if (!s.settings.graphics_option && !is_eighty_column_text(mode)) return 1;
    return 0;
}

}  // namespace kel
