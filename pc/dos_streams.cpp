// DOS file and console streams.
#include "pc/dos_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/dos_names.h"
#include "pc/machine_state.h"

using kel::dos_stream;

namespace pc {

namespace {

dos_files& files() { return current().st().files; }

dos_stream* make_stream(int fd, bool reading, bool text, uint32_t capacity) {
    dos_stream* s = new dos_stream;
    s->fd = fd;
    s->reading = reading;
    s->text = text;
    s->capacity = capacity;
    s->window.buffer = new uint8_t[capacity];
    return s;
}

// The console stream for host descriptor fd (0, 1, 2), made on first use.
dos_stream* console_stream(int fd) {
    dos_stream*& s = files().console[fd];
    if (!s) {
        s = make_stream(fd, fd == 0, false, CONSOLE_BUFFER_BYTES);
        s->console = true;
        if (fd == 2) s->immediate = true;
        if (fd != 1) s->first = console_stream(1);
    }
    return s;
}

bool write_all(int fd, const uint8_t* bytes, uint32_t n) {
    while (n > 0) {
        ssize_t done = ::write(fd, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= uint32_t(done);
    }
    return true;
}

// Writes out what a write stream holds.  Standard output goes first when standard
// error writes, so the two keep their order on a shared terminal.
bool drain(dos_stream& s) {
    if (s.reading || s.len == 0) return !s.failed;
    if (s.first) drain(*s.first);
    if (!s.failed && !write_all(s.fd, s.window.buffer, s.len)) s.failed = true;
    s.len = 0;
    return !s.failed;
}

void drain_console_output(dos_files& f) {
    for (int fd = 1; fd <= 2; ++fd)
        if (f.console[fd]) drain(*f.console[fd]);
}

// The plain bytes from pos on run to the next CR of a text stream, or to the end of
// what the buffer holds.
void find_plain_end(dos_stream& s) {
    s.window.plain_end = s.len;
    if (!s.text || s.window.pos >= s.len) return;
    const void* cr = std::memchr(s.window.buffer + s.window.pos, kel::TEXT_CR, s.len - s.window.pos);
    if (cr) s.window.plain_end = uint32_t(static_cast<const uint8_t*>(cr) - s.window.buffer);
}

// Fills an empty read buffer; false at end of input or on a read error.  A program
// that reads the console has shown its prompt first.
bool refill(dos_stream& s) {
    if (s.first) drain(*s.first);
    s.window.pos = s.len = s.window.plain_end = 0;
    for (;;) {
        ssize_t got = ::read(s.fd, s.window.buffer, s.capacity);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        s.len = uint32_t(got);
        find_plain_end(s);
        return true;
    }
}

bool put_byte(dos_stream& s, uint8_t c) {
    if (s.len == s.capacity && !drain(s)) return false;
    s.window.buffer[s.len++] = c;
    return true;
}

// Bytes as they are.
bool put_plain(dos_stream& s, const uint8_t* bytes, uint32_t n) {
    while (n > 0) {
        if (s.len == s.capacity && !drain(s)) return false;
        uint32_t step = std::min(n, s.capacity - s.len);
        std::memcpy(s.window.buffer + s.len, bytes, step);
        s.len += step;
        bytes += step;
        n -= step;
    }
    return true;
}

bool put_bytes(dos_stream& s, const uint8_t* bytes, uint32_t n) {
    if (!s.text) return put_plain(s, bytes, n);
    // Text mode: the runs between line feeds go as they are, each "\n" as CR LF.
    while (n > 0) {
        const void* lf = std::memchr(bytes, kel::TEXT_LF, n);
        const uint32_t run = lf ? uint32_t(static_cast<const uint8_t*>(lf) - bytes) : n;
        if (!put_plain(s, bytes, run)) return false;
        if (!lf) return true;
        if (!put_byte(s, kel::TEXT_CR) || !put_byte(s, kel::TEXT_LF)) return false;
        bytes += run + 1;
        n -= run + 1;
    }
    return true;
}

bool writable(const dos_stream* s) { return s && !s->reading && !s->failed; }

// The end of one write call: standard error goes out at once.
bool finish_write(dos_stream& s, bool ok) {
    if (s.immediate) return drain(s) && ok;
    return ok;
}

bool close_stream(dos_stream* s) {
    bool ok = drain(*s);
    if (::close(s->fd) != 0 && !s->reading) ok = false;
    delete s;
    return ok;
}

}  // namespace

bool flush_all_streams(machine& m) {
    dos_files& f = m.st().files;
    bool ok = true;
    for (dos_stream* s : f.open_streams) ok = drain(*s) && ok;
    for (int fd = 1; fd <= 2; ++fd)
        if (f.console[fd]) ok = drain(*f.console[fd]) && ok;
    return ok;
}

dos_files::~dos_files() {
    for (dos_stream* s : open_streams) close_stream(s);
    drain_console_output(*this);
    for (dos_stream* s : console) delete s;
}

}  // namespace pc

namespace kel {

// The inline stream_getc has come to the end of the plain bytes: the buffer is used
// up, or a text stream stands on a CR, which with an LF after it reads as "\n".
int stream_getc_beyond_plain(dos_stream* s) {
    if (!s || !s->reading) return -1;
    stream_window& w = s->window;
    if (w.pos == s->len && !pc::refill(*s)) return -1;
    if (w.pos < w.plain_end) return w.buffer[w.pos++];
    ++w.pos;  // the CR
    if (w.pos == s->len && !pc::refill(*s)) return TEXT_CR;
    int c = TEXT_CR;
    if (cr_joins(w.buffer[w.pos])) {
        ++w.pos;
        c = TEXT_LF;
    }
    pc::find_plain_end(*s);
    return c;
}

dos_stream* stream_open(const char* name, stream_mode mode) {
    if (!name || !name[0]) return nullptr;
    bool reading = mode == read_binary || mode == read_text;
    const pc::drive_folders& drives = pc::current().settings().drive_folders;
    std::string path = pc::host_path(name, drives);
    int flags = reading ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ENOENT && reading && pc::directory_part_length(name) == 0) {
        for (const std::string& folder : pc::current().settings().read_search_folders) {
            fd = ::open(pc::host_path((folder + "/" + name).c_str()).c_str(), flags | O_CLOEXEC);
            if (fd >= 0) break;
        }
    }
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {  // DOS opens no directory
        ::close(fd);
        return nullptr;
    }
    dos_stream* s = pc::make_stream(fd, reading, mode == read_text || mode == write_text, pc::FILE_BUFFER_BYTES);
    pc::files().open_streams.push_back(s);
    return s;
}


bool stream_putc(dos_stream* s, uint8_t c) {
    if (!pc::writable(s)) return false;
    bool ok = (c != kel::TEXT_LF || !s->text || pc::put_byte(*s, kel::TEXT_CR)) && pc::put_byte(*s, c);
    return pc::finish_write(*s, ok);
}

bool stream_puts(dos_stream* s, const char* text) {
    if (!pc::writable(s)) return false;
    bool ok = pc::put_bytes(*s, reinterpret_cast<const uint8_t*>(text), uint32_t(std::strlen(text)));
    return pc::finish_write(*s, ok);
}

bool stream_write(dos_stream* s, const char* bytes, uint32_t n) {
    if (!pc::writable(s)) return false;
    bool ok = pc::put_bytes(*s, reinterpret_cast<const uint8_t*>(bytes), n);
    return pc::finish_write(*s, ok);
}

bool stream_flush(dos_stream* s) { return s && pc::drain(*s); }

bool stream_close(dos_stream* s) {
    if (!s) return false;
    if (s->console) return pc::drain(*s);  // the console stays open for the program
    std::vector<dos_stream*>& open = pc::files().open_streams;
    auto found = std::find(open.begin(), open.end(), s);
    if (found == open.end()) return false;
    open.erase(found);
    return pc::close_stream(s);
}

// The plain bytes go a buffer at a time; a text stream's CR takes the byte path.
uint32_t stream_read(dos_stream* s, void* to, uint32_t n) {
    uint8_t* out = static_cast<uint8_t*>(to);
    uint32_t got = 0;
    while (got < n) {
        if (s && s->window.pos < s->window.plain_end) {
            const uint32_t step = std::min(n - got, s->window.plain_end - s->window.pos);
            std::memcpy(out + got, s->window.buffer + s->window.pos, step);
            s->window.pos += step;
            got += step;
            continue;
        }
        const int c = stream_getc_beyond_plain(s);
        if (c < 0) break;
        out[got++] = uint8_t(c);
    }
    return got;
}

dos_stream* std_in() { return pc::console_stream(0); }
dos_stream* std_out() { return pc::console_stream(1); }
dos_stream* std_err() { return pc::console_stream(2); }

bool file_rename(const char* from, const char* to) {
    if (!from || !to || !from[0] || !to[0]) return false;
    const pc::drive_folders& drives = pc::current().settings().drive_folders;
    std::string source = pc::host_path(from, drives);
    std::string target = pc::host_path(to, drives);
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool file_remove(const char* name) {
    if (!name || !name[0]) return false;
    return ::unlink(pc::host_path(name, pc::current().settings().drive_folders).c_str()) == 0;
}

}  // namespace kel
