// The platform interface: the only door from the programs to the machine.
//
// Everything the two programs take from DOS, the BIOS and the display hardware is
// declared here.  Register-level services (INT 10h, 12h, 16h and the register-only
// INT 21h functions) go through int86 and the interrupt vector table; services that
// pass buffers or names (file and console streams, the transfer area and directory
// search, memory blocks) are typed calls, because program data lives outside the
// emulated 1 MiB address space.
//
// The header is freestanding: fixed-width integers only, no standard library types.
// Implemented by pc/, the emulated PC, and by dos/, real DOS, for KELDICT.COM.
#pragma once

#include <stdint.h>

namespace kel {

// ---------------------------------------------------------------- registers

// The 8086 register record with byte access to AX..DX, as int86 passes it.
struct regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    bool carry = false;
    bool zero = false;

    uint8_t al() const { return uint8_t(ax); }
    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t bl() const { return uint8_t(bx); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t cl() const { return uint8_t(cx); }
    uint8_t ch() const { return uint8_t(cx >> 8); }
    uint8_t dl() const { return uint8_t(dx); }
    uint8_t dh() const { return uint8_t(dx >> 8); }
    void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
};

// A real-mode far address.
struct far_addr {
    uint16_t seg = 0;
    uint16_t off = 0;
};
inline bool operator==(far_addr a, far_addr b) { return a.seg == b.seg && a.off == b.off; }
inline uint32_t linear(far_addr a) { return uint32_t(a.seg) * 16u + a.off; }

// ---------------------------------------------------------------- interrupts

// Calls the routine whose far address stands in the vector table entry, as INT n does.
void int86(uint8_t vector, regs& r);

// Calls the routine at a far address as an interrupt handler (pushf; call far): how a
// hooked handler chains to the previous one it saved.
void call_far(far_addr routine, regs& r);

// A host routine that can stand in the vector table.  `context` is the pointer given
// at registration (the owner object of the program that hooked the vector).
typedef void (*interrupt_routine)(regs& r, void* context);

// Gives a host routine a far address in the ROM area, so that it can be set as a
// vector with INT 21h 25h and called through int86 / call_far.
far_addr register_routine(interrupt_routine routine, void* context);

// The segment registers and stack pointer of the running program, as a resident
// program records them before it stays (its handlers later switch back to them).
struct program_segments {
    uint16_t ds = 0, es = 0, ss = 0, sp = 0;
};
program_segments current_program_segments();

// Runs `routine(context)` on the program's own data and stack (`program`), as a
// resident handler must when it is entered on an interrupted program's stack; the
// caller's stack and data are back when it returns.
void call_on_program_stack(const program_segments& program, void (*routine)(void*), void* context);

// ---------------------------------------------------------------- memory and ports

// Bytes and words of the 1 MiB address space (video memory, BIOS data, ROM text).
uint8_t peek_byte(uint16_t seg, uint16_t off);
void poke_byte(uint16_t seg, uint16_t off, uint8_t value);
uint16_t peek_word(uint16_t seg, uint16_t off);
void poke_word(uint16_t seg, uint16_t off, uint16_t value);

uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);

// ---------------------------------------------------------------- host notifications

// Row 24 is in use by a pop-up's bottom line, or free again.  A PC has nothing to
// tell (a DOS build does nothing here); a host whose terminal is one row short shows
// row 24 in place of row 23 while it is in use.
void bottom_row_in_use(bool in_use);

// The text before the interrupted program's cursor, as a host that shows the program
// a screen of its own sees it (a terminal's, of any size, of which the PC's 80 x 25
// text screen is only a view): the characters of the cursor's line up to the cursor,
// in code page 437, the last `room` of them into `text`, the one just before the
// cursor last.  Returns how many, or NO_HOST_SCREEN when the program's screen is the
// PC's own (a PC, DOS, a host that shows the PC's screen), which is then the one to read.
const int16_t NO_HOST_SCREEN = -1;
int16_t host_text_before_cursor(uint8_t* text, int16_t room);

// ---------------------------------------------------------------- memory blocks
//
// Memory obtained by the program, counted in paragraphs against the program's own
// block (so the keep-process size and the resize check are real).  Each returns null
// when the memory cannot be had.

// A block aligned for any record, as DOS hands out paragraphs.
void* mem_alloc(uint32_t bytes);
// Exactly `bytes` bytes, packed one after the other with no alignment or header:
// for the many small text copies a program keeps.  The PACKED_READ_SLACK bytes after
// any packed block may be read (never written): they belong to a later block or are
// spare bytes kept after the last one, so a scan may load a text's bytes eight at a
// time up to its NUL without leaving memory the program holds.
char* mem_alloc_bytes(uint32_t bytes);
const uint32_t PACKED_READ_SLACK = 8;
// Gives a block from mem_alloc back (the only block a program ever gives back is an
// array it has outgrown).
void mem_release(void* block);

