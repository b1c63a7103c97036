// A look at a process from /proc: whether it is there, what it is doing and how much
// processor time it has had, to tell a program that has crashed or hung from one
// that is waiting.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

struct process_sample {
    bool alive = false;
    char state = '?';      // R, S, D, T, Z, ... as /proc/<pid>/stat gives it
    long cpu_ticks = 0;    // user and system time, in clock ticks
    std::string waiting_in;  // the kernel function it sleeps in (/proc/<pid>/wchan)
};

process_sample sample_process(pid_t pid);

// Whether the process sleeps in poll or select: it has read all there was to read.
bool waits_for_input(const process_sample& sample);

}  // namespace e2e
