#!/bin/sh
# Measures the resident session, keldict with a program running underneath it, on
# each terminal size asked for:
#  - keystroke latency: bench/key_latency times 1,000 keys through a program on a
#    pseudo-terminal of its own and through the same program under keldict;
#  - Alt-P to the drawn window: bench/popup_latency times ESC p until the window is
#    completely drawn on the outer terminal, and ESC until the screen is as before;
#  - idle processor use: bench/idle_cpu, keldict over an idle program for a few
#    seconds with the window closed and then open;
#  - output throughput: `cat` of a 10 MB text file in a tmux window, directly and
#    under `keldict -- sh ...`, timed by the shell that runs the cat, alternating the
#    two; it reports both medians and their ratio.
#
#   bench/session_bench.sh [rounds]        (default 3 throughput rounds of each)
#
# KEL_BENCH_SIZES lists the terminal sizes as COLSxROWS (default "80x25 132x43"; the
# first is the main case, summed up at the end); KEL_BUILD_DIR names the build folder
# (default build/; it must not be a sanitizer build); KEL_BENCH_WORDS the word list the
# text file repeats (default /usr/share/dict/words); KEL_BENCH_IDLE_SECONDS how long
# keldict sits idle (default 3).  The targets, reported, not checked: under 1 ms added
# median key latency, under 5 ms from Alt-P to the drawn window, no processor use
# while idle, and at most 1.2 times tmux's own time for the cat.
set -eu

rounds=${1:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
words=${KEL_BENCH_WORDS:-/usr/share/dict/words}
sizes=${KEL_BENCH_SIZES:-80x25 132x43}
idle_seconds=${KEL_BENCH_IDLE_SECONDS:-3}
result_timeout_s=600
close_timeout_s=30

case $rounds in
    '' | *[!0-9]* | 0) echo "usage: bench/session_bench.sh [rounds]" >&2; exit 2 ;;
esac
for size in $sizes; do
    case $size in
        [1-9]*x[1-9]*) ;;
        *) echo "KEL_BENCH_SIZES: $size is not COLSxROWS" >&2; exit 2 ;;
    esac
done
if [ ! -r "$words" ]; then
    echo "no word list at $words (Debian package wamerican)" >&2
    exit 1
fi
if ! command -v tmux >/dev/null; then
    echo "tmux is needed for the throughput measure (Debian package tmux)" >&2
    exit 1
