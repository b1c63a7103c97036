/*
 * Turns raw bytes into printable escaped text and back. One table of single-letter escapes serves
 * both directions: writing searches it by byte, reading by letter. A byte that is neither in the
 * table nor printable is written as three octal digits, which the reader takes whole, so text made
 * by stream_text reads back as the same bytes.
 */
#include "tests/e2e/byte_stream_text.h"

#include <cstdio>

namespace e2e {

namespace {

struct named_escape {
    char byte;
    char letter;
};

const named_escape NAMED[] = {{'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}, {'\a', 'a'},
                              {'\b', 'b'}, {'\f', 'f'}, {'\v', 'v'}, {'\\', '\\'}};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string stream_text(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        const named_escape* named = nullptr;
        for (const named_escape& n : NAMED)
            if (n.byte == c) named = &n;
        // Where char is signed, byte 0xE1 is -31 and would print as a long octal number; as
        // unsigned it is 225 and gives \341.
        unsigned char u = static_cast<unsigned char>(c);
        if (named) {
            text += '\\';
            text += named->letter;
        } else if (u < 0x20 || u >= 0x7F) {
            char octal[8];
            // The width is fixed so that a digit following in the stream stays separate: byte 1
            // and then '2' become \0012.
            std::snprintf(octal, sizeof octal, "\\%03o", u);
            text += octal;
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<std::string> stream_bytes(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        // Steps onto the letter after the backslash; a backslash that ends the text is malformed.
        if (++i == text.size()) return std::nullopt;
        char c = text[i];
        bool found = false;
        for (const named_escape& n : NAMED)
            if (n.letter == c) {
                bytes += n.byte;
                found = true;
            }
        if (found) continue;
        if (c == 'e') {
            bytes += '\033';
        } else if (c == 'x') {
            // Stops after two digits, unlike C, so \x414 is 'A' followed by '4'.
            int value = 0, digits = 0;
            while (digits < 2 && i + 1 < text.size() && hex_value(text[i + 1]) >= 0) value = value * 16 + hex_value(text[++i]), ++digits;
            if (digits == 0) return std::nullopt;
            bytes += char(value);
        } else if (c >= '0' && c <= '7') {
            int value = c - '0', digits = 1;
            while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7')
                value = value * 8 + (text[++i] - '0'), ++digits;
            // Three octal digits reach 511, so \400 (256) is refused rather than cut down to a
            // byte.
            if (value > 0xFF) return std::nullopt;
            bytes += char(value);
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

}  // namespace e2e
