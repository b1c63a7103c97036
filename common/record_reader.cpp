#include "common/record_reader.h"

namespace kel {

int16_t read_record(dos_stream* stream, char buf[WORD_MAX + 1]) {
    int16_t kept = 0;
    for (;;) {
        const int c = stream_getc(stream);
        if (c <= 0) break;  // end of file (-1) or the record's NUL
        if (kept < WORD_MAX) buf[kept++] = char(c);
    }
    buf[kept] = '\0';
    return kept > 0 ? 1 : -1;
}

}  // namespace kel
