// The transfer area and the directory search.
#include "pc/dos_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "pc/dos_names.h"
#include "pc/machine_state.h"
#include "platform/ascii.h"
#include "platform/little_endian.h"
#include "platform/platform.h"

namespace pc {

namespace {

const uint32_t TEMPLATE_BASE = 8;
const uint32_t TEMPLATE_EXT = 3;
const uint8_t CURRENT_DRIVE = 3;  // C:, the one drive

dos_files& files() { return current().st().files; }

struct field {
    const char* text;
    size_t length;
};

// Base and extension at the last dot.
void split_name(const char* name, field& base, field& ext) {
    const char* dot = std::strrchr(name, '.');
    size_t length = std::strlen(name);
    if (!dot) {
        base = {name, length};
        ext = {name + length, 0};
        return;
    }
    base = {name, size_t(dot - name)};
    ext = {dot + 1, length - size_t(dot - name) - 1};
}

bool field_match(field pattern, field name) {
    size_t at = 0;
    for (size_t i = 0; i < pattern.length; ++i) {
        char p = pattern.text[i];
        if (p == '*') return true;
        if (p == '?') {
            if (at < name.length) ++at;  // past the end of the field it matches nothing
            continue;
        }
        if (at >= name.length || kel::ascii_upper(name.text[at]) != kel::ascii_upper(p)) return false;
        ++at;
    }
    return at == name.length;
}

// One field of the 8.3 template: '*' fills the rest with '?', short fields are padded
// with spaces, long ones cut.
void put_template_field(uint8_t* at, field f, uint32_t width) {
    uint32_t i = 0;
    for (size_t k = 0; k < f.length && i < width; ++k) {
        if (f.text[k] == '*') {
            while (i < width) at[i++] = '?';
            break;
        }
        at[i++] = uint8_t(kel::ascii_upper(f.text[k]));
    }
    while (i < width) at[i++] = ' ';
}

// The reserved part of the record: drive, template, attribute and the search id.
void put_search_header(uint8_t* dta, const char* file_part, uint16_t attribute, uint32_t id) {
    field base, ext;
    split_name(file_part, base, ext);
    dta[DTA_DRIVE] = CURRENT_DRIVE;
    put_template_field(dta + DTA_TEMPLATE, base, TEMPLATE_BASE);
    put_template_field(dta + DTA_TEMPLATE + TEMPLATE_BASE, ext, TEMPLATE_EXT);
    dta[DTA_SEARCH_ATTR] = uint8_t(attribute);
    kel::put_le32(dta + DTA_SEARCH_ID, id);
    kel::put_le32(dta + DTA_SEARCH_CHECK, ~id);
}

uint32_t search_id_of(const uint8_t* dta) {
    uint32_t id = kel::get_le32(dta + DTA_SEARCH_ID);
    return kel::get_le32(dta + DTA_SEARCH_CHECK) == ~id ? id : 0;
}

// DOS time and date of a host time; the DOS calendar runs from 1980 to 2107.
void dos_time_date(time_t t, uint16_t& time_word, uint16_t& date_word) {
    struct tm local;
    if (!localtime_r(&t, &local) || local.tm_year < 80) {
        time_word = 0;
        date_word = uint16_t((1 << 5) | 1);  // 1 January 1980
        return;
    }
    int year = std::min(local.tm_year - 80, 127);
    time_word = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    date_word = uint16_t(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

// The entry as a search reports it; false when the attribute leaves it out.
bool make_entry(const std::string& directory, const char* name, uint16_t attribute, found_entry& entry) {
    struct stat st;
    if (stat(join_host(directory, name).c_str(), &st) != 0) return false;  // a dangling link
    uint8_t attr = 0;
    if (S_ISDIR(st.st_mode))
        attr = DOS_ATTR_DIRECTORY;
    else if (S_ISREG(st.st_mode))
        attr = DOS_ATTR_ARCHIVE;
    else
        return false;
    if (!(st.st_mode & S_IWUSR)) attr |= DOS_ATTR_READ_ONLY;
    if (name[0] == '.') attr |= DOS_ATTR_HIDDEN;
    if ((attr & DOS_ATTR_DIRECTORY) && !(attribute & DOS_ATTR_DIRECTORY)) return false;
    if ((attr & DOS_ATTR_HIDDEN) && !(attribute & DOS_ATTR_HIDDEN)) return false;
    entry.name = name;
    entry.attribute = attr;
    dos_time_date(st.st_mtime, entry.time, entry.date);
    entry.size = st.st_size > off_t(0xFFFFFFFF) ? 0xFFFFFFFFu : uint32_t(st.st_size);
    return true;
}

// Every match of the file part in a host directory, in byte order of the names (the
// order of a host directory listing means nothing).
std::vector<found_entry> matching_entries(const std::string& directory, const char* file_part, uint16_t attribute) {
    std::vector<found_entry> found;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return found;
    while (dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (std::strlen(name) > kel::DTA_NAME_MAX || !wildcard_match(file_part, name)) continue;
        found_entry entry;
        if (make_entry(directory, name, attribute, entry)) found.push_back(entry);
    }
    closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const found_entry& a, const found_entry& b) { return a.name < b.name; });
    return found;
}

void put_entry(uint8_t* dta, const found_entry& e) {
    dta[DTA_ATTRIBUTE] = e.attribute;
    kel::put_le16(dta + DTA_TIME, e.time);
    kel::put_le16(dta + DTA_DATE, e.date);
    kel::put_le32(dta + DTA_FILE_SIZE, e.size);
    std::memset(dta + kel::DTA_NAME_OFFSET, 0, kel::DTA_SIZE - kel::DTA_NAME_OFFSET);
    std::memcpy(dta + kel::DTA_NAME_OFFSET, e.name.data(), e.name.size());
}

std::vector<directory_search>::iterator search_with_id(dos_files& f, uint32_t id) {
    return std::find_if(f.searches.begin(), f.searches.end(),
                        [id](const directory_search& s) { return id != 0 && s.id == id; });
}

// Reports the next entry of the search into the record, or ends the search.
bool report_next(dos_files& f, std::vector<directory_search>::iterator search, uint8_t* dta) {
    if (search->next >= search->entries.size()) {
        f.searches.erase(search);
        return false;
    }
    put_entry(dta, search->entries[search->next++]);
    return true;
}

}  // namespace

bool wildcard_match(const char* pattern, const char* name) {
    field pattern_base, pattern_ext, name_base, name_ext;
    split_name(pattern, pattern_base, pattern_ext);
    split_name(name, name_base, name_ext);
    return field_match(pattern_base, name_base) && field_match(pattern_ext, name_ext);
}

}  // namespace pc

