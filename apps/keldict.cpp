// keldict: the pop-up dictionary on the emulated PC, whose screen and keyboard are this
// terminal.
#include "dictapp/keldict_main.h"
#include "host/dos_program.h"

int main(int argc, char** argv) { host::run_dos_program("keldict", kel::keldict_main, argc, argv); }