fi
tools="key_latency popup_latency idle_cpu"
for tool in $tools; do
    if [ ! -x "$build/bench/$tool" ] || [ ! -x "$build/keldict" ] || [ ! -r "$build/KELSMALL.DCT" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DKEL_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        # shellcheck disable=SC2086  # one target per word
        ninja -C "$build" $tools >/dev/null
        break
    fi
done
build=$(cd "$build" && pwd)  # the tmux windows run elsewhere
keldict=$build/keldict
dictionary=$build/KELSMALL.DCT
# The same file as keldict names it on its one drive.
dos_dictionary=$(printf 'C:%s' "$build/KELSMALL" | tr / '\134')

work=$(mktemp -d "${TMPDIR:-/tmp}/session-bench-XXXXXX")
server="session-bench-$$"
socket=
trap 'tmux -L "$server" kill-server 2>/dev/null || true; [ -z "$socket" ] || rm -f "$socket"; rm -rf "$work"' EXIT
main_size=${sizes%% *}

# Runs one tool ($1) on the terminal size $2 and shows what it printed, keeping it
# for the summary; a tool that fails ends the run.
measure() {
    tool=$1 size=$2
    shift 2
    if ! "$build/bench/$tool" --size "$size" "$@" "$keldict" "$dictionary" > "$work/tool.txt"; then
        cat "$work/tool.txt"
        echo "bench/$tool failed on a $size terminal" >&2
        exit 1
    fi
    cat "$work/tool.txt"
    cat "$work/tool.txt" >> "$work/$size.txt"
}

for size in $sizes; do
    measure key_latency "$size"
    measure popup_latency "$size"
    measure idle_cpu "$size" --seconds "$idle_seconds"
done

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

bench_tmux() { tmux -L "$server" "$@"; }
window_open() { bench_tmux list-windows -a -F '#{window_id}' | grep -qx "$1"; }
now_s() { date +%s; }

# Runs the timed cat in a new window of session $2 ($3 its size), with the command
# after $3 in front of it; the seconds it took are appended to the file $1.
timed() {
    times=$1 session=$2 want=$3
    shift 3
    result=$work/result
    rm -f "$result"
    window=$(bench_tmux new-window -d -P -F '#{window_id}' -t "$session:" -c "$build" "$@" \
        sh "$work/timed_cat.sh" "$work/text.txt" "$result")
    got=$(bench_tmux display-message -p -t "$window" '#{window_width}x#{window_height}')
    if [ "$got" != "$want" ]; then
        echo "the tmux window is $got, not $want" >&2
        exit 1
    fi
    deadline=$(( $(now_s) + result_timeout_s ))
    while [ ! -e "$result" ]; do
        if [ "$(now_s)" -gt "$deadline" ] || { ! window_open "$window" && [ ! -e "$result" ]; }; then
            echo "$times: no timing after $result_timeout_s s, or the window closed first" >&2
            exit 1
        fi
        sleep 0.05
    done
    # The window closes when its program ends (for keldict: once its sh has ended).
    deadline=$(( $(now_s) + close_timeout_s ))
    while window_open "$window"; do
        if [ "$(now_s)" -gt "$deadline" ]; then
            echo "  note: the window was still open $close_timeout_s s after the cat; closed it"
            bench_tmux kill-window -t "$window"
            break
        fi
        sleep 0.05
    done
    read -r start end < "$result"
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) / 1e9 }' >> "$times"
}

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A private tmux server with one session of each size; a session's first window only
# keeps it up.  tmux leaves its socket file behind; the trap removes it.
first=yes
for size in $sizes; do
    bench_tmux -f /dev/null new-session -d -x "${size%x*}" -y "${size#*x}" -s "bench-$size" cat
    bench_tmux set-option -t "bench-$size" default-size "$size"
    if [ $first = yes ]; then
        socket=$(bench_tmux display-message -p '#{socket_path}')
        first=no
    fi
done

mb=$(wc -c < "$work/text.txt" | awk '{ printf "%.1f", $1 / 1048576 }')
for size in $sizes; do
    : > "$work/direct-$size"
    : > "$work/keldict-$size"
    r=0
    while [ $r -lt "$rounds" ]; do
        timed "$work/direct-$size" "bench-$size" "$size"
        timed "$work/keldict-$size" "bench-$size" "$size" "$keldict" /D "$dos_dictionary" --
        r=$((r + 1))
    done
    direct=$(median "$work/direct-$size")
    resident=$(median "$work/keldict-$size")
    {
        echo "output throughput: cat of $mb MB in a $size tmux window, $rounds rounds"
        awk -v m="$direct" -v mb="$mb" -v all="$(tr '\n' ' ' < "$work/direct-$size")" \
            'BEGIN { printf "  tmux alone     median %7.3f s  (%6.1f MB/s)   rounds: %s\n", m, mb / m, all }'
        awk -v m="$resident" -v mb="$mb" -v all="$(tr '\n' ' ' < "$work/keldict-$size")" \
            'BEGIN { printf "  under keldict  median %7.3f s  (%6.1f MB/s)   rounds: %s\n", m, mb / m, all }'
        awk -v d="$direct" -v k="$resident" \
            'BEGIN { printf "ratio keldict / tmux alone: %.2f (target at most 1.2; reported, not checked)\n", k / d }'
    } | tee -a "$work/$size.txt"
done

echo
echo "summary at $main_size:"
grep -e '^added median key latency' -e '^Alt-P to the drawn window:' -e '^idle processor use' \
    -e '^ratio keldict / tmux alone' "$work/$main_size.txt" | sed 's/^/  /'
