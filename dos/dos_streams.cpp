// DOS file and console streams over handles: open (3Dh), create (3Ch), read (3Fh),
// write (40h), close (3Eh).  A few streams with small buffers in the bss are enough
// for a program that reads one file at a time.  Text mode follows the rules in
// platform/dos_text.h, which the emulated PC's streams follow too; the console
// streams are text streams here, as DOS's console reads a line with CR LF and needs
// CR LF to start the next one (the emulated PC's console is the host's terminal,
// which passes bytes as they are).
#include "dos/segment_layout.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace kel {

namespace {

const uint8_t DOS_CREATE = 0x3C;
const uint8_t DOS_OPEN = 0x3D;
const uint8_t DOS_CLOSE = 0x3E;
const uint8_t DOS_READ = 0x3F;
const uint8_t DOS_WRITE = 0x40;
const uint8_t DOS_DELETE = 0x41;
const uint8_t DOS_RENAME = 0x56;
const uint8_t OPEN_FOR_READING = 0;
const uint16_t STREAM_BUFFER = 256;
// The program opens one file, its dictionary, and closes it before it stays resident.
const uint16_t FILE_STREAMS = 1;

}  // namespace

struct dos_stream {
    uint16_t handle;
    bool in_use;
    bool reading;
    bool text;
    bool console;  // belongs to DOS, never closed
    bool failed;   // a write failed: every later write fails too
    uint16_t pos;  // reading: the next byte; writing: bytes waiting
    uint16_t len;  // reading: bytes in the buffer
    uint8_t buffer[STREAM_BUFFER];
};

namespace {

dos_stream file_streams[FILE_STREAMS];
dos_stream console_streams[3] = {
    {0, true, true, true, true, false, 0, 0, {}},
    {1, true, false, true, true, false, 0, 0, {}},
    {2, true, false, true, true, false, 0, 0, {}},
};

regs dos_call(uint8_t function) {
    regs r;
    r.set_ah(function);
    return r;
}

bool write_out(dos_stream* s) {
    if (s->pos == 0) return !s->failed;
    regs r = dos_call(DOS_WRITE);
    r.bx = s->handle;
    r.cx = s->pos;
    r.dx = dos::near_offset(s->buffer);
    r.ds = dos::code_segment();
    int86(DOS_SERVICE, r);
    if (r.carry || r.ax != s->pos) s->failed = true;
    s->pos = 0;
    return !s->failed;
}

bool refill(dos_stream* s) {
    regs r = dos_call(DOS_READ);
    r.bx = s->handle;
    r.cx = STREAM_BUFFER;
    r.dx = dos::near_offset(s->buffer);
    r.ds = dos::code_segment();
    int86(DOS_SERVICE, r);
    s->pos = 0;
    s->len = r.carry ? 0 : r.ax;
    return s->len > 0;
}

int next_byte(dos_stream* s) {
    if (s->pos == s->len && !refill(s)) return -1;
    return s->buffer[s->pos++];
}

bool put_byte(dos_stream* s, uint8_t c) {
    if (s->failed) return false;
    if (s->pos == STREAM_BUFFER && !write_out(s)) return false;
    s->buffer[s->pos++] = c;
    return true;
}

}  // namespace

dos_stream* stream_open(const char* name, stream_mode mode) {
    dos_stream* s = nullptr;
    for (dos_stream& f : file_streams)
        if (!f.in_use) s = &f;
    if (s == nullptr) return nullptr;
    bool reading = mode == read_binary || mode == read_text;
    regs r = dos_call(reading ? DOS_OPEN : DOS_CREATE);
    if (reading) r.set_al(OPEN_FOR_READING);
    r.cx = 0;  // a created file's attributes: none
    r.dx = dos::near_offset(name);
    r.ds = dos::code_segment();
    int86(DOS_SERVICE, r);
    if (r.carry) return nullptr;
    *s = dos_stream{r.ax, true, reading, mode == read_text || mode == write_text, false, false, 0, 0, {}};
    return s;
}

int stream_getc(dos_stream* s) {
    if (s == nullptr || !s->reading) return -1;
    int c = next_byte(s);
    if (c != TEXT_CR || !s->text) return c;
    int after = next_byte(s);
    if (cr_joins(after)) return TEXT_LF;
    if (after >= 0) --s->pos;  // the byte after a lone CR is read next
    return c;
}

// What the buffer holds first; then, for a binary stream, DOS reads straight into
// `to` (a text stream takes the byte path, for its CR LF).
uint32_t stream_read(dos_stream* s, void* to, uint32_t n) {
    uint8_t* out = static_cast<uint8_t*>(to);
    uint32_t got = 0;
    if (s == nullptr || !s->reading) return 0;
    while (got < n && s->pos < s->len) out[got++] = s->buffer[s->pos++];
    while (got < n) {
        if (s->text) {
            const int c = stream_getc(s);
            if (c < 0) break;
            out[got++] = uint8_t(c);
            continue;
        }
        regs r = dos_call(DOS_READ);
        r.bx = s->handle;
        r.cx = uint16_t(n - got > 0xFFF0 ? 0xFFF0 : n - got);
        r.dx = dos::near_offset(out + got);
        r.ds = dos::code_segment();
        int86(DOS_SERVICE, r);
        if (r.carry || r.ax == 0) break;
        got += r.ax;
    }
    return got;
}

bool stream_putc(dos_stream* s, uint8_t c) {
    if (s == nullptr || s->reading) return false;
    if (c == TEXT_LF && s->text && !put_byte(s, TEXT_CR)) return false;
    if (!put_byte(s, c)) return false;
    // The console is written at once, so that text and pop-ups keep their order.
    return !s->console || c != TEXT_LF || write_out(s);
}

bool stream_write(dos_stream* s, const char* bytes, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (!stream_putc(s, uint8_t(bytes[i]))) return false;
    return !s->console || write_out(s);
}

bool stream_puts(dos_stream* s, const char* text) {
    uint32_t n = 0;
    while (text[n] != 0) ++n;
    return stream_write(s, text, n);
}

bool stream_flush(dos_stream* s) { return s != nullptr && (s->reading || write_out(s)); }

bool stream_close(dos_stream* s) {
    if (s == nullptr) return false;
    bool written = s->reading || write_out(s);
    if (s->console) return written;
    regs r = dos_call(DOS_CLOSE);
    r.bx = s->handle;
    int86(DOS_SERVICE, r);
    s->in_use = false;
    return written && !r.carry;
}

dos_stream* std_in() { return &console_streams[0]; }
dos_stream* std_out() { return &console_streams[1]; }
dos_stream* std_err() { return &console_streams[2]; }

bool file_remove(const char* name) {
    regs r = dos_call(DOS_DELETE);
    r.dx = dos::near_offset(name);
    r.ds = dos::code_segment();
    int86(DOS_SERVICE, r);
    return !r.carry;
}

// DOS will not rename onto an existing file, so that one goes first.
bool file_rename(const char* from, const char* to) {
    file_remove(to);
    regs r = dos_call(DOS_RENAME);
    r.dx = dos::near_offset(from);
    r.ds = dos::code_segment();
    r.di = dos::near_offset(to);
    r.es = dos::code_segment();
    int86(DOS_SERVICE, r);
    return !r.carry;
}

}  // namespace kel
