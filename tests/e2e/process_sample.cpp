#include "tests/e2e/process_sample.h"

#include <cstdio>

namespace e2e {

namespace {

std::string read_small_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return "";
    char text[1024] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    return std::string(text, n);
}

// The fields after the command's name, which may hold blanks and parentheses.
const char* after_name(const std::string& stat) {
    size_t close = stat.rfind(')');
    return close == std::string::npos ? nullptr : stat.c_str() + close + 1;
}

}  // namespace

process_sample sample_process(pid_t pid) {
    process_sample s;
    if (pid <= 0) return s;
    std::string stat = read_small_file("/proc/" + std::to_string(pid) + "/stat");
    const char* rest = after_name(stat);
    if (!rest) return s;
    // state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    char state = '?';
    long fields[12] = {};
    if (std::sscanf(rest, " %c %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &state, &fields[0], &fields[1],
                    &fields[2], &fields[3], &fields[4], &fields[5], &fields[6], &fields[7], &fields[8], &fields[9],
                    &fields[10], &fields[11]) != 13)
        return s;
    s.alive = state != 'Z' && state != 'X';
    s.state = state;
    s.cpu_ticks = fields[10] + fields[11];
    s.waiting_in = read_small_file("/proc/" + std::to_string(pid) + "/wchan");
    return s;
}

bool waits_for_input(const process_sample& sample) {
    return sample.alive && sample.state == 'S' &&
           (sample.waiting_in.find("poll") != std::string::npos || sample.waiting_in.find("select") != std::string::npos);
}

}  // namespace e2e
