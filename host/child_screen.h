// The screen of the program running in the pseudo-terminal: libvterm keeps it from
// the program's output, and what changed is copied into page 0 of the emulated PC's
// text screen (glyphs as code page 437, colours as the PC's, the cursor as the BIOS
// cursor), where the display shows it and a pop-up finds it.
//
// Bytes libvterm answers the program with (to its queries) and the keys sent to it
// through libvterm's keyboard functions collect in `output()` for the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <vterm.h>

#include "pc/machine.h"

namespace host {

class child_screen {
public:
    child_screen(int rows, int cols);
    ~child_screen();
    child_screen(const child_screen&) = delete;
    child_screen& operator=(const child_screen&) = delete;

    // Starts from what m's screen shows: the text of page 0 down to the cursor's row,
    // and the cursor, so that the program goes on below what is there.
    void seed_from(pc::machine& m);
    // Takes bytes the program wrote.
    void write(const char* bytes, size_t length);
    // Copies what changed since the last copy into m's page 0 and BIOS cursor.
    void copy_to(pc::machine& m);
    void resize(int rows, int cols);
    int rows() const { return rows_; }

    // Sends a key as a terminal would (false: no terminal key for the word).
    bool send_key_word(uint16_t key_word);
    // What is to be written to the program, oldest first; the caller takes from it.
    std::string& output() { return output_; }

private:
    static int on_damage(VTermRect rect, void* user);
    static int on_term_prop(VTermProp prop, VTermValue* value, void* user);
    static void on_output(const char* bytes, size_t length, void* user);
    void damage(const VTermRect& rect);

    VTerm* vt_;
    VTermScreen* screen_;
    int rows_;
    int cols_;
    // The rows and columns changed since the last copy (empty when end <= start).
    VTermRect dirty_ = {0, 0, 0, 0};
    bool cursor_visible_ = true;
    bool cursor_shown_visible_ = true;
    VTermPos cursor_shown_ = {-1, -1};
    uint16_t visible_shape_ = 0x0607;
    std::string output_;
};

}  // namespace host
