// Display detection, run at installation and whenever the first pop-up opens: the
// interrupted program may have changed mode, page or cursor in between.
#include "screen/video_detect.h"

#include "platform/pc_services.h"
#include "platform/platform.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/screen_access.h"
#include "screen/video_mode.h"
#include "platform/text_modes.h"

namespace kel {

namespace {

const uint16_t PARAGRAPHS_PER_KB = 64;

uint16_t auto_mono_attrs(uint16_t mode) { return mode == 0 || mode == 2 || mode == MONO_TEXT_MODE; }

uint16_t choose_mono_attrs(const screen_state& s) {
    switch (s.settings.display_choice) {
    case DISPLAY_MONO: return 1;
    case DISPLAY_COLOR: return 0;
    default: return auto_mono_attrs(s.video.video_mode);
    }
}

}  // namespace

void detect_video(screen_state& s) {
    query_display_page(s);
    query_video_mode(s);
    get_cursor(s);
    s.colors.mono_attrs = choose_mono_attrs(s);
    s.video.video_segment =
        s.video.video_mode == MONO_TEXT_MODE ? s.settings.mono_segment : s.settings.color_segment;
    if (s.settings.machine_morvo) {
        // Start from what is on the screen: intensity on, bits 4 and 2 off.
        uint8_t attr = get_cell(s).attr;
        s.colors._vidattr = uint8_t((attr | 0x08) & ~0x14);
    }
    if (!s.video.colors_ready) {
        set_fcolor(s, 7);
        set_bcolor(s, 0);
        set_blink(s, 0);
        set_intense(s, 0);
        s.video.colors_ready = 1;
    }
}

void set_machine_video_defaults(install_settings& settings) {
    if (!settings.machine_morvo) return;
    settings.bios_mode = 1;
    regs r;
    int86(MEMORY_SIZE_SERVICE, r);
    settings.mono_segment = uint16_t((r.ax + 2u) * PARAGRAPHS_PER_KB);
}

}  // namespace kel
