// Loading the dictionary file into its word area.  The words stay front-coded, only
// upper-cased, so the resident program holds no more than the file's word bytes and
// three NULs.  Any fault ends the program with its one message: the program must
// never stay resident without a dictionary.
#include "dictapp/dictionary_loader.h"

#include "common/char_class.h"
#include "common/header_field.h"
#include "dictapp/record_index.h"
#include "dictapp/word_runs.h"
#include "kernel/console.h"
#include "kernel/options.h"
#include "platform/ascii.h"
#include "resident/installation.h"

namespace kel {

namespace {

const int16_t OPTION_NAME_MAX = 70;                  // characters of /D taken
const int16_t FILE_NAME_SIZE = OPTION_NAME_MAX + 5;  // a dot, "DCT" and the NUL more
const char DEFAULT_NAME[] = "KELSMALL";
const char EXTENSION[] = "DCT";
const int32_t PROGRESS_STEP = 100;

// The option value (or the default), cut, ASCII upper-cased, with its extension
// forced to DCT.  The extension is the last dot's of the file's own name: a dot in a
// folder's name ("..\mine", "my.dicts\mine") starts none.
void form_file_name(const command_words& words, char name[FILE_NAME_SIZE]) {
    const char* value = option_text(words, 'D');
    if (value == nullptr) value = DEFAULT_NAME;
    int16_t n = 0;
    int16_t last_dot = -1;
    for (; n < OPTION_NAME_MAX && value[n] != 0; ++n) {
        name[n] = ascii_upper(value[n]);
        if (name[n] == '.') last_dot = n;
        if (name[n] == '\\' || name[n] == '/' || name[n] == ':') last_dot = -1;
    }
    if (last_dot < 0) {
        last_dot = n;
        name[last_dot] = '.';
    }
    n = int16_t(last_dot + 1);
    for (const char* e = EXTENSION; *e != 0; ++e) name[n++] = *e;
    name[n] = '\0';
}

[[noreturn]] void corrupted() { fatal_text("\nDictionary has been corrupted\n"); }

const char NO_MEMORY_TEXT[] = "\nNot enough memory to load dictionary\n";

// The file is read and the area written CHUNK_BYTES at a time; each chunk's words
// are upper-cased where they stand, and moved only after a word that was cut.
const uint16_t CHUNK_BYTES = 1024;
const uint16_t KEPT_CHARS = STORED_WORD_BUFFER - 1;  // of a stored word, as read_stored_word keeps them

// The bytes that stop the scan over a word's characters: its NUL, and a lower-case
// letter, which is to be upper-cased.
struct scan_stops {
    uint8_t stops[256];
};
constexpr scan_stops make_scan_stops() {
    scan_stops t{};
    for (int c = 0; c < 256; ++c) t.stops[c] = (c == 0 || (class_of_byte(c) & CLASS_LOWER) != 0) ? 1 : 0;
    return t;
}
constexpr scan_stops SCAN_STOPS = make_scan_stops();

// Keeps the compiler from counting the bytes of a scan beside the pointer, to test a
// word's length by the count (an instruction more a byte in the 16-bit build): the
// pointer is taken as it stands.
inline __attribute__((always_inline)) void as_it_stands(uint8_t*& p) { asm("" : "+r"(p)); }

// The bytes from q up to the next NUL upper-cased where they stand; where the NUL is.
inline __attribute__((always_inline)) uint8_t* upper_to_nul(uint8_t* q) {
    for (;;) {
        uint8_t c;
        do c = *q++;
        while (SCAN_STOPS.stops[c] == 0);
        if (c == 0) return q - 1;
        q[-1] = uint8_t(c - 32);
    }
}

// Reads word_count stored words into the area after its two leading NULs and closes
// the list with the empty word, as read_stored_word would read them one by one (a
// word cut to 19 characters, the end of the file before the last word's NUL is a
// corrupted file), with the checks and the progress lines in the order a word at a
// time gives them.  Each word with its NUL must end before end_limit, so the closing
// NUL lies inside the block whatever the header claims.  The table of runs is filled
// on the way, and with `indexing` the lookup's index.
void read_words(dictionary& d, dos_stream* file, bool indexing) {
    const huge_block block = d.steps.area.block;
    put_text("Reading words --> ");
    run_building runs;
    uint32_t p = d.first_word;  // where the word being read goes
    int32_t n = 0;
    int32_t next_progress = PROGRESS_STEP;
    uint8_t buf[CHUNK_BYTES + 1];    // and the sentinel NUL after what was read
    uint32_t buf_at = d.first_word;  // the area position of buf[0]
    uint16_t held = 0;               // the start of a word carried over from the last chunk
    for (;;) {
        const uint16_t end = uint16_t(held + stream_read(file, buf + held, CHUNK_BYTES - held));
        if (end == held) corrupted();
        buf[end] = 0;
        // Every word that ends in this chunk ends before its end, however it is cut.
        const bool all_fit = buf_at + end <= d.end_limit;
        uint8_t* start = buf;     // the word being read
        uint8_t* o = buf + held;  // where its next character is kept
        uint8_t* q = buf + held;  // the next byte read
        for (;;) {
            if (o == q) {
                // Nothing cut yet: the bytes are in their place, and a plain word
                // (whole, not the one for a progress line or the last, in the run
                // of the one before) needs nothing but its count.  The first word
                // that is not plain goes on below.
                const int32_t stop = all_fit ? (next_progress < d.word_count - 1 ? next_progress : d.word_count - 1) : n;
                uint8_t* passed = nullptr;
                uint8_t* w = start;
                for (;;) {
                    const uint8_t* const longest = w + KEPT_CHARS;
                    q = upper_to_nul(q);
                    as_it_stands(q);
                    if (q == buf + end || q > longest || n == stop || !same_run_as_before(runs, *w)) break;
                    passed = w;
                    ++q;
                    ++n;
                    w = q;
                }
                if (passed != nullptr) d.last_word = buf_at + uint32_t(passed - buf);
                start = w;
                p = buf_at + uint32_t(w - buf);
                o = q;
            } else {
                for (uint8_t c; (c = *q) != 0; ++q) *o++ = upper_case(c);
            }
            if (o - start > KEPT_CHARS) o = start + KEPT_CHARS;
            if (q == buf + end) break;  // the word goes on in the next chunk
            *o = 0;
            ++q;
            const uint16_t length = uint16_t(o - start);
            ++o;
            if (!all_fit && p + length >= d.end_limit) corrupted();
            if (n == next_progress) {
                put_text("\rReading words --> ");
                print_number(n);
                next_progress += PROGRESS_STEP;
            }
            if (!same_run_as_before(runs, *start)) {
                add_word_run(d.runs, runs, p, start, length);
                // Every whole record comes by here until an empty word ends the
                // list for the stepping, as for the walk of build_record_index.
                if (indexing && is_whole_record(*start, length))
                    take_whole_record(d.index, p, reinterpret_cast<const char*>(start), int16_t(length));
            }
            d.last_word = p;
            p += length + 1u;
            if (++n == d.word_count) {
                *o++ = 0;  // the empty word that ends the list
                huge_write(block, buf_at, buf, uint32_t(o - buf));
                finish_word_runs(d.runs, runs);
                // The area ends at its closing NUL: the spare bytes a generous byte
                // size leaves were never written, and every read past this point
                // yields NUL.
                d.steps.area.size = p + 1;
                put_text("\rReading words --> ");
                print_number(n);
                put_text(" <-- Done\n\n");
                return;
            }
            start = o;
        }
        const uint16_t done = uint16_t(start - buf);
        huge_write(block, buf_at, buf, done);
        buf_at += done;
        held = uint16_t(o - start);
        for (uint16_t k = 0; k < held; ++k) buf[k] = start[k];
    }
}

// `installing`: the kernel whose installation loads it, or null.
void load(dictionary& d, const command_words& words, kernel_state* installing) {
    char name[FILE_NAME_SIZE];
    form_file_name(words, name);
    put_text("Reading dictionary ");
    put_text(name);
    put_text("\n\n");

    dos_stream* file = stream_open(name, read_binary);
    if (file == nullptr) {
        put_text("File ");
        put_text(name);
        fatal_text(" not found\n");
    }

    d.word_count = read_header_number(file);
    if (d.word_count < 1) {
        put_text("\nBad word count (");
        print_number(d.word_count);
        fatal_text(") in file\n");
    }
    d.byte_size = read_header_number(file);
    if (d.byte_size < 1) {
        put_text("\nBad dictionary size (");
        print_number(d.byte_size);
        fatal_text(") in file\n");
    }

    // byte_size is positive and below 2^31, so neither sum wraps in 32 bits.  The
    // area goes into extended memory where there is some, unless NOXMS keeps it in
    // the program's own.
    const uint32_t area_bytes = uint32_t(d.byte_size) + 3u;
    huge_block block;
    if (find_option(words, "NOXMS") == 0) block = mem_alloc_extended(area_bytes);
    const bool extended = huge_valid(block);
    if (!extended) block = mem_alloc_huge(area_bytes);
    if (!huge_valid(block)) {
        if (installing) refuse_for_memory(*installing, NO_MEMORY_TEXT);
        fatal_text(NO_MEMORY_TEXT);
    }
    const uint8_t leading_nuls[2] = {0, 0};
    huge_write(block, 0, leading_nuls, 2);
    d.steps.area.block = block;
    d.steps.area.size = 2;
    d.steps.step_cursor = NO_WORD;
    d.first_word = 2;
    d.last_word = d.first_word;
    d.end_limit = d.first_word + uint32_t(d.byte_size);
    // Each read of an area in extended memory costs a move, so lookups there go
    // through an index of whole records in conventional memory.  An area in
    // conventional memory is bisected as it always was, and the program's size
    // stays what it was.
    if (extended) begin_record_index(d.index, area_bytes);

    put_text("Dictionary contains ");
    print_number(d.word_count);
    put_text(" words\n\n");

    read_words(d, file, extended);
    stream_close(file);
}

}  // namespace

void load_dictionary(dictionary& d, const command_words& words) { load(d, words, nullptr); }

void load_dictionary(dictionary& d, kernel_state& k) { load(d, k.words, &k); }

int16_t read_stored_word(dos_stream* file, char buffer[STORED_WORD_BUFFER]) {
    const int16_t keep = STORED_WORD_BUFFER - 1;
    int16_t stored = 0;
    for (;;) {
        const int c = stream_getc(file);
        if (c < 0) {
            buffer[stored] = '\0';
            return -1;
        }
        if (c == 0) break;
        buffer[stored++] = char(c);
        if (stored == keep) {
            // Cut: drop the rest of the word, its NUL included.
            int rest;
            do {
                rest = stream_getc(file);
            } while (rest > 0);
            buffer[stored] = '\0';
            return rest < 0 ? int16_t(-1) : int16_t(1);
        }
    }
    buffer[stored] = '\0';
    return 1;
}

int32_t read_header_number(dos_stream* file) {
    char text[STORED_WORD_BUFFER];
    if (read_stored_word(file, text) == -1) return 0;
    return read_header_field(text);
}

void print_number(int32_t value) {
    char text[HEADER_FIELD_SIZE];
    format_header_field(value, text);
    put_text(text);
}

}  // namespace kel
