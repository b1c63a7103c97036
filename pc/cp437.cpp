// The code page 437 glyph table.
#include "pc/cp437.h"

#include <algorithm>

namespace pc {

namespace {

// Code page 437, all 256 glyphs as Unicode code points.
constexpr char32_t CP437[256] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// The way back from a glyph: bytes 01h-FFh by glyph, those below U+0100 in a direct
// table (0 = none) and the rest sorted by glyph, all built at compile time.
struct glyph_byte {
    char32_t glyph;
    uint8_t byte;
};

// Sizes the sorted table. Its byte range and its 100h limit must match those of
// build_reverse_table: a count too low would send an insertion past the array, and one too high
// would leave zero entries at the end and break the order the binary search needs.
constexpr size_t count_wide_glyphs() {
    size_t n = 0;
    for (unsigned b = 1; b <= 0xFF; ++b)
        if (CP437[b] >= 0x100) ++n;
    return n;
}

constexpr size_t WIDE_GLYPHS = count_wide_glyphs();

struct reverse_table {
    uint8_t narrow[0x100];
    glyph_byte wide[WIDE_GLYPHS];
};

constexpr reverse_table build_reverse_table() {
    reverse_table t{};
    // Both the number of wide entries so far and the next free slot.
    size_t n = 0;
    for (unsigned b = 1; b <= 0xFF; ++b) {
        char32_t c = CP437[b];
        if (c < 0x100) {
            t.narrow[c] = uint8_t(b);
            continue;
        }
        // Insertion keeps `wide` sorted.
        size_t i = n++;
        // Larger glyphs move up one slot to open the gap. Byte 05h (U+2663) arrives after 03h
        // (U+2665) and 04h (U+2666), so both shift and it lands before them.
        for (; i > 0 && t.wide[i - 1].glyph > c; --i) t.wide[i] = t.wide[i - 1];
        t.wide[i] = {c, uint8_t(b)};
    }
    return t;
}

constexpr reverse_table REVERSE = build_reverse_table();

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) { return CP437[byte]; }

size_t cp437_utf8(uint8_t byte, char out[4]) {
    char32_t c = CP437[byte];
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    // Two bytes carry 5 and 6 bits: byte 82h is U+00E9 and gives C3 A9.
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    // Three bytes carry 4, 6 and 6 bits: DBh is U+2588 and gives E2 96 88. The table has no glyph
    // above U+FFFF, so a four-byte form is not needed.
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
}

bool cp437_from_unicode(char32_t c, uint8_t& byte) {
    if (c < 0x100) {
        // A miss on this path still stores 0 in `byte`, while a miss among the wide glyphs leaves
        // it untouched. Control codes miss too: U+0007 has no entry, because byte 07h shows as a
        // bullet.
        byte = REVERSE.narrow[c];
        return byte != 0;
    }
    const glyph_byte* end = REVERSE.wide + WIDE_GLYPHS;
    const glyph_byte* at = std::lower_bound(
        REVERSE.wide, end, c, [](const glyph_byte& e, char32_t g) { return e.glyph < g; });
    // The search gives the first glyph not below `c`, which may be a larger one: U+2589 lands on
    // U+258C and is refused. The end test comes first because `end` must not be read.
    if (at == end || at->glyph != c) return false;
    byte = at->byte;
    return true;
}

}  // namespace pc
