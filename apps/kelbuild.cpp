// kelbuild: the dictionary builder on the emulated PC, whose DOS end-program ends
// this process.
#include "builder/builder_main.h"
#include "host/dos_program.h"

int main(int argc, char** argv) { host::run_dos_program("kelbuild", kel::builder_main, argc, argv); }
