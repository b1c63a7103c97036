#!/bin/sh
# KELDICT.COM's installation in DOSBox at a fixed speed, timed in the emulated
# machine's own time: TICKS.COM reads the BIOS tick count (18.2 a second) before and
# after each run, and FREEMEM.COM the largest free block, so the memory each run
# kept resident is the difference.
#
#   bench/dos_install_bench.sh [cycles]          (default 3000: a 386SX-class machine)
#
# Each way is installed in a DOSBox of its own: the default dictionary in extended
# memory (DOSBox's XMS driver, there by default), with NOXMS in conventional memory,
# and with no XMS driver at all; and the 7-word dictionary for the fixed cost.  Also
# F2 over 20 misspellings in the window (KEYFEED's tick marks around each), in
# extended memory and without.  Uses KELDICT.COM, KELSMALL.DCT and the DOS test
# programs of the build folder (KEL_BUILD_DIR, default build/); KEL_KELDICT_COM may name
# another KELDICT.COM to measure with them (an older build's, say).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
cycles=${1:-3000}
programs=$build/tests/dos/programs
com=${KEL_KELDICT_COM:-$build/KELDICT.COM}

if [ ! -r "$build/KELDICT.COM" ] || [ ! -r "$programs/TICKS.COM" ] || [ ! -r "$build/KELSMALL.DCT" ]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
    ninja -C "$build" keldict_com dos_test_programs default_dictionary >/dev/null
fi
command -v dosbox >/dev/null || { echo "dosbox is not installed"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dos-bench-XXXXXX")
[ -n "${KEL_BENCH_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

# A 7-word dictionary, as kelbuild writes one: the header's two numbers, the words.
printf '7\00045\000ABLE\000BAKER\000CHARLIE\000DOG\000EASEL\000EASY\000FOX\000' > "$work/ABC.DCT"

# runs NAME XMS(true/false) COMMANDS...: one DOSBox with the commands in its autoexec.
run_count=0
runs() {
    name=$1 xms=$2
    shift 2
    run_count=$((run_count + 1))
    dir=$work/run$run_count
    mkdir -p "$dir/c" "$dir/home"
    cp "$com" "$dir/c/KELDICT.COM"
    cp "$build/KELSMALL.DCT" "$work/ABC.DCT" "$programs/TICKS.COM" \
        "$programs/FREEMEM.COM" "$programs/KEYFEED.COM" "$programs/READKEYS.COM" "$dir/c/"
    [ -r "$work/KEYS.BIN" ] && cp "$work/KEYS.BIN" "$dir/c/"
    [ -r "$work/POPUP.BIN" ] && cp "$work/POPUP.BIN" "$dir/c/"
    {
        printf '[sdl]\noutput=surface\n[dosbox]\nmachine=svga_s3\n'
        printf '[cpu]\ncore=normal\ncputype=auto\ncycles=fixed %s\n' "$cycles"
        printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[dos]\nxms=%s\nkeyboardlayout=none\n' "$xms"
        printf '[autoexec]\n@echo off\nmount c %s\nc:\n' "$dir/c"
        for line in "$@"; do printf '%s\n' "$line"; done
        printf 'exit\n'
    } > "$dir/dosbox.conf"
    HOME=$dir/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 \
        dosbox -conf "$dir/dosbox.conf" -exit > "$dir/dosbox.out" 2>&1 || true
}

# The first number of a file (DOS's CR LF lines).
number() { tr -d '\r' < "$1" | awk 'NR == 1 { print $1 }'; }

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b - a) / 18.2065 }'; }

