#!/bin/sh
# KELDICT.COM's window in DOSBox at a fixed speed, timed in the emulated machine's
# own time by the key feeder's tick marks (the BIOS tick count, 18.2 a second, at a
# word FFFEh of its script): Alt-P and ESC over a waiting program, Return on typed
# misspellings in the window, F3 on the misspelling the program shows, and the
# installation before them.
#
#   bench/dos_lookup_bench.sh [cycles]          (default 3000: a 386SX-class machine)
#
# KELDICT.COM is resident over READKEYS with the default dictionary: the window
# opened and closed 100 times, a mark before and after each Alt-P (the one after is
# taken when the drawn window waits for its first key); then, the window open, 12
# misspellings typed, each looked up 20 times with Return (the typed text stays, so
# each Return is the same lookup and the same drawing of the list); then F3, 20 times,
# on the misspelling READKEYS was given before the window opened (each after a
# letter typed and Home, which move the line and the list away from it).  A tick mark
# at a READKEYS run before
# KELDICT and one after it time the installation.  Uses KELDICT.COM (KEL_DOS_COM, to
# time another build's), KELSMALL.DCT and the DOS test programs of the build folder
# (KEL_BUILD_DIR, default build/).  A tick is 55 ms, so each figure is good to about
# one tick over the span it is taken from.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
com=${KEL_DOS_COM:-$build/KELDICT.COM}
cycles=${1:-3000}
programs=$build/tests/dos/programs
pairs=100
returns=20
takes=20
shown=recieve

if [ ! -r "$com" ] || [ ! -r "$programs/KEYFEED.COM" ] || [ ! -r "$build/KELSMALL.DCT" ]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
    ninja -C "$build" keldict_com dos_test_programs default_dictionary >/dev/null
fi
command -v dosbox >/dev/null || { echo "dosbox is not installed"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dos-lookup-XXXXXX")
[ -n "${KEL_BENCH_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/home"
cp "$com" "$work/c/KELDICT.COM"
cp "$build/KELSMALL.DCT" "$programs/KEYFEED.COM" "$programs/READKEYS.COM" "$work/c/"

words="recieve seperate definately occured accomodate beleive wierd untill begining enviroment goverment neccessary"

# The key script as key words, low byte first, written with printf's octal escapes.
# Letters carry their scan codes; Alt-P 1900h, ESC 011Bh, Return 1C0Dh, mark FFFEh.
printf '%s\n' $words | awk -v pairs="$pairs" -v returns="$returns" -v takes="$takes" -v shown="$shown" '
    function key(w) { out = out sprintf("\\%03o\\%03o", w % 256, int(w / 256)) }
    function type(text,    i, c) {
        for (i = 1; i <= length(text); ++i) {
            c = index("abcdefghijklmnopqrstuvwxyz", substr(text, i, 1))
            key(scan[c] * 256 + 96 + c)
        }
    }
    BEGIN {
        split("30 48 46 32 18 33 34 35 23 36 37 38 50 49 24 25 16 19 31 20 22 47 17 45 21 44", scan, " ")
        MARK = 65534; ALT_P = 6400; ESC = 283; RETURN = 7181; F3 = 15616; HOME = 18176
        key(MARK); key(ESC)                              # the READKEYS before KELDICT
        key(MARK)                                        # the one after it
        for (i = 0; i < pairs; ++i) { key(ALT_P); key(MARK); key(ESC); key(MARK) }
        type(shown)                                      # READKEYS shows it for F3
        key(ALT_P)
    }
    {
        type($0)
        key(MARK)
        for (i = 0; i < returns; ++i) key(RETURN)
        key(MARK)
    }
    END {
        for (i = 0; i < takes; ++i) { type("x"); key(HOME); key(MARK); key(F3); key(MARK) }
        key(ESC); key(ESC); printf "%s", out
    }
' > "$work/keys.fmt"
printf "$(cat "$work/keys.fmt")" > "$work/c/KEYS.BIN"

{
    printf '[sdl]\noutput=surface\n[dosbox]\nmachine=svga_s3\n'
    printf '[cpu]\ncore=normal\ncputype=auto\ncycles=fixed %s\n' "$cycles"
    printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[dos]\nkeyboardlayout=none\n'
    printf '[autoexec]\n@echo off\nmount c %s\nc:\n' "$work/c"
    printf 'KEYFEED KEYS.BIN\nREADKEYS\nKELDICT > NUL\nREADKEYS\nexit\n'
} > "$work/dosbox.conf"
HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 900 \
    dosbox -conf "$work/dosbox.conf" -exit > "$work/dosbox.out" 2>&1 || true

if [ ! -s "$work/c/TICKS.BIN" ]; then
    echo "no tick marks: the key feeder has none, or DOSBox did not finish"
    exit 1
fi
n=$(printf '%s\n' $words | wc -l)
od -An -tu4 -w4 -v "$work/c/TICKS.BIN" | awk -v n="$n" -v pairs="$pairs" -v returns="$returns" \
    -v takes="$takes" -v cycles="$cycles" -v com="$com" '
    { t[NR] = $1 }
    END {
        tick = 1000 / 18.2065
        marks = 2 + 2 * pairs + 2 * n + 2 * takes
        if (NR != marks) { printf "%d tick marks, %d expected\n", NR, marks; exit 1 }
        open = 0
        for (i = 0; i < pairs; ++i) open += t[3 + 2 * i] - t[2 + 2 * i]
        spent = 0
        first = 2 + 2 * pairs
        for (i = 0; i < n; ++i) spent += t[first + 2 + 2 * i] - t[first + 1 + 2 * i]
        taken = 0
        for (i = 0; i < takes; ++i) taken += t[first + 2 * n + 2 + 2 * i] - t[first + 2 * n + 1 + 2 * i]
        printf "%s at cycles=fixed %s\n", com, cycles
        printf "  installation           %8.2f s\n", (t[2] - t[1]) * tick / 1000
        printf "  Alt-P to the window    %8.1f ms, over %d\n", open * tick / pairs, pairs
        printf "  Alt-P and ESC          %8.1f ms a pair\n", (t[first] - t[2]) * tick / pairs
        printf "  Return                 %8.1f ms each, over %d on %d misspellings\n", spent * tick / (n * returns),
            n * returns, n
        printf "  F3 to the drawn list   %8.1f ms each, over %d\n", taken * tick / takes, takes
    }'
