// DOS file services state: the transfer area, the directory searches in progress and
// the open streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pc {

// One entry a directory search reports, as it goes into the search record.
struct found_entry {
    std::string name;
    uint8_t attribute = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t size = 0;
};

// A search between find first and its last find next.  The record it runs in holds
// its id, so a program may switch transfer areas between the calls.
struct directory_search {
    uint32_t id = 0;
    std::vector<found_entry> entries;  // every match, taken at find first
    size_t next = 0;
};

// Searches a program may leave unfinished before the oldest is forgotten.
const size_t OPEN_SEARCHES_MAX = 64;

struct dos_files {
    dos_files() = default;
    ~dos_files();  // flushes and closes every stream
    dos_files(const dos_files&) = delete;
    dos_files& operator=(const dos_files&) = delete;

    // The transfer area set by the program; null = the default one below.
    uint8_t* transfer_area = nullptr;
    uint8_t default_transfer_area[kel::DTA_SIZE] = {};

    std::vector<directory_search> searches;
    uint32_t next_search_id = 1;

    std::vector<kel::dos_stream*> open_streams;  // file streams, owned
    kel::dos_stream* console[3] = {};            // std_in, std_out, std_err, owned
};

}  // namespace pc
