// The transfer area and directory search (find first / find next) over host
// directories, with the DOS wildcard rules.
//
// Rules: a pattern's file part and each host name are split into base and extension
// at their last dot (no dot: no extension; a trailing dot in the pattern asks for no
// extension).  Field by field, '*' matches the rest of its field, '?' one character
// or nothing at the end of the field, any other character itself without regard to
// case.  Host names that do not fit 8.3 are matched by the same rules and returned
// whole.  Names beginning with a dot count as hidden, so an attribute without the
// hidden bit passes them over, as it does directories without the directory bit;
// "." and ".." are never reported.  Symbolic links are followed; what is neither an
// ordinary file nor a directory is never reported.
#pragma once

#include <cstdint>

namespace pc {

const uint8_t DOS_ATTR_READ_ONLY = 0x01;
const uint8_t DOS_ATTR_HIDDEN = 0x02;
const uint8_t DOS_ATTR_SYSTEM = 0x04;
const uint8_t DOS_ATTR_DIRECTORY = 0x10;
const uint8_t DOS_ATTR_ARCHIVE = 0x20;

// Where find first / find next put their results in the search record.
const uint32_t DTA_DRIVE = 0;
const uint32_t DTA_TEMPLATE = 1;     // 11 bytes: the pattern as an 8.3 template
const uint32_t DTA_SEARCH_ATTR = 12;
const uint32_t DTA_SEARCH_ID = 13;   // 32-bit id of the search in progress
const uint32_t DTA_SEARCH_CHECK = 17;  // its complement, so stray bytes name no search
const uint32_t DTA_ATTRIBUTE = 21;
const uint32_t DTA_TIME = 22;
const uint32_t DTA_DATE = 24;
const uint32_t DTA_FILE_SIZE = 26;

// True when a bare host name matches the file part of a pattern.
bool wildcard_match(const char* pattern, const char* name);

}  // namespace pc
