#!/bin/sh
# Start-up to a usable shell prompt: keldict on the default dictionary, resident over
# bash, against a new tmux server over the same bash, taking turns in one run; the
# median and the spread of each over 20 starts (KEL_BENCH_STARTS).
#
#   bench/startup_bench.sh
#
# Both run in a pane of a tmux server of the script's own (the terminal keldict needs
# and tmux's client draws on).  The clock starts just before the command and stops
# when the shell under it is about to show its first prompt (bash's PROMPT_COMMAND,
# which then ends it); the times are bash's $EPOCHREALTIME, so nothing is forked to
# read them.  The team's goal, reported, not checked: keldict's median below tmux's.
# Uses keldict and KELSMALL.DCT of the build folder (KEL_BUILD_DIR, default build/).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
starts=${KEL_BENCH_STARTS:-20}
command -v tmux >/dev/null || { echo "tmux is needed (Debian package tmux)" >&2; exit 1; }
if [ ! -x "$build/keldict" ] || [ ! -r "$build/KELSMALL.DCT" ]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
    ninja -C "$build" keldict default_dictionary >/dev/null
fi
build=$(cd "$build" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench-XXXXXX")
socket=startup-bench-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# The shell under both: its first prompt notes the time and ends it.
cat > "$work/shell.sh" <<'SHELL'
#!/bin/bash
export PROMPT_COMMAND='printf "%s\n" "$EPOCHREALTIME" > "$BENCH_MARK"; exit'
exec bash --norc --noprofile -i
SHELL
chmod +x "$work/shell.sh"

# The turns, run in the pane: one keldict start, one tmux start, and so on.
cat > "$work/measure.sh" <<MEASURE
#!/bin/bash
export BENCH_MARK="$work/mark"
cd "$build"
for ((i = 0; i < $starts; ++i)); do
    t0=\$EPOCHREALTIME
    ./keldict -- "$work/shell.sh"
    read -r t1 < "\$BENCH_MARK"; rm -f "\$BENCH_MARK"
    echo "keldict \$t0 \$t1" >> "$work/times"
    t0=\$EPOCHREALTIME
    TMUX= tmux -L "$socket-\$i" -f /dev/null new-session "$work/shell.sh"
    read -r t1 < "\$BENCH_MARK"; rm -f "\$BENCH_MARK"
    echo "tmux \$t0 \$t1" >> "$work/times"
done
touch "$work/done"
MEASURE

tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 "bash $work/measure.sh"
waited=0
while [ ! -e "$work/done" ]; do
    sleep 0.2
    waited=$((waited + 1))
    if [ $waited -gt 600 ]; then
        echo "the starts did not finish in 2 minutes" >&2
        exit 1
    fi
done

awk '
    { ms = ($3 - $2) * 1000; n[$1]++; t[$1, n[$1]] = ms }
    function median(name,    k, i, j, v, a) {
        k = n[name]
        for (i = 1; i <= k; i++) a[i] = t[name, i]
        for (i = 2; i <= k; i++) { v = a[i]; for (j = i - 1; j >= 1 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v }
        lo[name] = a[1]; hi[name] = a[k]
        return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    END {
        mk = median("keldict"); mt = median("tmux")
        printf "keldict to the prompt: median %.1f ms (%.1f to %.1f) over %d starts\n", mk, lo["keldict"], hi["keldict"], n["keldict"]
        printf "tmux new-session:      median %.1f ms (%.1f to %.1f) over %d starts\n", mt, lo["tmux"], hi["tmux"], n["tmux"]
        printf "ratio keldict / tmux:  %.2f\n", mk / mt
    }' "$work/times"
