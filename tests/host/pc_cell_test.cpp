// Terminal cells as PC text cells: real libvterm cells, made by writing escape
// sequences and characters to a libvterm screen, come out as the code page 437 byte
// and the PC attribute byte a PC program would have put there, in colour and in
// monochrome.  Also the way back from a glyph to its code page 437 byte.
#include "host/session/pc_cell.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

#include "pc/cp437.h"

namespace host {
namespace {

// A 25 x 80 libvterm screen fed UTF-8 terminal output.
class terminal {
public:
    terminal() : vt_(vterm_new(25, 80)) {
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
        vterm_set_utf8(vt_, 1);
    }
    ~terminal() { vterm_free(vt_); }
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;

    void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        return c;
    }

private:
    VTerm* vt_;
    VTermScreen* screen_ = nullptr;
};

// Cell `col` of the top row after `output`.
VTermScreenCell cell_after(const std::string& output, int col = 0) {
    terminal t;
    t.write(output);
    return t.cell(0, col);
}

struct cell_case {
    const char* name;
    std::string output;
    int col;
    uint8_t glyph;
    uint8_t colour;      // attribute in colour
    uint8_t monochrome;  // attribute in monochrome
};

const cell_case CASES[] = {
    // The ANSI colours by name; bright ones as the PC's bright colours.
    {"default colours", "X", 0, 'X', 0x07, 0x07},
    {"red", "\x1b[31mX", 0, 'X', 0x04, 0x07},
    {"yellow is brown", "\x1b[33mX", 0, 'X', 0x06, 0x07},
    {"green on blue", "\x1b[32;44mX", 0, 'X', 0x12, 0x07},
    {"magenta on cyan", "\x1b[35;46mX", 0, 'X', 0x35, 0x07},
    {"black on white", "\x1b[30;47mX", 0, 'X', 0x70, 0x07},
    {"bright blue", "\x1b[94mX", 0, 'X', 0x09, 0x07},
    {"bright yellow", "\x1b[93mX", 0, 'X', 0x0E, 0x07},
    {"bright black is dark grey", "\x1b[90mX", 0, 'X', 0x08, 0x07},
    {"ANSI colour by 256-colour index", "\x1b[38;5;9mX", 0, 'X', 0x0C, 0x07},
    {"default again after a colour", "\x1b[31;44m\x1b[39;49mX", 0, 'X', 0x07, 0x07},
    {"reset after a colour", "\x1b[1;31;44m\x1b[0mX", 0, 'X', 0x07, 0x07},
    // Backgrounds lose their brightness.
    {"bright red background", "\x1b[101mX", 0, 'X', 0x47, 0x07},
    {"black on bright white", "\x1b[30;107mX", 0, 'X', 0x70, 0x07},
    {"bright blue background by index", "\x1b[48;5;12mX", 0, 'X', 0x17, 0x07},
    // The 256-colour cube and grey ramp, nearest PC colour.
    {"256-colour ff0000", "\x1b[38;5;196mX", 0, 'X', 0x0C, 0x07},
    {"256-colour 303030", "\x1b[38;5;236mX", 0, 'X', 0x00, 0x07},
    {"256-colour bcbcbc", "\x1b[38;5;250mX", 0, 'X', 0x07, 0x07},
    {"256-colour ffffff", "\x1b[38;5;231mX", 0, 'X', 0x0F, 0x07},
    {"256-colour 0000ff", "\x1b[38;5;21mX", 0, 'X', 0x09, 0x07},
    {"256-colour orange ff8700", "\x1b[38;5;208mX", 0, 'X', 0x06, 0x07},
    {"256-colour dark red 5f0000 keeps its hue", "\x1b[38;5;52mX", 0, 'X', 0x04, 0x07},
    {"256-colour grey 808080", "\x1b[38;5;244mX", 0, 'X', 0x08, 0x07},
    {"256-colour background 303030", "\x1b[48;5;236mX", 0, 'X', 0x07, 0x07},
    {"256-colour background ff0000", "\x1b[48;5;196mX", 0, 'X', 0x47, 0x07},
    // 24-bit colours, nearest PC colour.
    {"rgb red", "\x1b[38;2;255;0;0mX", 0, 'X', 0x0C, 0x07},
    {"rgb dark blue", "\x1b[38;2;0;0;128mX", 0, 'X', 0x01, 0x07},
    {"rgb orange", "\x1b[38;2;255;135;0mX", 0, 'X', 0x06, 0x07},
    {"rgb dark grey 303030", "\x1b[38;2;48;48;48mX", 0, 'X', 0x00, 0x07},
    {"rgb near-white", "\x1b[38;2;250;250;240mX", 0, 'X', 0x0F, 0x07},
    {"rgb dark blue background", "\x1b[48;2;0;0;128mX", 0, 'X', 0x17, 0x07},
    {"rgb white background", "\x1b[30;48;2;255;255;255mX", 0, 'X', 0x70, 0x07},
    // Bold is bright.
    {"bold", "\x1b[1mX", 0, 'X', 0x0F, 0x0F},
    {"bold red", "\x1b[1;31mX", 0, 'X', 0x0C, 0x0F},
    {"bold on a bright colour", "\x1b[1;91mX", 0, 'X', 0x0C, 0x0F},
    {"bold blue on white", "\x1b[1;34;47mX", 0, 'X', 0x79, 0x0F},
    // Reverse swaps the mapped colours; bold then brightens what shows in front.
    {"reverse of the defaults", "\x1b[7mX", 0, 'X', 0x70, 0x70},
    {"reverse of red on blue", "\x1b[7;31;44mX", 0, 'X', 0x41, 0x70},
    {"reverse of bright green", "\x1b[7;92mX", 0, 'X', 0x20, 0x70},
    {"reverse of a bright background", "\x1b[7;104mX", 0, 'X', 0x79, 0x70},
    {"bold reverse of the defaults", "\x1b[1;7mX", 0, 'X', 0x78, 0x78},
    {"bold reverse of red on blue", "\x1b[1;7;31;44mX", 0, 'X', 0x49, 0x78},
    // Blink is bit 7; underline, italic and strike-through show nothing in colour.
    {"blink", "\x1b[5mX", 0, 'X', 0x87, 0x87},
    {"blink bold yellow on blue", "\x1b[5;1;33;44mX", 0, 'X', 0x9E, 0x8F},
    {"underline italic strike", "\x1b[4;3;9;32mX", 0, 'X', 0x02, 0x01},
    // Monochrome: underline, intensity and reverse, reverse over underline.
    {"underline", "\x1b[4mX", 0, 'X', 0x07, 0x01},
    {"double underline", "\x1b[21mX", 0, 'X', 0x07, 0x01},
    {"bold underline", "\x1b[1;4mX", 0, 'X', 0x0F, 0x09},
    {"reverse underline", "\x1b[4;7mX", 0, 'X', 0x70, 0x70},
    {"blinking underline", "\x1b[4;5mX", 0, 'X', 0x87, 0x81},
    {"colours ignored in monochrome", "\x1b[1;31;44mX", 0, 'X', 0x1C, 0x0F},
    // Glyphs the PC has.
    {"box drawing horizontal", "─│┌", 0, 0xC4, 0x07, 0x07},
    {"box drawing vertical", "─│┌", 1, 0xB3, 0x07, 0x07},
    {"box drawing corner", "─│┌", 2, 0xDA, 0x07, 0x07},
    {"e acute", "éüÑ", 0, 0x82, 0x07, 0x07},
    {"u diaeresis", "éüÑ", 1, 0x81, 0x07, 0x07},
    {"capital n tilde", "éüÑ", 2, 0xA5, 0x07, 0x07},
    {"left arrow", "←↑", 0, 0x1B, 0x07, 0x07},
    {"up arrow", "←↑", 1, 0x18, 0x07, 0x07},
    {"smiling face from the control range", "☺", 0, 0x01, 0x07, 0x07},
    {"bullet", "•", 0, 0x07, 0x07, 0x07},
    {"house", "⌂", 0, 0x7F, 0x07, 0x07},
    {"no-break space", "\u00a0", 0, 0xFF, 0x07, 0x07},
    {"space", "\x1b[44m X", 0, ' ', 0x17, 0x07},
    {"base of a combining sequence", "e\u0301", 0, 'e', 0x07, 0x07},
    // Blank cells.
    {"cell never written", "X", 5, ' ', 0x07, 0x07},
    {"cell erased in a colour", "\x1b[44m\x1b[2K", 3, ' ', 0x17, 0x07},
    // Characters the PC lacks.
    {"euro sign", "€", 0, GLYPH_STAND_IN, 0x07, 0x07},
    {"wide character", "\x1b[32m中X", 0, GLYPH_STAND_IN, 0x02, 0x07},
    // libvterm leaves the pen of the cell after a wide character as it was.
    {"second half of a wide character", "中X", 1, ' ', 0x07, 0x07},
    {"after a wide character", "\x1b[32m中X", 2, 'X', 0x02, 0x07},
    {"ellipsis", "…", 0, GLYPH_STAND_IN, 0x07, 0x07},
    // Typographic marks as their plain look-alikes.
    {"single quotes", "‘’‚′", 0, '\'', 0x07, 0x07},
    {"right single quote", "‘’‚′", 1, '\'', 0x07, 0x07},
    {"low single quote", "‘’‚′", 2, '\'', 0x07, 0x07},
    {"prime", "‘’‚′", 3, '\'', 0x07, 0x07},
    {"double quotes", "“”„″", 0, '"', 0x07, 0x07},
    {"right double quote", "“”„″", 1, '"', 0x07, 0x07},
    {"low double quote", "“”„″", 2, '"', 0x07, 0x07},
    {"double prime", "“”„″", 3, '"', 0x07, 0x07},
    {"hyphen", "‐–—―−", 0, '-', 0x07, 0x07},
    {"en dash", "‐–—―−", 1, '-', 0x07, 0x07},
    {"em dash", "‐–—―−", 2, '-', 0x07, 0x07},
    {"horizontal bar", "‐–—―−", 3, '-', 0x07, 0x07},
    {"minus sign", "‐–—―−", 4, '-', 0x07, 0x07},
};

TEST(PcCell, TerminalCellsBecomePcGlyphsAndAttributes) {
    for (const cell_case& c : CASES) {
        SCOPED_TRACE(c.name);
        VTermScreenCell cell = cell_after(c.output, c.col);
        EXPECT_EQ(int(pc_glyph(cell)), int(c.glyph));
        EXPECT_EQ(int(pc_attribute(cell, false)), int(c.colour));
        EXPECT_EQ(int(pc_attribute(cell, true)), int(c.monochrome));
        EXPECT_EQ(int(pc_cell(cell, false)), c.colour << 8 | c.glyph);
        EXPECT_EQ(int(pc_cell(cell, true)), c.monochrome << 8 | c.glyph);
    }
}

TEST(PcCell, CellWordHasTheGlyphLowAndTheAttributeHigh) {
    VTermScreenCell cell = cell_after("\x1b[1;31;44mA");
    EXPECT_EQ(pc_cell(cell, false), 0x1C41);
    EXPECT_EQ(pc_cell(cell, true), 0x0F41);
}

TEST(PcCell, ThePcColoursThemselvesComeBackUnchanged) {
    const char* const PC_RGB[16] = {
        "0;0;0",     "0;0;170",   "0;170;0",    "0;170;170",  "170;0;0",    "170;0;170",
        "170;85;0",  "170;170;170", "85;85;85", "85;85;255",  "85;255;85",  "85;255;255",
        "255;85;85", "255;85;255", "255;255;85", "255;255;255",
    };
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(PC_RGB[i]);
        std::string rgb = PC_RGB[i];
        VTermScreenCell fg = cell_after("\x1b[38;2;" + rgb + "mX");
        EXPECT_EQ(int(pc_attribute(fg, false)), 0x00 | i);
        VTermScreenCell bg = cell_after("\x1b[48;2;" + rgb + "mX");
        EXPECT_EQ(int(pc_attribute(bg, false)), (i & 7) << 4 | 0x07);
    }
}