namespace kel {

uint8_t* get_transfer_area() {
    pc::dos_files& f = pc::files();
    return f.transfer_area ? f.transfer_area : f.default_transfer_area;
}

void set_transfer_area(uint8_t* dta) { pc::files().transfer_area = dta; }

bool find_first(const char* pattern, uint16_t attribute) {
    pc::dos_files& f = pc::files();
    uint8_t* dta = get_transfer_area();
    // A new search in a record ends the one it held.
    auto old = pc::search_with_id(f, pc::search_id_of(dta));
    if (old != f.searches.end()) f.searches.erase(old);

    size_t dir_length = pc::directory_part_length(pattern);
    const char* file_part = pattern + dir_length;
    std::vector<pc::found_entry> entries =
        pc::matching_entries(pc::host_directory(pattern, dir_length, pc::current().settings().drive_folders), file_part, attribute);
    if (entries.empty()) {
        pc::put_search_header(dta, file_part, attribute, 0);
        return false;
    }
    if (f.searches.size() >= pc::OPEN_SEARCHES_MAX) f.searches.erase(f.searches.begin());
    pc::directory_search search;
    search.id = f.next_search_id++;
    if (f.next_search_id == 0) f.next_search_id = 1;  // 0 names no search
    search.entries = std::move(entries);
    f.searches.push_back(std::move(search));
    pc::put_search_header(dta, file_part, attribute, f.searches.back().id);
    return pc::report_next(f, f.searches.end() - 1, dta);
}

bool find_next() {
    pc::dos_files& f = pc::files();
    uint8_t* dta = get_transfer_area();
    auto search = pc::search_with_id(f, pc::search_id_of(dta));
    if (search == f.searches.end()) return false;
    return pc::report_next(f, search, dta);
}

}  // namespace kel
