// The terminal display's refresh: what a frame costs when a 22 x 15 pop-up window
// opens over a full text screen and closes again, and when nothing changed.  The
// terminal is an xterm-256color whose output goes to /dev/null.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#define NCURSES_NOMACROS
#include <curses.h>

#include "host/display/display.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "screen/colors.h"
#include "screen/frame_styles.h"
#include "screen/screen_state.h"
#include "screen/video_detect.h"
#include "screen/windows.h"
#include "tests/support/test_host.h"

namespace {

const int16_t WINDOW_ROW = 2;
const int16_t WINDOW_COL = 30;
const int16_t WINDOW_WIDTH = 22;
const int16_t WINDOW_HEIGHT = 15;

// A mode 3 PC full of text, with its display on a terminal that nobody reads.
struct displayed_pc {
    pc::test_host host;
    pc::machine m{host};
    kel::screen_state s;
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    SCREEN* screen = nullptr;
    host::display shown{m};

    displayed_pc() {
        pc::set_current(&m);
        kel::detect_video(s);
        for (uint16_t i = 0; i < host::SCREEN_ROWS * kel::TEXT_COLUMNS; ++i) {
            kel::poke_byte(kel::COLOR_TEXT_SEGMENT, uint16_t(i * 2), uint8_t('a' + i % 26));
            kel::poke_byte(kel::COLOR_TEXT_SEGMENT, uint16_t(i * 2 + 1), 0x07);
        }
        std::setlocale(LC_CTYPE, "C.UTF-8");
        setenv("LINES", "25", 1);
        setenv("COLUMNS", "80", 1);
        out = std::fopen("/dev/null", "w");
        in = std::fopen("/dev/null", "r");
        screen = newterm("xterm-256color", out, in);
        set_term(screen);
        shown.start();
        shown.refresh();
        // The dictionary's main colours: bright white on blue.
        kel::set_fcolor(s, 7);
        kel::set_bcolor(s, 1);
        kel::set_intense(s, 1);
    }
    ~displayed_pc() {
        endwin();
        delscreen(screen);
        std::fclose(out);
        std::fclose(in);
        pc::set_current(nullptr);
    }
};

void report(benchmark::State& state, const displayed_pc& p, uint64_t cells_before, int64_t frames) {
    state.counters["cells/frame"] =
        double(p.shown.cells_written() - cells_before) / double(frames);
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

// Two frames an iteration: the window opened, filled and framed; then closed.
void BM_refresh_window_open_close(benchmark::State& state) {
    displayed_pc p;
    kel::window* w = kel::create_window(p.s, WINDOW_ROW, WINDOW_COL, WINDOW_WIDTH, WINDOW_HEIGHT);
    if (!w) {
        state.SkipWithError("no window");
        return;
    }
    uint64_t before = p.shown.cells_written();
    for (auto _ : state) {
        kel::open_window(p.s, w);
        kel::fill_window(p.s, ' ');
        kel::frame_window(p.s, kel::FRAME_DOUBLE);
        p.shown.refresh();
        kel::close_window(p.s);
        p.shown.refresh();
    }
    report(state, p, before, int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_refresh_window_open_close);

// A frame where nothing changed: the whole screen compared, nothing sent.
void BM_refresh_unchanged(benchmark::State& state) {
    displayed_pc p;
    uint64_t before = p.shown.cells_written();
    for (auto _ : state) p.shown.refresh();
    report(state, p, before, int64_t(state.iterations()));
}
BENCHMARK(BM_refresh_unchanged);

// A frame after invalidate: every cell sent again.
void BM_refresh_whole_screen(benchmark::State& state) {
    displayed_pc p;
    uint64_t before = p.shown.cells_written();
    for (auto _ : state) {
        p.shown.invalidate();
        p.shown.refresh();
    }
    report(state, p, before, int64_t(state.iterations()));
}
BENCHMARK(BM_refresh_whole_screen);

}  // namespace