TEST(Cp437FromUnicode, EveryGlyphMapsBackToItsByte) {
    for (int b = 1; b <= 254; ++b) {
        char32_t glyph = pc::cp437_to_unicode(uint8_t(b));
        if (glyph == U' ') continue;
        uint8_t back = 0;
        EXPECT_TRUE(pc::cp437_from_unicode(glyph, back)) << "byte " << b;
        EXPECT_EQ(int(back), b) << "byte " << b;
    }
}

TEST(Cp437FromUnicode, BlanksAndCharactersOutsideTheCodePage) {
    uint8_t byte = 0;
    EXPECT_TRUE(pc::cp437_from_unicode(U' ', byte));
    EXPECT_EQ(byte, 0x20);
    EXPECT_TRUE(pc::cp437_from_unicode(U'\u00A0', byte));
    EXPECT_EQ(byte, 0xFF);
    const char32_t OUTSIDE[] = {
        U'\0', U'\x01', U'\x1F', U'\x7F', U'\u0080', U'\u009F', U'\u00C0', U'\u20AC',
        U'\u2190' - 1, U'\u4E2D', U'\U0010FFFF', char32_t(-1),
    };
    for (char32_t c : OUTSIDE) EXPECT_FALSE(pc::cp437_from_unicode(c, byte)) << uint32_t(c);
}

// Every glyph as a terminal shows it, read back as its byte.
TEST(Cp437FromUnicode, EveryGlyphWrittenToTheTerminalComesBackAsItsByte) {
    terminal t;
    for (int b = 1; b <= 254; ++b) {
        if (pc::cp437_to_unicode(uint8_t(b)) == U' ') continue;
        char utf8[4];
        t.write("\x1b[H" + std::string(utf8, pc::cp437_utf8(uint8_t(b), utf8)));
        EXPECT_EQ(int(pc_glyph(t.cell(0, 0))), b) << "byte " << b;
    }
}

}  // namespace
}  // namespace host
