// keldict: the pop-up dictionary on the emulated PC, whose screen and keyboard are this
// terminal.
#include "dictapp/keldict_main.h"
#include "host/dos_program.h"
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

}  // namespace

int main(int argc, char** argv) {
    host::run_dos_program({"keldict", kel::PROGRAM_VERSION, USAGE, "keldict", true, "TEST", false, &OPTIONS, true},
                          kel::keldict_main, argc, argv);
}
