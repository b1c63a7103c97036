#!/bin/sh
# Measures the resident session, keldict with a program running underneath it:
#  - keystroke latency: bench/key_latency times 1,000 keys through a program on a
#    pseudo-terminal of its own and through the same program under keldict;
#  - output throughput: `cat` of a 10 MB text file in an 80 × 25 tmux window, directly
#    and under `keldict -- sh ...`, timed by the shell that runs the cat, alternating
#    the two; it reports both medians and their ratio.
#
#   bench/session_bench.sh [rounds]        (default 3 throughput rounds of each)
#
# KEL_BUILD_DIR names the build folder (default build/; it must not be a sanitizer
# build); KEL_BENCH_WORDS the word list the text file repeats (default
# /usr/share/dict/words).  The team's targets, reported, not checked: under 2 ms added
# median key latency, and at most 3 times tmux's own time for the cat.
set -eu

rounds=${1:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
words=${KEL_BENCH_WORDS:-/usr/share/dict/words}

if [ ! -r "$words" ]; then
    echo "no word list at $words (Debian package wamerican)" >&2
    exit 1
fi
if ! command -v tmux >/dev/null; then
    echo "tmux is needed for the throughput measure" >&2
    exit 1
fi
if [ ! -x "$build/bench/key_latency" ] || [ ! -x "$build/keldict" ] || [ ! -r "$build/KELSMALL.DCT" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DKEL_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    ninja -C "$build" key_latency >/dev/null
fi
build=$(cd "$build" && pwd)  # the tmux windows run elsewhere

work=$(mktemp -d "${TMPDIR:-/tmp}/session-bench-XXXXXX")
server="session-bench-$$"
socket=
trap 'tmux -L "$server" kill-server 2>/dev/null || true; rm -f "$socket"; rm -rf "$work"' EXIT

"$build/bench/key_latency" "$build/keldict" "$build/KELSMALL.DCT"

# The text: whole copies of the word list up to at least 10 MB.
: > "$work/text.txt"
while [ "$(wc -c < "$work/text.txt")" -lt 10485760 ]; do
    cat "$words" >> "$work/text.txt"
done

# Run in the window: the cat between two clock readings, then the readings written
# to the result file in one step.
cat > "$work/timed_cat.sh" <<'SH'
start=$(date +%s%N)
cat "$1"
end=$(date +%s%N)
echo "$start $end" > "$2.part"
mv "$2.part" "$2"
SH

# A private tmux server whose windows are 80 x 25; its first window only keeps it up.
# tmux leaves its socket file behind; the trap removes it.
tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 -s bench cat
socket=$(tmux -L "$server" display-message -p '#{socket_path}')
tmux -L "$server" set-option -g default-size 80x25

python3 - "$build" "$work" "$server" "$rounds" <<'PY'
import os, statistics, subprocess, sys, time

build, work, server, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
text = os.path.join(work, "text.txt")
script = os.path.join(work, "timed_cat.sh")
keldict = os.path.join(build, "keldict")
dictionary = "C:" + os.path.join(build, "KELSMALL").replace("/", "\\")
RESULT_TIMEOUT_S = 600
CLOSE_TIMEOUT_S = 30

def tmux(*args):
    return subprocess.run(["tmux", "-L", server, *args], check=True, capture_output=True,
                          text=True).stdout.strip()

def windows():
    return tmux("list-windows", "-a", "-F", "#{window_id}").split()

def timed(name, command):
    result = os.path.join(work, name)
    window = tmux("new-window", "-d", "-P", "-F", "#{window_id}", "-c", build, *command,
                  "sh", script, text, result)
    size = tmux("display-message", "-p", "-t", window, "#{window_width}x#{window_height}")
    if size != "80x25":
        sys.exit(f"the tmux window is {size}, not 80x25")
    deadline = time.monotonic() + RESULT_TIMEOUT_S
    while not os.path.exists(result):
        if time.monotonic() > deadline or (window not in windows() and not os.path.exists(result)):
            sys.exit(f"{name}: no timing after {RESULT_TIMEOUT_S} s, or the window closed first")
        time.sleep(0.05)
    # The window closes when its program ends (for keldict: once its sh has ended).
    deadline = time.monotonic() + CLOSE_TIMEOUT_S
    while window in windows():
        if time.monotonic() > deadline:
            print(f"  note: {name}: the window was still open {CLOSE_TIMEOUT_S} s after the cat; closed it")
            tmux("kill-window", "-t", window)
            break
        time.sleep(0.05)
    start, end = open(result).read().split()
    return (int(end) - int(start)) / 1e9

direct_times, keldict_times = [], []
for r in range(rounds):
    direct_times.append(timed(f"direct-{r}", []))
    keldict_times.append(timed(f"keldict-{r}", [keldict, "/D", dictionary, "--"]))

size_mb = os.path.getsize(text) / (1024 * 1024)
direct = statistics.median(direct_times)
resident = statistics.median(keldict_times)
print(f"output throughput: cat of {size_mb:.1f} MB in an 80x25 tmux window, {rounds} rounds")
print(f"  tmux alone     median {direct:7.3f} s  ({size_mb / direct:6.1f} MB/s)   rounds: "
      + " ".join(f"{t:.3f}" for t in direct_times))
print(f"  under keldict  median {resident:7.3f} s  ({size_mb / resident:6.1f} MB/s)   rounds: "
      + " ".join(f"{t:.3f}" for t in keldict_times))
print(f"ratio keldict / tmux: {resident / direct:.2f} (target at most 3)")
PY