// Memory that a 16-bit program reaches through segments of its own, and which may
// exceed 64 KB: a handle that only the platform can look into, and byte access by
// 32-bit position (within the size it was obtained with).
struct huge_memory;  // the platform's own
struct huge_block {
    huge_memory* memory = nullptr;
};
huge_block mem_alloc_huge(uint32_t bytes);  // memory null on failure
// The same in extended memory, where an XMS driver answers and has room: the block
// then costs the program's own memory nothing, and its bytes are reached through a
// window the platform moves behind the same accessors.  Memory null when there is
// no driver or not room enough.  Extended memory is given back when the program
// ends, and kept with the program when it stays resident, as its own memory is.
huge_block mem_alloc_extended(uint32_t bytes);
inline bool huge_valid(huge_block b) { return b.memory != nullptr; }
uint8_t huge_get(huge_block b, uint32_t pos);
void huge_put(huge_block b, uint32_t pos, uint8_t v);
// The eight bytes from `pos` on (all within the block), the byte at `pos` lowest:
// the same bytes as eight huge_get calls, for scans that test them together.
uint64_t huge_get8(huge_block b, uint32_t pos);
// The n bytes from `bytes` into the block from `pos` on, as n huge_put calls would
// put them: how a block is filled, a stretch at a time.
void huge_write(huge_block b, uint32_t pos, const void* bytes, uint32_t n);

// The program's PSP segment and the size of its memory block in paragraphs.
uint16_t psp_segment();
uint16_t program_paragraphs();

// ---------------------------------------------------------------- streams
//
// DOS file and console streams.  Names are DOS names: '\' or '/' separate, a drive
// letter may lead, case does not matter.  Text mode writes "\n" as CR LF and reads
// CR LF as "\n"; binary mode passes bytes unchanged (platform/dos_text.h, where the
// rules are, with stream_read_line, which reads a line the same on every platform).

struct dos_stream;

enum stream_mode : uint8_t {
    read_binary,
    read_text,
    write_binary,  // created or emptied
    write_text,    // created or emptied
};

dos_stream* stream_open(const char* name, stream_mode mode);  // null on failure
int stream_getc(dos_stream* s);                               // 0..255, or -1 at end
bool stream_putc(dos_stream* s, uint8_t c);                   // false on failure
bool stream_puts(dos_stream* s, const char* text);            // false on failure
bool stream_write(dos_stream* s, const char* bytes, uint32_t n);
// Up to n bytes of a binary stream into `to`: the bytes n stream_getc calls would
// give, fewer only at the end of the file.  Returns how many (0 at the end).
uint32_t stream_read(dos_stream* s, void* to, uint32_t n);
bool stream_flush(dos_stream* s);
bool stream_close(dos_stream* s);  // false when buffered data could not be written

// The console: standard input, output and error of the program.
dos_stream* std_in();
dos_stream* std_out();
dos_stream* std_err();

// File-system changes used to replace an output file only once it is complete.
bool file_rename(const char* from, const char* to);  // replaces `to`
bool file_remove(const char* name);

// ---------------------------------------------------------------- directory search
//
// The transfer area is a 128-byte record owned by the program (INT 21h 1Ah / 2Fh).
// Find first / find next (INT 21h 4Eh / 4Fh) fill it; the bare file name stands at
// offset 30, NUL-terminated (host names longer than 8.3 are returned whole, up to
// DTA_NAME_MAX characters; longer ones are never reported).

const uint32_t DTA_SIZE = 128;
const uint32_t DTA_NAME_OFFSET = 30;
const uint32_t DTA_NAME_MAX = DTA_SIZE - DTA_NAME_OFFSET - 1;

uint8_t* get_transfer_area();
void set_transfer_area(uint8_t* dta);
bool find_first(const char* pattern, uint16_t attribute);  // true = a match (carry clear)
bool find_next();                                         // true = a further match

}  // namespace kel

// The huge-block byte access is the hottest call of the resident program, and a
// stream's byte read that of the builder, so a platform that keeps both in the
// program's own address space defines them inline (platform/inline_access.h); the
// build says whether the platform in use is one.  Without it, they are ordinary calls.
#ifdef KEL_INLINE_ACCESS
#include "platform/inline_access.h"
#endif

#include "platform/dos_text.h"
