// The critical-error handler of the open pop-ups.  DOS calls it in the middle of a
// failing DOS call, on its own stack, so it talks to the BIOS only and keeps what it
// needs in the kernel's critical_error_state.
#include "resident/critical_error.h"
#include "platform/dos_calls.h"
#include "platform/pc_services.h"

namespace kel {

const char* const critical_error_texts[CRITICAL_ERROR_TEXT_COUNT] = {
    "Write-protect error",
    "Unknown unit",
    "Drive not ready",
    "Unknown command",
    "Data error (CRC)",
    "Bad request structure length",
    "Seek error",
    "Unknown media type",
    "Sector not found",
    "Out of paper",
    "Write error",
    "Read error",
    "General failure",
};

namespace {

const uint8_t PROMPT_ROW = 24;
const uint8_t PROMPT_ATTR = 0x4E;  // yellow on red
const uint8_t BLANK = ' ';

const char ON_DEVICE_TEXT[] = " on device ";
const char CHOICE_TEXT[] = " - Retry, Ignore? ";

// The device header: attribute word at 4 (bit 15 set for a character device) and the
// 8-byte blank-padded name at 10.
const uint16_t HEADER_ATTRIBUTE = 4;
const uint16_t HEADER_NAME = 10;
const uint16_t CHARACTER_DEVICE_BIT = 0x8000;
const uint16_t DEVICE_NAME_SIZE = 8;

const uint8_t ANSWER_IGNORE = 0;
const uint8_t ANSWER_RETRY = 1;

void set_cursor(uint8_t page, uint8_t row, uint8_t col) {
    regs r;
    r.set_ah(VIDEO_SET_CURSOR_POS);
    r.set_bh(page);
    r.set_dh(row);
    r.set_dl(col);
    int86(VIDEO_SERVICE, r);
}

// Character low, attribute high, as INT 10h 08h answers in AX.
uint16_t read_cell(uint8_t page) {
    regs r;
    r.set_ah(VIDEO_READ_CELL);
    r.set_bh(page);
    int86(VIDEO_SERVICE, r);
    return r.ax;
}

void write_cells(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count) {
    regs r;
    r.set_ah(VIDEO_WRITE_CELLS);
    r.set_al(ch);
    r.set_bh(page);
    r.set_bl(attr);
    r.cx = count;
    int86(VIDEO_SERVICE, r);
}

// Teletype keeps the attribute already in a text cell, so the prompt's characters take
// the yellow on red laid down before them.
void teletype(uint8_t page, uint8_t ch) {
    regs r;
    r.set_ah(VIDEO_TELETYPE);
    r.set_al(ch);
    r.set_bh(page);
    r.set_bl(PROMPT_ATTR);  // the colour, should the screen be in a graphics mode
    int86(VIDEO_SERVICE, r);
}

void teletype_text(uint8_t page, const char* text) {
    for (const char* p = text; *p != 0; ++p) teletype(page, uint8_t(*p));
}

void read_screen_state(critical_error_state& c) {
    regs r;
    r.set_ah(VIDEO_GET_MODE);
    int86(VIDEO_SERVICE, r);
    c.video_page = r.bh();
    r = regs{};
    r.set_ah(VIDEO_GET_CURSOR_POS);
    r.set_bh(c.video_page);
    int86(VIDEO_SERVICE, r);
    c.cursor_row = r.dh();
    c.cursor_col = r.dl();
}

void save_bottom_line(critical_error_state& c) {
    for (c.column = 0; c.column < TEXT_COLUMNS; ++c.column) {
        set_cursor(c.video_page, PROMPT_ROW, c.column);
        c.saved_line[c.column] = read_cell(c.video_page);
    }
}

void restore_bottom_line(critical_error_state& c) {
    for (c.column = 0; c.column < TEXT_COLUMNS; ++c.column) {
        set_cursor(c.video_page, PROMPT_ROW, c.column);
        uint16_t cell = c.saved_line[c.column];
        write_cells(c.video_page, uint8_t(cell), uint8_t(cell >> 8), 1);
    }
}

// Drive letter and colon for a block device; a character device's name up to its
// first blank.
void show_device(const critical_error_state& c) {
    uint16_t seg = c.error_bp;
    uint16_t header = c.error_si;
    if ((peek_word(seg, uint16_t(header + HEADER_ATTRIBUTE)) & CHARACTER_DEVICE_BIT) == 0) {
        teletype(c.video_page, uint8_t('A' + uint8_t(c.error_ax)));
        teletype(c.video_page, ':');
        return;
    }
    for (uint16_t i = 0; i < DEVICE_NAME_SIZE; ++i) {
        uint8_t ch = peek_byte(seg, uint16_t(header + HEADER_NAME + i));
        if (ch == BLANK) break;
        teletype(c.video_page, ch);
    }
}

void show_prompt(const critical_error_state& c) {
    set_cursor(c.video_page, PROMPT_ROW, 0);
    write_cells(c.video_page, BLANK, PROMPT_ATTR, TEXT_COLUMNS);
    set_cursor(c.video_page, PROMPT_ROW, 0);
    uint8_t code = uint8_t(c.error_di);
    if (code >= CRITICAL_ERROR_TEXT_COUNT) code = CRITICAL_ERROR_TEXT_COUNT - 1;
    teletype_text(c.video_page, critical_error_texts[code]);
    teletype_text(c.video_page, ON_DEVICE_TEXT);
    show_device(c);
    teletype_text(c.video_page, CHOICE_TEXT);
}

// Through the INT 16h vector in force: the kernel's own keyboard service, which lets a
// key read inside a pop-up pass without looking for hotkeys.
uint8_t read_upper_char() {
    regs r;
    r.set_ah(KEYBOARD_READ);
    int86(KEYBOARD_SERVICE, r);
    uint8_t ch = r.al();
    if (ch >= 'a' && ch <= 'z') ch = uint8_t(ch - 32);
    return ch;
}

uint8_t wait_for_answer() {
    for (;;) {
        uint8_t ch = read_upper_char();
        if (ch == 'R') return ANSWER_RETRY;
        if (ch == 'I') return ANSWER_IGNORE;
    }
}

}  // namespace

void hook_critical_error(kernel_state& k) {
    critical_error_state& c = k.critical;
    if (c.handler == far_addr{}) c.handler = register_routine(critical_error_handler, &k);
    c.saved_vector = get_vector(CRITICAL_ERROR_VECTOR);
    set_vector(CRITICAL_ERROR_VECTOR, c.handler);
}

void unhook_critical_error(kernel_state& k) { set_vector(CRITICAL_ERROR_VECTOR, k.critical.saved_vector); }

void critical_error_handler(regs& r, void* context) {
    critical_error_state& c = static_cast<kernel_state*>(context)->critical;
    // Interrupts are already on for a host routine; what DOS expects back unchanged
    // is kept here and put back at the end, whatever the BIOS calls do.
    const uint16_t ds = r.ds, es = r.es, bx = r.bx, cx = r.cx, dx = r.dx;
    c.error_di = r.di;
    c.error_ax = r.ax;
    c.error_bp = r.bp;
    c.error_si = r.si;

    read_screen_state(c);
    save_bottom_line(c);
    show_prompt(c);
    uint8_t answer = wait_for_answer();
    restore_bottom_line(c);
    set_cursor(c.video_page, c.cursor_row, c.cursor_col);

    r.set_al(answer);
    r.ds = ds;
    r.es = es;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
}

}  // namespace kel
