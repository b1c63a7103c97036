// The key decoder over any terminal input, read two ways from the same data.
//
// As raw input, with the escape timeout falling anywhere: the units it makes are,
// end to end, exactly the bytes the terminal sent; a key is never longer than the
// ring keeps; the same bytes make the same unit on their own; and once both pauses
// have passed at the end nothing is held.  The data alternates: a byte of terminal
// input, then a byte whose lowest bit says whether the timeout falls after it.
//
// As a stream of units the terminal may send (keys, answers, and strings of any
// content), split by pauses between units and inside strings: every unit comes out
// whole, with the kind it has alone, so that nothing inside a string is ever a key,
// and where the pauses fall does not matter.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_pc.h"
#include "host/terminal/key_decoder.h"

namespace {

using host::input_kind;
using host::key_decoder;
using host::terminal_key;

void settle(key_decoder& d) {
    d.timeout();
    d.end_string();
}

// The unit the key's bytes make alone, followed by both pauses.
terminal_key alone(const terminal_key& key) {
    key_decoder d;
    for (char c : key.bytes) d.feed(uint8_t(c));
    settle(d);
    terminal_key first;
    if (!d.next(first) || first.bytes != key.bytes) fuzz::fail("a unit's bytes make another unit alone");
    return first;
}

void check_raw(const uint8_t* data, size_t length) {
    key_decoder d;
    std::string sent, decoded;
    auto take = [&] {
        terminal_key key;
        while (d.next(key)) {
            if (key.bytes.empty()) fuzz::fail("a unit of no bytes");
            if (key.word != 0 && key.bytes.size() > host::KEY_BYTES_MAX) fuzz::fail("a key longer than the ring keeps");
            decoded += key.bytes;
            if (decoded.compare(0, decoded.size(), sent, 0, decoded.size()) != 0)
                fuzz::fail("the units are not the bytes the terminal sent");
            terminal_key single = alone(key);
            if (single.word != key.word || single.kind != key.kind)
                fuzz::fail("a unit's meaning depends on what came before it");
        }
    };
    for (size_t i = 0; i < length; i += 2) {
        d.feed(data[i]);
        sent += char(data[i]);
        if (i + 1 < length && (data[i + 1] & 1)) d.timeout();
        take();
    }
    settle(d);
    take();
    if (d.pending() || d.in_string()) fuzz::fail("bytes still held after both pauses");
    if (decoded != sent) fuzz::fail("bytes lost");
}

// Units that end themselves: whatever comes next cannot make them longer.
const char* const KEYS[] = {
    "a", "Z", "\r", "\x7f", "\t", "\x15", "\x1bp", "\x1b[A", "\x1b[1;5C", "\x1bOP", "\x1b[15~", "\x1b[27;3;112~",
    "\x1b[112;3u", "\x1b[27u", "\x1b[57401u", "\xc3\xa9", "\xe2\x82\xac", "\x1b[<0;10;20M", "\x1b[200~",
    "\x1b[I", "\x1b[M !!", "\x1b[[A", "\x1b[1;5R",
};
// Units that only a pause ends.
const char* const KEYS_BEFORE_A_PAUSE[] = {"\x1b", "\x1bP", "\x1b]", "\x1b[", "\x1bO", "\x1b_", "\x1bX", "\x1b^"};
const char* const ANSWERS[] = {
    "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "\x1b[>41;379;0c", "\x1b[?1036;2$y", "\x1b[24;80R", "\x1b[?12;1R",
    "\x1b[0n", "\x1b[8;24;80t", "\x1b[?1u", "\x1b[>4;2m", "\x1b[2;1;1;112;112;1;0x",
};
const char STRING_INTRODUCERS[] = "P]_^X";

struct expected_unit {
    std::string bytes;
    terminal_key meaning;  // as it decodes alone
    bool pause_after;
};

struct reader {
    const uint8_t* data;
    size_t length;
    size_t at = 0;
    bool more() const { return at < length; }
    uint8_t next() { return at < length ? data[at++] : 0; }
};

void check_units(const uint8_t* data, size_t length) {
    reader in{data, length};
    std::vector<expected_unit> units;
    std::vector<size_t> pauses_inside;  // offsets in the stream where a pause falls inside a string
    std::string stream;
    while (in.more() && stream.size() < 8192) {
        uint8_t choice = in.next();
        expected_unit u;
        u.pause_after = (choice & 0x80) != 0;
        switch (choice % 4) {
            case 0: u.bytes = KEYS[in.next() % (sizeof KEYS / sizeof *KEYS)]; break;
            case 1:
                u.bytes = KEYS_BEFORE_A_PAUSE[in.next() % (sizeof KEYS_BEFORE_A_PAUSE / sizeof *KEYS_BEFORE_A_PAUSE)];
                u.pause_after = true;
                break;
            case 2: u.bytes = ANSWERS[in.next() % (sizeof ANSWERS / sizeof *ANSWERS)]; break;
            default: {
                u.bytes = "\x1b";
                u.bytes += STRING_INTRODUCERS[in.next() % 5];
                u.bytes += char(0x20 + in.next() % 0x5F);  // a string starts with a printable byte
                size_t body = in.next();
                for (size_t i = 0; i < body && in.more(); ++i) {
                    uint8_t b = in.next();
                    if (b == 0x07 || b == 0x1B) b = '.';
                    if (b & 0x80 && in.next() & 1) pauses_inside.push_back(stream.size() + u.bytes.size());
                    u.bytes += char(b);
                }
                u.bytes += in.next() & 1 ? "\x07" : "\x1b\\";
                break;
            }
        }
        terminal_key k;
        k.bytes = u.bytes;
        u.meaning = alone(k);
        if (choice % 4 == 3 && u.meaning.kind != input_kind::answer) fuzz::fail("a string alone is not an answer");
        stream += u.bytes;
        units.push_back(u);
    }

    key_decoder d;
    std::vector<terminal_key> decoded;
    auto take = [&] {
        terminal_key got;
        while (d.next(got)) decoded.push_back(got);
    };
    size_t offset = 0, inside = 0;
    for (const expected_unit& u : units) {
        for (char c : u.bytes) {
            // A pause inside a string, as between two reads of a long answer.
            if (inside < pauses_inside.size() && pauses_inside[inside] == offset) d.timeout(), ++inside;
            d.feed(uint8_t(c));
            ++offset;
            take();
        }
        if (u.pause_after) d.timeout();
        take();
    }
    settle(d);
    take();
    if (decoded.size() != units.size()) fuzz::fail("a unit is split, joined, missing or one too many");
    for (size_t i = 0; i < units.size(); ++i) {
        if (decoded[i].bytes != units[i].bytes) fuzz::fail("a unit is split or joined");
        if (decoded[i].word != units[i].meaning.word || decoded[i].kind != units[i].meaning.kind)
            fuzz::fail("a unit's meaning depends on pauses");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
    if (length > 8192) return 0;
    check_raw(data, length);
    check_units(data, length);
    return 0;
}
