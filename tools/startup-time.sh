#!/usr/bin/env bash
# Start-up of the program to its titled frame, beside a bare Qt main window of the same title
# (tools/bare-window.cpp), on an X server with a window manager (DISPLAY): the two are started
# in turn, each in the same fresh folder, and timed from their start until a window of the title
# exists. Prints each one's median, and the program's as a multiple of the bare window's.
#
# usage: tools/startup-time.sh [BUILD_DIR] [RUNS]   (defaults: build, 11)
set -euo pipefail
build=${1:-build}
runs=${2:-11}
if [ -z "${DISPLAY:-}" ]; then
    echo "startup-time: no DISPLAY (start Xvfb and a window manager)" >&2
    exit 2
fi
for tool in "$build/velm2de" "$build/bare-window"; do
    if [ ! -x "$tool" ]; then
        echo "startup-time: no $tool (build it first)" >&2
        exit 2
    fi
done
command -v xdotool >/dev/null || { echo "startup-time: xdotool is not installed" >&2; exit 2; }
velm=$(realpath "$build/velm2de")
bare=$(realpath "$build/bare-window")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
title="VELM-2D Educational - [$work/untitled.v2e]"
pattern="^$(printf '%s' "$title" | sed 's/[][\.*^$()+?{}|/]/\\&/g')\$"

# Milliseconds from starting the command to a window of the title; the command is ended after.
time_to_title() {
    local start end pid
    ((++started))
    start=$(date +%s%N)
    # A user of its own for each start: no copy of another run (or of anyone else's) answers
    # as the running one.
    USER="startup-time-$$-$started" "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --name "$pattern" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "startup-time: $1 ended before its window showed" >&2
            exit 1
        fi
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Nothing of one run (a backup, the defaults) may change the next.
    find "$work" -mindepth 1 -delete
    echo $(((end - start) / 1000000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

started=0
: >"$work.velm"
: >"$work.bare"
for ((r = 0; r < runs; ++r)); do
    time_to_title "$velm" >>"$work.velm"
    time_to_title "$bare" "$title" >>"$work.bare"
done
v=$(median <"$work.velm")
b=$(median <"$work.bare")
rm -f "$work.velm" "$work.bare"
printf 'program %d ms, bare Qt window %d ms, ratio %s\n' "$v" "$b" "$(awk -v v="$v" -v b="$b" 'BEGIN { printf "%.2f", v / b }')"
