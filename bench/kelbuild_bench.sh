#!/bin/sh
# Times kelbuild against `LC_ALL=C sort -u` and `LC_ALL=C sort -u --parallel=1` on
# the same words, the three taking turns in each round, and reports the medians, the
# ratio to each peer and kelbuild's peak resident memory.
#
#   bench/kelbuild_bench.sh [rounds]        (default 5)
#
# KEL_BUILD_DIR names the build folder (default build/; it must not be a sanitizer
# build); KEL_BENCH_LIST the word list (default the large Debian list).
set -eu

rounds=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
list=${KEL_BENCH_LIST:-/usr/share/dict/american-english-insane}

if [ ! -r "$list" ]; then
    echo "no word list at $list (Debian package wamerican-insane)" >&2
    exit 1
fi
if [ ! -x "$build/kelbuild" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    ninja -C "$build" kelbuild >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kelbuild-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The words as kelbuild itself keeps them from a text file, one per line: runs of
# letters, hyphens and apostrophes (bytes read as their low 7 bits), the first 20
# characters of a run, trailing hyphens removed, leading hyphens and apostrophes
# skipped, upper case.  Both programs get this same file.
LC_ALL=C perl -ne '
    tr/\x80-\xff/\x00-\x7f/;
    while (/([A-Za-z\x27-]+)/g) {
        my $w = substr($1, 0, 20);
        $w =~ s/-+$//;
        $w =~ s/^[\x27-]+//;
        print uc($w), "\n" if length $w;
    }' "$list" > "$work/WORDS.TXT"

python3 - "$build/kelbuild" "$work" "$rounds" <<'PY'
import os, resource, shutil, statistics, subprocess, sys, time

kelbuild, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
words = os.path.join(work, "WORDS.TXT")
run_dir = os.path.join(work, "run")
os.mkdir(run_dir)
shutil.copy(words, run_dir)

def run_kelbuild():
    start = time.perf_counter()
    subprocess.run([kelbuild, ",words.txt,out,out"], cwd=run_dir, check=True,
                   stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

def run_sort(*options):
    start = time.perf_counter()
    with open(os.path.join(work, "SORTED.TXT"), "wb") as out:
        subprocess.run(["sort", "-u", *options, words], env=dict(os.environ, LC_ALL="C"), check=True, stdout=out)
    return time.perf_counter() - start

# kelbuild alone first, so the children's peak memory is its own.
kel_times = [run_kelbuild()]
peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
sort_times = [run_sort()]
serial_times = [run_sort("--parallel=1")]
for _ in range(rounds - 1):
    kel_times.append(run_kelbuild())
    sort_times.append(run_sort())
    serial_times.append(run_sort("--parallel=1"))

unique = sum(1 for _ in open(os.path.join(work, "SORTED.TXT"), "rb"))
written = sum(1 for _ in open(os.path.join(run_dir, "OUT.TXT"), "rb"))
with open(os.path.join(run_dir, "OUT.DCT"), "rb") as f:
    header = f.read(24).split(b"\0")[0].decode()
kel = statistics.median(kel_times)
peer = statistics.median(sort_times)
serial = statistics.median(serial_times)
print(f"words in: {sum(1 for _ in open(words, 'rb'))}, unique: sort -u {unique}, "
      f"kelbuild {written} (dictionary header {header})")
print(f"kelbuild                 median: {kel:.3f} s over {rounds} rounds")
print(f"sort -u                  median: {peer:.3f} s over {rounds} rounds")
print(f"sort -u --parallel=1     median: {serial:.3f} s over {rounds} rounds")
print(f"ratio kelbuild / sort -u:              {kel / peer:.2f} (target at most 2.5)")
print(f"ratio kelbuild / sort -u --parallel=1: {kel / serial:.2f}")
print(f"kelbuild peak resident memory: {peak_kb / 1024:.1f} MB (target at most 20)")
PY
