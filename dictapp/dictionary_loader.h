// Loading the dictionary file named by /D (default KELSMALL.DCT) into its word area,
// with the progress lines on the console; any fault ends the program with its
// message.
#pragma once

#include <stdint.h>

#include "dictapp/dict_state.h"
#include "kernel/command_words.h"
#include "platform/platform.h"
#include "resident/kernel_state.h"

namespace kel {

const int16_t STORED_WORD_BUFFER = 20;  // 19 characters and a NUL

void load_dictionary(dictionary& d, const command_words& words);
// The same during the kernel's installation, with its command words: a word area
// that cannot be had is refused through refuse_for_memory, so that a second copy
// short of memory says it is already installed.
void load_dictionary(dictionary& d, kernel_state& k);

// One stored word, at most 19 characters kept (the rest of a longer one dropped); -1
// when the file ended before a NUL, else 1.
int16_t read_stored_word(dos_stream* file, char buffer[STORED_WORD_BUFFER]);
// A header field as a decimal number (0 at the end of the file or without digits).
int32_t read_header_number(dos_stream* file);
// The value in decimal on the console.
void print_number(int32_t value);

}  // namespace kel