install_run() {
    name=$1 xms=$2 words=$3
    runs "$name" "$xms" "FREEMEM > FREE0.TXT" "TICKS > T0.TXT" "KELDICT $words > NUL" "TICKS > T1.TXT" \
        "FREEMEM > FREE1.TXT"
    c=$dir/c
    if [ ! -s "$c/T1.TXT" ]; then
        echo "$name: did not finish"
        return
    fi
    t=$(seconds "$(number "$c/T0.TXT")" "$(number "$c/T1.TXT")")
    kept=$(( $(number "$c/FREE0.TXT") - $(number "$c/FREE1.TXT") ))
    printf '%-32s %7s s   resident %6d paragraphs (%d KB)\n' "$name" "$t" "$kept" $(( (kept * 16 + 1023) / 1024 ))
}

echo "KELDICT.COM installation at cycles=fixed $cycles"
install_run "default, XMS" true ""
install_run "default, NOXMS" true "NOXMS"
install_run "default, no XMS driver" false ""
install_run "7 words" true "/D ABC"

# F2 over misspellings: each typed into the window, F2, a tick mark after it; the
# time per F2 is the span from the first mark to the last over the words between.
misspellings="recieve seperate definately occured accomodate beleive wierd untill begining enviroment
goverment neccessary tommorow truely arguement calender concious existance foriegn grammer"
count=0
: > "$work/keys.txt"
for w in $misspellings; do
    printf '%s\n' "$w" >> "$work/keys.txt"
    count=$((count + 1))
done
# Key words: letters with their scan codes; Alt-P 1900h, F2 3C00h, ESC 011Bh, Backspace 0E08h, mark FFFEh.
awk '
    BEGIN {
        split("1E 30 2E 20 12 21 22 23 17 24 25 26 32 31 18 19 10 13 1F 14 16 2F 11 2D 15 2C", scan, " ")
        for (i = 1; i <= 26; ++i) code[sprintf("%c", 96 + i)] = scan[i]
        printf "%s", "0019FEFF"
    }
    {
        for (i = 1; i <= length($0); ++i) { c = substr($0, i, 1); printf "%02x%s", ord(c), code[c] }
        printf "%s", "003CFEFF"
    }
    END { printf "%s", "1B011B01" }
    function ord(c) { return index("abcdefghijklmnopqrstuvwxyz", c) + 96 }
' "$work/keys.txt" | xxd -r -p > "$work/KEYS.BIN"

f2_run() {
    name=$1 xms=$2 words=$3
    runs "$name" "$xms" "KEYFEED KEYS.BIN" "KELDICT TEST $words > NUL"
    c=$dir/c
    if [ ! -s "$c/TICKS.BIN" ]; then
        echo "$name: no tick marks"
        return
    fi
    od -An -tu4 -w4 -v "$c/TICKS.BIN" | awk -v n="$count" -v name="$name" '
        { t[NR] = $1 }
        END { printf "%-32s %7.3f s per F2 over %d words (%d marks)\n", name, (t[NR] - t[1]) / 18.2065 / n, n, NR }'
}
f2_run "F2, XMS" true ""
f2_run "F2, NOXMS" true "NOXMS"

# Alt-P to the drawn window, resident over READKEYS: a tick mark before each Alt-P and
# one when the window, drawn, asks for its first key; ESC closes it.
{
    for i in $(seq 20); do printf 'FEFF0019FEFF1B01'; done
    printf '1B01'
} | xxd -r -p > "$work/POPUP.BIN"
popup_run() {
    name=$1 xms=$2 words=$3
    runs "$name" "$xms" "KEYFEED POPUP.BIN" "KELDICT $words > NUL" "READKEYS"
    c=$dir/c
    if [ ! -s "$c/TICKS.BIN" ]; then
        echo "$name: no tick marks"
        return
    fi
    od -An -tu4 -w4 -v "$c/TICKS.BIN" | awk -v name="$name" '
        { t[NR] = $1 }
        END {
            for (i = 1; i + 1 <= NR; i += 2) { open += t[i + 1] - t[i]; ++n }
            printf "%-32s %7.3f s per Alt-P over %d opens\n", name, open / 18.2065 / n, n
        }'
}
popup_run "Alt-P, XMS" true ""
popup_run "Alt-P, NOXMS" true "NOXMS"
