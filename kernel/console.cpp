// Console output through the BIOS teletype, the console key read and the fatal exit.
#include "kernel/console.h"

#include "kernel/kernel_records.h"
#include "kernel/key_codes.h"
#include "platform/dos_calls.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace kel {

const char OUT_OF_MEMORY_TEXT[] = "\nOut of memory - Can't load program\n";

namespace {

uint8_t active_page() {
    regs r;
    r.set_ah(VIDEO_GET_MODE);  // get video mode: BH = active page
    int86(VIDEO_SERVICE, r);
    return r.bh();
}

inline __attribute__((always_inline)) void teletype(uint8_t c, uint8_t page) {
    regs r;
    r.set_ah(VIDEO_TELETYPE);
    r.set_al(c);
    r.set_bh(page);
    r.set_bl(0);  // colour in graphics modes
    int86(VIDEO_SERVICE, r);
}

inline __attribute__((always_inline)) void tty_char_on(char c, uint8_t page) {
    if (c == '\n') teletype(13, page);
    teletype(uint8_t(c), page);
}

}  // namespace

void tty_char(char c) { tty_char_on(c, active_page()); }

// Nothing else runs while a text is written, so the page asked for once holds for
// all its characters.
void put_text(const char* text) {
    const uint8_t page = active_page();
    for (const char* p = text; *p != 0; ++p) tty_char_on(*p, page);
}

int16_t read_key_code() {
    regs r;
    r.set_ah(KEYBOARD_READ);
    int86(KEYBOARD_SERVICE, r);
    return key_word_to_code(r.ax);
}

void fatal_text(const char* text) {
    put_text(text);
    end_program(1);
}

void out_of_memory_report() { fatal_text(OUT_OF_MEMORY_TEXT); }

}  // namespace kel
