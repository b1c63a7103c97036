// The screen layer's drawing on the direct path: a string, a filled rectangle and a
// window move, each on a fresh emulated PC's mode 3 screen.
#include <benchmark/benchmark.h>

#include <string>

#include "pc/machine.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/move_window.h"
#include "screen/screen_state.h"
#include "screen/video_detect.h"
#include "screen/windows.h"
#include "tests/support/test_host.h"

namespace {

struct direct_screen {
    pc::test_host host;
    pc::machine m{host};
    kel::screen_state s;
    direct_screen() {
        pc::set_current(&m);
        kel::detect_video(s);
    }
    ~direct_screen() { pc::set_current(nullptr); }
};

const char LINE[] = "The quick brown fox jumps over the lazy dog, 0123456789 times.";

void BM_write_string(benchmark::State& state) {
    direct_screen screen;
    for (auto _ : state) {
        kel::set_cursor(screen.s, 3, 0);
        kel::write_string(screen.s, LINE);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sizeof LINE - 1));
    state.SetLabel("cells/iteration: " + std::to_string(sizeof LINE - 1));
}
BENCHMARK(BM_write_string);

void BM_fill_rect(benchmark::State& state) {
    direct_screen screen;
    int16_t width = int16_t(state.range(0));
    int16_t height = int16_t(state.range(1));
    for (auto _ : state) kel::fill_rect(screen.s, 0, 0, width, height, '.');
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_fill_rect)->Args({22, 15})->Args({80, 25});

// The dictionary's window stepping one column to and fro, as the arrow keys move it.
void BM_move_window_to(benchmark::State& state) {
    direct_screen screen;
    kel::window* w = kel::create_window(screen.s, 0, 40, 22, 15);
    if (!w) {
        state.SkipWithError("no window");
        return;
    }
    w->movable = 1;
    kel::open_window(screen.s, w);
    kel::fill_window(screen.s, ' ');
    kel::frame_window(screen.s, kel::FRAME_DOUBLE);
    int16_t step = int16_t(state.range(0));
    int16_t col = 40;
    for (auto _ : state) {
        col = int16_t(col == 40 ? 40 + step : 40);
        kel::move_window_to(screen.s, 0, col);
    }
    kel::close_window(screen.s);
}
BENCHMARK(BM_move_window_to)->Arg(1)->Arg(30);

}  // namespace
