/*
 * Builds scripted keys and dictionary files, and runs keldict in-process against an emulated
 * machine. Constructing a keldict_pc makes its machine the current one, which matters because
 * keldict_start, int86 and peek_word are called without a machine argument. A test usually writes
 * a dictionary, passes the returned name to run, then reads keys or the interrupt vector while the
 * object is still alive.
 */
#include "tests/keldict/keldict_fixture.h"

#include <fstream>

#include "dictapp/keldict_main.h"
#include "resident/installation.h"

namespace keldict_test {

namespace {

// Scan codes of the letter keys, A to Z.
const uint8_t LETTER_SCAN[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

// Each key word holds the scan code in the high byte and the character in the low one, so 'a'
// gives 0x1E61 and 'A' 0x1E41. A character outside the cases below keeps scan code 0.
std::vector<uint16_t> typed(const std::string& text) {
    std::vector<uint16_t> keys;
    for (char c : text) {
        uint8_t scan = 0;
        if (c >= 'a' && c <= 'z') scan = LETTER_SCAN[c - 'a'];
        if (c >= 'A' && c <= 'Z') scan = LETTER_SCAN[c - 'A'];
        if (c == '-') scan = 0x0C;
        if (c == '\'') scan = 0x28;
        if (c >= '1' && c <= '9') scan = uint8_t(0x02 + (c - '1'));
        if (c == '0') scan = 0x0B;
        keys.push_back(uint16_t(scan << 8 | uint8_t(c)));
    }
    return keys;
}

// The hook runs before the base class acts, and is skipped once the script has run out, so its
// index is valid in `keys`.
void watching_host::wait_for_key(pc::machine& m) {
    if (before_key && next_key < keys.size()) before_key(next_key);
    test_host::wait_for_key(m);
}

std::string dictionary_bytes(const std::vector<std::string>& words) {
    size_t size = 0;
    // The extra 1 counts each word's terminating NUL: ABLE, BAKER and CHARLIE give 5 + 6 + 8 = 19.
    for (const std::string& w : words) size += w.size() + 1;
    std::string bytes = std::to_string(words.size()) + '\0' + std::to_string(size) + '\0';
    for (const std::string& w : words) bytes += w + '\0';
    return bytes;
}

// Replaces whichever machine was current, so with several objects alive the newest one receives
// the calls.
keldict_pc::keldict_pc(const pc::machine_settings& settings) : m(host, settings) { pc::set_current(&m); }

keldict_pc::~keldict_pc() { pc::set_current(nullptr); }

std::string keldict_pc::write_dictionary(const std::string& name, const std::vector<std::string>& words) {
    return write_file(name, dictionary_bytes(words));
}

std::string keldict_pc::write_file(const std::string& name, const std::string& bytes) {
    folder.write(name, bytes);
    // A slash after a character starts a new command-line word, as on DOS, so the
    // name goes in DOS form.
    std::string dos_name = (folder.path / name).string();
    for (char& c : dos_name)
        if (c == '/') c = '\\';
    return dos_name;
}

// Program exits arrive as exceptions; a plain return leaves `how` at its default, and only a kept
// program sets `paragraphs`.
run_result keldict_pc::run(const std::vector<std::string>& args, uint16_t kernel_id) {
    std::vector<const char*> argv = {"keldict"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    run_result result;
    try {
        result.exit_code = kel::keldict_start(k, dictionary, int(argv.size()), argv.data(), kernel_id);
    } catch (const pc::program_end& end) {
        result.how = run_result::ended;
        result.exit_code = end.exit_code;
    } catch (const pc::program_kept& kept) {
        result.how = run_result::kept;
        result.exit_code = kept.exit_code;
        result.paragraphs = kept.paragraphs;
    }
    return result;
}

uint16_t keldict_pc::read_key(uint8_t function) {
    kel::regs r;
    r.set_ah(function);
    kel::int86(0x16, r);
    return r.ax;
}

// The zero flag means no key is waiting; key_word is overwritten either way.
bool keldict_pc::key_ready(uint16_t& key_word, uint8_t function) {
    kel::regs r;
    r.set_ah(function);
    kel::int86(0x16, r);
    key_word = r.ax;
    return !r.zero;
}

uint32_t keldict_pc::keyboard_vector() const {
    // The vector lies at 0:0058h, offset word first and segment at 0:005Ah; the segment becomes
    // the high half.
    return uint32_t(kel::peek_word(0, 0x16 * 4 + 2)) << 16 | kel::peek_word(0, 0x16 * 4);
}

}  // namespace keldict_test
