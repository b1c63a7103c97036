/*
 * Opening records a stream and a temporary name, closing clears the stream, and replacing clears
 * the name. Those two fields tell the later calls what is left to do, so closing or replacing an
 * output that was never opened succeeds without effect.
 */
#include "builder/output_file.h"

#include <string.h>

namespace kel {

namespace {

// The temporary file stands in the target's directory under the target's base name
// with the extension "$$" + tag, so renaming it is a move within one directory.
void temporary_name(const char* target, char tag, char* out) {
    uint32_t length = uint32_t(strlen(target));
    // At most 85 characters stay, so with the five bytes added below the result fits the 91 of
    // `temporary`.
    if (length > OUTPUT_NAME_SIZE - 1) length = OUTPUT_NAME_SIZE - 1;
    uint32_t base_end = length;
    for (uint32_t i = length; i > 0; --i) {
        char c = target[i - 1];
        // A dot in a directory name is not an extension: A.B/WORDS with tag D becomes
        // A.B/WORDS.$$D.
        if (c == '\\' || c == '/' || c == ':') break;
        if (c == '.') {
            base_end = i - 1;
            break;
        }
    }
    memcpy(out, target, base_end);
    out[base_end] = '.';
    out[base_end + 1] = '$';
    out[base_end + 2] = '$';
    out[base_end + 3] = tag;
    out[base_end + 4] = '\0';
}

}  // namespace

bool output_open(output_file& file, const char* target, stream_mode mode, char tag) {
    temporary_name(target, tag, file.temporary);
    file.stream = stream_open(file.temporary, mode);
    if (!file.stream) {
        file.temporary[0] = '\0';
        return false;
    }
    return true;
}

bool output_close(output_file& file) {
    if (!file.stream) return true;
    bool ok = stream_close(file.stream);
    // Cleared even after a failed close, so output_discard does not close it twice; the name stays
    // for the removal.
    file.stream = nullptr;
    return ok;
}

bool output_replace(output_file& file, const char* target) {
    if (!file.temporary[0]) return true;
    if (!file_rename(file.temporary, target)) return false;
    file.temporary[0] = '\0';
    return true;
}

void output_discard(output_file& file) {
    if (file.stream) stream_close(file.stream);
    file.stream = nullptr;
    if (file.temporary[0]) file_remove(file.temporary);
    file.temporary[0] = '\0';
}

}  // namespace kel
