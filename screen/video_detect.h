// Examining the display: what the interrupted program left (page, mode, cursor), the
// attribute handling and video segment that follow, and the Morvo 2000's defaults.
#pragma once

#include "screen/screen_state.h"

namespace kel {

void detect_video(screen_state& s);

// Morvo 2000 only, on the installation's settings before the options are read: BIOS
// access, and the monochrome text memory 2 KB above the top of conventional memory.
void set_machine_video_defaults(install_settings& settings);

}  // namespace kel
