// Code page 437 glyphs for a terminal whose character set is not UTF-8.
#include "host/terminal/narrow_glyphs.h"

namespace host {

namespace {

// By code page 437 byte: double lines become the single ones, accented letters their
// base letter, other symbols a look-alike.
const narrow_glyph NARROW[256] = {
    {line_drawing::none, ' '}, {line_drawing::none, 'o'}, {line_drawing::none, 'o'}, {line_drawing::none, '*'},  // 00h
    {line_drawing::diamond, '*'}, {line_drawing::none, '*'}, {line_drawing::none, '*'}, {line_drawing::bullet, '.'},  // 04h
    {line_drawing::bullet, '.'}, {line_drawing::none, 'o'}, {line_drawing::none, 'o'}, {line_drawing::none, '*'},  // 08h
    {line_drawing::none, '*'}, {line_drawing::none, '*'}, {line_drawing::none, '*'}, {line_drawing::none, '*'},  // 0Ch
    {line_drawing::rarrow, '>'}, {line_drawing::larrow, '<'}, {line_drawing::none, '|'}, {line_drawing::none, '!'},  // 10h
    {line_drawing::none, 'P'}, {line_drawing::none, 'S'}, {line_drawing::none, '_'}, {line_drawing::none, '|'},  // 14h
    {line_drawing::uarrow, '^'}, {line_drawing::darrow, 'v'}, {line_drawing::rarrow, '>'}, {line_drawing::larrow, '<'},  // 18h
    {line_drawing::none, 'L'}, {line_drawing::none, '-'}, {line_drawing::uarrow, '^'}, {line_drawing::darrow, 'v'},  // 1Ch
    {line_drawing::none, ' '}, {line_drawing::none, '!'}, {line_drawing::none, '"'}, {line_drawing::none, '#'},  // 20h
    {line_drawing::none, '$'}, {line_drawing::none, '%'}, {line_drawing::none, '&'}, {line_drawing::none, '\''},  // 24h
    {line_drawing::none, '('}, {line_drawing::none, ')'}, {line_drawing::none, '*'}, {line_drawing::none, '+'},  // 28h
    {line_drawing::none, ','}, {line_drawing::none, '-'}, {line_drawing::none, '.'}, {line_drawing::none, '/'},  // 2Ch
    {line_drawing::none, '0'}, {line_drawing::none, '1'}, {line_drawing::none, '2'}, {line_drawing::none, '3'},  // 30h
    {line_drawing::none, '4'}, {line_drawing::none, '5'}, {line_drawing::none, '6'}, {line_drawing::none, '7'},  // 34h
    {line_drawing::none, '8'}, {line_drawing::none, '9'}, {line_drawing::none, ':'}, {line_drawing::none, ';'},  // 38h
    {line_drawing::none, '<'}, {line_drawing::none, '='}, {line_drawing::none, '>'}, {line_drawing::none, '?'},  // 3Ch
    {line_drawing::none, '@'}, {line_drawing::none, 'A'}, {line_drawing::none, 'B'}, {line_drawing::none, 'C'},  // 40h
    {line_drawing::none, 'D'}, {line_drawing::none, 'E'}, {line_drawing::none, 'F'}, {line_drawing::none, 'G'},  // 44h
    {line_drawing::none, 'H'}, {line_drawing::none, 'I'}, {line_drawing::none, 'J'}, {line_drawing::none, 'K'},  // 48h
    {line_drawing::none, 'L'}, {line_drawing::none, 'M'}, {line_drawing::none, 'N'}, {line_drawing::none, 'O'},  // 4Ch
    {line_drawing::none, 'P'}, {line_drawing::none, 'Q'}, {line_drawing::none, 'R'}, {line_drawing::none, 'S'},  // 50h
    {line_drawing::none, 'T'}, {line_drawing::none, 'U'}, {line_drawing::none, 'V'}, {line_drawing::none, 'W'},  // 54h
    {line_drawing::none, 'X'}, {line_drawing::none, 'Y'}, {line_drawing::none, 'Z'}, {line_drawing::none, '['},  // 58h
    {line_drawing::none, '\\'}, {line_drawing::none, ']'}, {line_drawing::none, '^'}, {line_drawing::none, '_'},  // 5Ch
    {line_drawing::none, '`'}, {line_drawing::none, 'a'}, {line_drawing::none, 'b'}, {line_drawing::none, 'c'},  // 60h
    {line_drawing::none, 'd'}, {line_drawing::none, 'e'}, {line_drawing::none, 'f'}, {line_drawing::none, 'g'},  // 64h
    {line_drawing::none, 'h'}, {line_drawing::none, 'i'}, {line_drawing::none, 'j'}, {line_drawing::none, 'k'},  // 68h
    {line_drawing::none, 'l'}, {line_drawing::none, 'm'}, {line_drawing::none, 'n'}, {line_drawing::none, 'o'},  // 6Ch
    {line_drawing::none, 'p'}, {line_drawing::none, 'q'}, {line_drawing::none, 'r'}, {line_drawing::none, 's'},  // 70h
    {line_drawing::none, 't'}, {line_drawing::none, 'u'}, {line_drawing::none, 'v'}, {line_drawing::none, 'w'},  // 74h
    {line_drawing::none, 'x'}, {line_drawing::none, 'y'}, {line_drawing::none, 'z'}, {line_drawing::none, '{'},  // 78h
    {line_drawing::none, '|'}, {line_drawing::none, '}'}, {line_drawing::none, '~'}, {line_drawing::none, '^'},  // 7Ch
    {line_drawing::none, 'C'}, {line_drawing::none, 'u'}, {line_drawing::none, 'e'}, {line_drawing::none, 'a'},  // 80h
    {line_drawing::none, 'a'}, {line_drawing::none, 'a'}, {line_drawing::none, 'a'}, {line_drawing::none, 'c'},  // 84h
    {line_drawing::none, 'e'}, {line_drawing::none, 'e'}, {line_drawing::none, 'e'}, {line_drawing::none, 'i'},  // 88h
    {line_drawing::none, 'i'}, {line_drawing::none, 'i'}, {line_drawing::none, 'A'}, {line_drawing::none, 'A'},  // 8Ch
    {line_drawing::none, 'E'}, {line_drawing::none, 'a'}, {line_drawing::none, 'A'}, {line_drawing::none, 'o'},  // 90h
    {line_drawing::none, 'o'}, {line_drawing::none, 'o'}, {line_drawing::none, 'u'}, {line_drawing::none, 'u'},  // 94h
    {line_drawing::none, 'y'}, {line_drawing::none, 'O'}, {line_drawing::none, 'U'}, {line_drawing::none, 'c'},  // 98h
    {line_drawing::sterling, 'L'}, {line_drawing::none, 'Y'}, {line_drawing::none, 'P'}, {line_drawing::none, 'f'},  // 9Ch
    {line_drawing::none, 'a'}, {line_drawing::none, 'i'}, {line_drawing::none, 'o'}, {line_drawing::none, 'u'},  // A0h
    {line_drawing::none, 'n'}, {line_drawing::none, 'N'}, {line_drawing::none, 'a'}, {line_drawing::none, 'o'},  // A4h
    {line_drawing::none, '?'}, {line_drawing::none, '-'}, {line_drawing::none, '-'}, {line_drawing::none, '/'},  // A8h
    {line_drawing::none, '/'}, {line_drawing::none, '!'}, {line_drawing::none, '<'}, {line_drawing::none, '>'},  // ACh
    {line_drawing::ckboard, '#'}, {line_drawing::ckboard, '#'}, {line_drawing::ckboard, '#'}, {line_drawing::vline, '|'},  // B0h
    {line_drawing::rtee, '+'}, {line_drawing::rtee, '+'}, {line_drawing::rtee, '+'}, {line_drawing::urcorner, '+'},  // B4h
    {line_drawing::urcorner, '+'}, {line_drawing::rtee, '+'}, {line_drawing::vline, '|'}, {line_drawing::urcorner, '+'},  // B8h
    {line_drawing::lrcorner, '+'}, {line_drawing::lrcorner, '+'}, {line_drawing::lrcorner, '+'}, {line_drawing::urcorner, '+'},  // BCh
    {line_drawing::llcorner, '+'}, {line_drawing::btee, '+'}, {line_drawing::ttee, '+'}, {line_drawing::ltee, '+'},  // C0h
    {line_drawing::hline, '-'}, {line_drawing::plus, '+'}, {line_drawing::ltee, '+'}, {line_drawing::ltee, '+'},  // C4h
    {line_drawing::llcorner, '+'}, {line_drawing::ulcorner, '+'}, {line_drawing::btee, '+'}, {line_drawing::ttee, '+'},  // C8h
    {line_drawing::ltee, '+'}, {line_drawing::hline, '-'}, {line_drawing::plus, '+'}, {line_drawing::btee, '+'},  // CCh
    {line_drawing::btee, '+'}, {line_drawing::ttee, '+'}, {line_drawing::ttee, '+'}, {line_drawing::llcorner, '+'},  // D0h
    {line_drawing::llcorner, '+'}, {line_drawing::ulcorner, '+'}, {line_drawing::ulcorner, '+'}, {line_drawing::plus, '+'},  // D4h
    {line_drawing::plus, '+'}, {line_drawing::lrcorner, '+'}, {line_drawing::ulcorner, '+'}, {line_drawing::block, '#'},  // D8h
    {line_drawing::block, '#'}, {line_drawing::block, '#'}, {line_drawing::block, '#'}, {line_drawing::block, '#'},  // DCh
    {line_drawing::none, 'a'}, {line_drawing::none, 'B'}, {line_drawing::none, 'G'}, {line_drawing::pi, 'p'},  // E0h
    {line_drawing::none, 'S'}, {line_drawing::none, 's'}, {line_drawing::none, 'u'}, {line_drawing::none, 't'},  // E4h
    {line_drawing::none, 'F'}, {line_drawing::none, 'O'}, {line_drawing::none, 'O'}, {line_drawing::none, 'd'},  // E8h
    {line_drawing::none, '8'}, {line_drawing::none, 'f'}, {line_drawing::none, 'e'}, {line_drawing::none, 'n'},  // ECh
    {line_drawing::none, '='}, {line_drawing::plminus, '+'}, {line_drawing::gequal, '>'}, {line_drawing::lequal, '<'},  // F0h
    {line_drawing::none, '('}, {line_drawing::none, ')'}, {line_drawing::none, '/'}, {line_drawing::none, '~'},  // F4h
    {line_drawing::degree, 'o'}, {line_drawing::bullet, '.'}, {line_drawing::bullet, '.'}, {line_drawing::none, 'v'},  // F8h
    {line_drawing::none, 'n'}, {line_drawing::none, '2'}, {line_drawing::block, '#'}, {line_drawing::none, ' '},  // FCh
};

}  // namespace

narrow_glyph narrow_glyph_of(uint8_t cp437) { return NARROW[cp437]; }

}  // namespace host
