// The transfer area and directory search on real DOS: INT 21h 1Ah, 4Eh and 4Fh.
// Until the program names one, the transfer area is DOS's own at PSP:80h.
#include "dos/segment_layout.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace kel {

namespace {

const uint8_t DOS_SET_TRANSFER_AREA = 0x1A;
const uint8_t DOS_FIND_FIRST = 0x4E;
const uint8_t DOS_FIND_NEXT = 0x4F;
const uintptr_t PSP_TRANSFER_AREA = 0x80;

uint8_t* transfer_area = reinterpret_cast<uint8_t*>(PSP_TRANSFER_AREA);

}  // namespace

uint8_t* get_transfer_area() { return transfer_area; }

void set_transfer_area(uint8_t* dta) {
    regs r;
    r.set_ah(DOS_SET_TRANSFER_AREA);
    r.dx = dos::near_offset(dta);
    r.ds = dos::code_segment();
    int86(DOS_SERVICE, r);
    transfer_area = dta;
}

bool find_first(const char* pattern, uint16_t attribute) {
    regs r;
    r.set_ah(DOS_FIND_FIRST);
    r.cx = attribute;
    r.dx = dos::near_offset(pattern);
    r.ds = dos::code_segment();
    int86(DOS_SERVICE, r);
    return !r.carry;
}

bool find_next() {
    regs r;
    r.set_ah(DOS_FIND_NEXT);
    int86(DOS_SERVICE, r);
    return !r.carry;
}

}  // namespace kel
