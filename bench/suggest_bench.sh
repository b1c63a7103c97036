#!/bin/sh
# F2 against two spelling checkers on the same misspellings: how often the word meant
# comes first (top-1) and among the first 11 (keldict's window shows 11 words), and
# the time per query.
#
#   bench/suggest_bench.sh [misspellings file]     (default bench/data/misspellings.txt)
#
# keldict is measured by bench/suggest_accuracy in the build folder (KEL_BUILD_DIR,
# default build/), which keeps the pairs whose word is in KELSMALL.DCT; the peers get
# those same pairs.  `aspell -a` (en_US) and `hunspell -a` (en_US) run where they are
# installed (Debian: aspell aspell-en hunspell hunspell-en-us), each once over the
# whole list: their time per query is that run's time less the time of a run over
# nothing (their start-up), divided by the pairs, a mean rather than a median.  The
# team's goals, reported, not checked: top-1 at least 88 %, a median under 100 us.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
list=${1:-$root/bench/data/misspellings.txt}

if [ ! -x "$build/bench/suggest_accuracy" ] || [ ! -r "$build/KELSMALL.DCT" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DKEL_BENCH=ON >/dev/null
    ninja -C "$build" suggest_accuracy >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/suggest-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

"$build/bench/suggest_accuracy" "$list" "$work/kept"
count=$(wc -l < "$work/kept")

# Seconds since the epoch, to the nanosecond.
now() { date +%s.%N; }

# One peer: its answers to every typed word (each line "^word", so that no word reads
# as a command), then the score of its suggestions against the words meant.
peer() {
    name=$1
    shift
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "$name: not installed"
        return
    fi
    awk '{ print "^" tolower($1) }' "$work/kept" > "$work/typed"
    : > "$work/nothing"
    "$@" < "$work/nothing" > /dev/null 2>&1 || true
    t0=$(now)
    "$@" < "$work/nothing" > /dev/null 2>&1 || true
    t1=$(now)
    if ! "$@" < "$work/typed" > "$work/answers" 2>/dev/null; then
        echo "$name: failed to run"
        return
    fi
    t2=$(now)
    # The answers: a version line, then for each word one line and a blank line.
    # "& word n offset: s1, s2, ..." lists suggestions, "# word offset" none, and
    # "*", "+ root" or "-" takes the word as correctly spelt.
    awk -v name="$name" -v count="$count" -v t0="$t0" -v t1="$t1" -v t2="$t2" '
        FNR == NR { meant[NR] = toupper($2); typed[NR] = toupper($1); next }
        FNR == 1 { next }
        $0 == "" { next }
        {
            ++i
            first = ""; among = 0
            if ($1 == "&") {
                line = $0
                sub(/^[^:]*: /, "", line)
                n = split(line, s, ", ")
                first = toupper(s[1])
                for (k = 1; k <= n && k <= 11; ++k) if (toupper(s[k]) == meant[i]) among = 1
            } else if ($1 == "*" || $1 == "+" || $1 == "-") {
                first = typed[i]
                among = first == meant[i]
            }
            top += first == meant[i]
            shown += among
        }
        END {
            if (i != count) { printf "%s: %d answers for %d words\n", name, i, count; exit 1 }
            us = ((t2 - t1) - (t1 - t0)) * 1e6 / count
            printf "%s: %d pairs\n", name, count
            printf "  top-1 %.1f %% (%d), within the first 11 %.1f %% (%d)\n", 100 * top / count, top, 100 * shown / count, shown
            printf "  time per query: mean %.1f us (run %.3f s, start-up %.3f s)\n", us, t2 - t1, t1 - t0
        }' "$work/kept" "$work/answers"
}

peer "aspell -a" aspell -a --lang=en_US
peer "hunspell -a" hunspell -a -d en_US
