// kelbuild: the dictionary builder on the emulated PC, whose DOS end-program ends
// this process.
#include "builder/builder_main.h"
#include "host/dos_program.h"

namespace {

// An answer left empty between commas differs from one left off the end: "kelbuild kelsmall,
// letter.txt, mine," ends in a comma, so its fourth answer is empty and the word list is skipped,
// not asked for.
const char USAGE[] =
    "Usage: kelbuild [dictionaries, text files, new dictionary, new word list]\n"
    "Collects the words of dictionary files (.DCT) and text files, sorts them in\n"
    "dictionary order, removes duplicates and writes a new dictionary and/or a word\n"
    "list.  The four answers are comma-separated; any not given is asked at the console.\n"
    "Names may hold the wildcards * and ?; an empty answer skips that part.\n"
    "Exit status: 0 written, 1 nothing written, 2 written without an input named.\n"
    "\n"
    "Examples:\n"
    "  kelbuild a b, notes*.txt, new, new    A.DCT and B.DCT, NOTES*.TXT: NEW.DCT, NEW.TXT\n"
    "  kelbuild kelsmall, letter.txt, mine,  KELSMALL.DCT with LETTER.TXT: MINE.DCT\n"
    "  kelbuild , /usr/share/dict/words, w,  a Linux path without an extension: W.DCT\n"
    "  kelbuild                              ask every question\n"
    "\n"
    "  -h, --help, /?   this text;  --version  the version\n";

}  // namespace

int main(int argc, char** argv) {
    // The braces fill the program description by position, so the values must keep the order of
    // its fields. Statuses 1 and 2 have to come from the DOS end-program call, since running off
    // the end of main gives 0.
    host::run_dos_program({"kelbuild", kel::BUILDER_VERSION, USAGE, nullptr, false, nullptr, true}, kel::builder_main, argc,
                          argv);
}
