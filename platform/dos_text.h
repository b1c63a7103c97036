// DOS text, as every platform's streams give it.  A text stream writes each "\n" as
// CR LF and reads CR LF as one "\n"; a CR before anything else, or at the end of the
// input, is read as itself.  A binary stream passes every byte as it is.  A line, as
// stream_read_line reads it, ends at LF or CR LF whatever the stream's mode, so a
// line typed at a console that is read in binary, or a file written by DOS and read
// in binary, gives no CR at its end.  Freestanding; platform/platform.h includes it.
#pragma once

#include <stdint.h>

namespace kel {

const uint8_t TEXT_CR = 0x0D;
const uint8_t TEXT_LF = 0x0A;

// A text stream has read a CR and looks at the byte after it (`next`, -1 at the end
// of the input): with an LF that byte belongs to the CR, and the two read as "\n".
inline bool cr_joins(int next) { return next == TEXT_LF; }

// Reads one line without its line end into buf (at most size - 1 bytes kept, the rest
// of a longer line consumed).  False at end of input with nothing read.
inline bool stream_read_line(dos_stream* s, char* buf, uint32_t size) {
    uint32_t kept = 0;
    bool any = false;
    bool pending_cr = false;  // a CR that ends the line if LF follows
    for (;;) {
        int c = stream_getc(s);
        if (c < 0) break;
        any = true;
        if (c == TEXT_LF) {
            pending_cr = false;
            break;
        }
        if (pending_cr && kept + 1 < size) buf[kept++] = char(TEXT_CR);
        pending_cr = c == TEXT_CR;
        if (!pending_cr && kept + 1 < size) buf[kept++] = char(c);
    }
    // A CR at the very end of the input is a byte of the line.
    if (pending_cr && kept + 1 < size) buf[kept++] = char(TEXT_CR);
    if (size > 0) buf[kept] = '\0';
    return any;
}

}  // namespace kel
