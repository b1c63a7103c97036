// The model of the program's screen under a resident keldict: how fast it takes what
// a program writes (the words of a list, one per line, as `cat` of a word list writes
// them through a terminal), against libvterm's state layer alone on the same bytes.
#include <benchmark/benchmark.h>

#include <vterm.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "host/session/child_screen.h"

namespace {

// About 1 MB of the system word list, with the CR LF a terminal's line discipline
// makes of each newline.
const std::string& text() {
    static const std::string bytes = [] {
        std::ifstream in("/usr/share/dict/words");
        std::string word, out;
        while (out.size() < (1 << 20)) {
            if (!std::getline(in, word)) {
                in.clear();
                in.seekg(0);
                if (!std::getline(in, word)) word = "word";
            }
            out += word + "\r\n";
        }
        return out;
    }();
    return bytes;
}

// libvterm decodes a call's text on its stack: the peer takes the bytes in the pieces
// the model gives it.
void write_in_pieces(VTerm* vt, const std::string& bytes) {
    const size_t PIECE = 16384;
    for (size_t at = 0; at < bytes.size(); at += PIECE)
        vterm_input_write(vt, bytes.data() + at, std::min(PIECE, bytes.size() - at));
}

// The same words, each in a colour of its own, as `ls --color` or a compiler's
// messages come.
const std::string& colourful_text() {
    static const std::string bytes = [] {
        std::string out;
        const std::string& words = text();
        int colour = 0;
        for (size_t at = 0; at < words.size();) {
            size_t end = words.find("\r\n", at);
            if (end == std::string::npos) break;
            out += "\x1b[1;38;5;" + std::to_string(colour++ % 256) + "m" + words.substr(at, end - at) + "\x1b[0m\r\n";
            at = end + 2;
        }
        return out;
    }();
    return bytes;
}

void BM_ProgramScreenInColour(benchmark::State& state) {
    host::child_screen screen(25, 80);
    const std::string& bytes = colourful_text();
    for (auto _ : state) screen.write(bytes.data(), bytes.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ProgramScreenInColour);

void BM_LibvtermStateAloneInColour(benchmark::State& state) {
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 1);
    vterm_state_reset(vterm_obtain_state(vt), 1);
    const std::string& bytes = colourful_text();
    for (auto _ : state) write_in_pieces(vt, bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    vterm_free(vt);
}
BENCHMARK(BM_LibvtermStateAloneInColour);

void BM_ProgramScreen(benchmark::State& state) {
    host::child_screen screen(int(state.range(0)), int(state.range(1)));
    const std::string& bytes = text();
    for (auto _ : state) screen.write(bytes.data(), bytes.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ProgramScreen)->Args({25, 80})->Args({43, 132});

// The peer: libvterm's state layer with no screen behind it.
void BM_LibvtermStateAlone(benchmark::State& state) {
    VTerm* vt = vterm_new(int(state.range(0)), int(state.range(1)));
    vterm_set_utf8(vt, 1);
    vterm_state_reset(vterm_obtain_state(vt), 1);
    const std::string& bytes = text();
    for (auto _ : state) write_in_pieces(vt, bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    vterm_free(vt);
}
BENCHMARK(BM_LibvtermStateAlone)->Args({25, 80})->Args({43, 132});

}  // namespace
