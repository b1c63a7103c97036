// A demonstration of the screen layer on the PC: two framed windows over a page of
// teletype text, both bottom lines, and the upper window moved by the cursor keys.
#pragma once

namespace demo {

// Runs until ESC, which closes both windows and so puts every cell back.  Null when
// all went well, otherwise what went wrong.
const char* run_screen_demo();

}  // namespace demo
