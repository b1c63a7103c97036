// How the rows of a tmux capture (capture-pane -e) look: each character with the
// renditions that show on it.  A blank shows its background, and its foreground only
// through a reverse video, an underline, a strike or an overline; a colour of the
// underline shows only with an underline; blanks that show nothing at a row's end
// are not there.  Two captures that tmux writes differently (it keeps the renditions
// of cells a program wrote blanks into, which a copy drawn again does not have) but
// that look alike have the same look.
#pragma once

#include <string>

namespace e2e {

// The look of a capture's rows, a row a line: the characters, with the renditions
// that show written as "\033[...m" (a list of the renditions in force, in one order)
// wherever they change, "\033[m" where none shows.
std::string capture_look(const std::string& capture);

}  // namespace e2e
