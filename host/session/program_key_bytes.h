// What libvterm writes back for the program: the bytes of the keys sent to it through
// libvterm's keyboard functions (which shape them by the modes the program has set),
// kept until the caller takes them.  Anything else libvterm writes is its answer to one
// of the program's queries, and is dropped: the real terminal answers.
#pragma once

#include <cstdint>
#include <string>

#include <vterm.h>

namespace host {

class program_key_bytes {
public:
    // Takes over vt's output.
    explicit program_key_bytes(VTerm* vt);
    program_key_bytes(const program_key_bytes&) = delete;
    program_key_bytes& operator=(const program_key_bytes&) = delete;

    // Sends a key as a terminal would (false: no terminal key for the word).
    bool send(uint16_t key_word);
    // What is to be written to the program, oldest first; the caller takes from it.
    std::string& pending() { return bytes_; }

private:
    static void on_output(const char* bytes, size_t length, void* user);

    VTerm* vt_;
    std::string bytes_;
    bool sending_ = false;  // what libvterm writes now is a key
};

}  // namespace host
