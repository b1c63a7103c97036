// keldict: the pop-up dictionary on the emulated PC, whose screen and keyboard are this
// terminal.
#include <algorithm>
#include <vector>

#include "dictapp/keldict_main.h"
#include "host/dos_program.h"
#include "host/session/resident_card.h"
#include "pc/machine.h"
#include "platform/pc_services.h"
#include "platform/platform.h"
#include "resident/installation.h"

namespace {

const char USAGE[] =
    "Usage: keldict [option...] [-- command [argument...]]\n"
    "Loads the dictionary and stays resident: your shell, or the command given, runs\n"
    "underneath, and Alt-P in any program there opens the dictionary window.\n"
    "\n"
    "Options (any case, any order):\n"
    "  TEST             run in the foreground: Alt-P opens the window, nothing underneath\n"
    "  /D name          load NAME.DCT instead of KELSMALL.DCT\n"
    "  BIOS, NOBIOS     draw through the BIOS, or straight into video memory\n"
    "  AUTO, MONO, COLOR  how the display is treated\n"
    "  RETRACE          wait for the display retrace\n"
    "  GRAPHICS         open the window over graphics modes too\n"
    "  /M seg, /C seg   the monochrome and colour text memory (hexadecimal)\n"
    "  UPPER, LOWER     the list's case\n"
    "  NOXMS            keep the words in conventional memory, not in extended memory\n"
    "  -h, --help, /?   this text;  --version  the version\n"
    "\n"
    "Keys in the window:\n"
    "  letters - '      type a spelling         Return   look it up\n"
    "  F2               the nearest correct spelling instead of the alphabetical neighbour\n"
    "  F3               take the word before the program's cursor and look it up as F2\n"
    "  Alt-R            after F3: type the word in place of the one taken\n"
    "  Up Down PgUp PgDn Home End   move through the list\n"
    "  Ctrl-U Ctrl-L    upper or lower case     Alt-E    type the word into the program\n"
    "  F1               help                    Alt-S    move the window, change colours\n"
    "  ESC              close the window\n";

// The words keldict reads as options, so that options run together as DOS allows
// (KEEP/MB000) are not taken for a host path.
const char* const KEYWORDS[] = {"TEST",     "KEEP",  "BIOS",  "NOBIOS", "AUTO",  "MONO", "COLOR",
                                "RETRACE", "GRAPHICS", "UPPER", "LOWER", "NOXMS", nullptr};
const host::option_words OPTIONS = {KEYWORDS, "D", "MC"};

// The kernels resident in this process, with those it runs under itself, asked
// through the installation query: a chain of kernels answers with the top one's
// identifier when asked for one none of them has.
std::vector<uint16_t> resident_kernels(pc::machine& m) {
    std::vector<uint16_t> ids = m.settings().resident_kernel_ids;
    kel::regs r;
    r.set_ah(kel::KEYBOARD_INSTALLED_QUERY);
    r.cx = 0;
    kel::int86(kel::KEYBOARD_SERVICE, r);
    bool answered = r.ax != uint16_t(kel::KEYBOARD_INSTALLED_QUERY << 8);
    if (answered && std::find(ids.begin(), ids.end(), r.ax) == ids.end()) ids.push_back(r.ax);
    return ids;
}

const host::resident_card RESIDENT = {kel::PRODUCT_NAME, resident_kernels};

}  // namespace

int main(int argc, char** argv) {
    host::run_dos_program(
        {"keldict", kel::PROGRAM_VERSION, USAGE, "keldict", true, "TEST", false, &OPTIONS, true, &RESIDENT},
        kel::keldict_main, argc, argv);
}
