// What libvterm writes back: the keys sent to the program, in order and shaped by the
// program's modes; never libvterm's answers to the program's queries, which the real
// terminal gives, however they come between keys.
#include "host/session/program_key_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

TEST(ProgramKeyBytes, KeepsTheKeysAndDropsLibvtermsAnswers) {
    const std::string DA = "\x1b[c", DSR = "\x1b[6n", DECRQM = "\x1b[?1$p", CURSOR_KEYS = "\x1b[?1h";
    // A step is a key word to send, or (word 0) the program's bytes into libvterm.
    struct step {
        uint16_t key_word;
        std::string program;
    };
    const struct {
        const char* name;
        std::vector<step> steps;
        std::string keys;
    } cases[] = {
        {"keys in order", {{0x1E61, ""}, {0x1C0D, ""}, {0x4800, ""}}, "a\r\x1b[A"},
        {"queries before, between and after", {{0, DA}, {0x1E61, ""}, {0, DSR + DECRQM}, {0x3062, ""}, {0, DA}}, "ab"},
        {"the program's cursor-key mode shapes a key", {{0, CURSOR_KEYS + DSR}, {0x4800, ""}}, "\x1bOA"},
        {"only queries", {{0, DA + DSR + DECRQM}}, ""},
        {"a word that names no key sends nothing", {{0xFF00, ""}, {0x1E61, ""}}, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VTerm* vt = vterm_new(25, 80);
        vterm_set_utf8(vt, 1);
        vterm_state_reset(vterm_obtain_state(vt), 1);
        program_key_bytes keys(vt);
        for (const step& s : c.steps) {
            if (s.key_word)
                keys.send(s.key_word);
            else
                vterm_input_write(vt, s.program.data(), s.program.size());
        }
        EXPECT_EQ(keys.pending(), c.keys);
        vterm_free(vt);
    }
}

}  // namespace
}  // namespace host
