#!/usr/bin/env bash
# What a user waits for in the whole program, driven by v2e-drive on the storey frame of the
# benchmarks with 10000 loads (v2e-benchmodel): each case is a script's measured lines after a
# prefix. Instructions are callgrind's count of prefix + measured less that of the prefix alone;
# times are the median over RUNS runs of the measured lines' wall and processor time (v2e-drive
# --times), on Qt's offscreen platform, or with PLATFORM=xcb in real windows on DISPLAY's server.
#
# usage: tools/wait-instructions.sh [BUILD_DIR] [CASE ...]
#   BUILD_DIR holds v2e-drive and v2e-benchmodel (default build). Cases (default: all):
#     f7        F7 on the opened model, to the Reactions browser shown
#     open      File Open of the model, from the file dialog's answer to the view drawn
#     commit    a joint coordinate typed and entered in the joint sheet (undo, store, view redrawn)
#     detail    the member detail window opened from its dialog
#     redraw    Refresh of a solved view showing its loads and the moment diagram
#     dialogs   50 dialogs opened and closed, first after none, then after 500 (growth; DIALOGS
#               lists the counts after which they are measured, default "0 500")
#     views     50 model views opened and closed after 10 (memory growth per cycle)
#     memory    the largest resident size with one window of every kind open, and per extra view
#   RUNS (default 5) runs per time; COUNT=0 leaves out callgrind (times and memory only).
set -euo pipefail
build=${1:-build}
shift || true
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    cases=(f7 open commit detail redraw dialogs views memory)
fi
runs=${RUNS:-5}
drive="$build/v2e-drive"
for tool in "$drive" "$build/v2e-benchmodel"; do
    if [ ! -x "$tool" ]; then
        echo "wait-instructions: no $tool (build it first)" >&2
        exit 2
    fi
done
if [ "${COUNT:-1}" != 0 ] && ! command -v valgrind >/dev/null; then
    echo "wait-instructions: valgrind is not installed" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
model="$work/bench10000.v2e"
"$build/v2e-benchmodel" "$model" 10000

repeat() { # repeat N LINE...: the lines N times
    local n=$1
    shift
    for ((i = 0; i < n; ++i)); do printf '%s\n' "$@"; done
}

# The prefix and the measured lines of a case; a second argument names a variant.
prefix() {
    case $1 in
    f7) echo "start $model" ;;
    open) printf 'start\nanswer open %s\n' "$model" ;;
    commit) printf 'start %s\ncommand 550\nkeys {Right}\nkeys 7.5\n' "$model" ;;
    detail) printf 'start %s\nkeys {F7}\nanswer dialog DETAILDLG 203=M45 OK\n' "$model" ;;
    redraw) printf 'start %s\nkeys {F7}\nclick "Model View" 700 5\ncommand 3433\ncommand 5623\n' "$model" ;;
    dialogs) echo start; repeat "$2" "answer dialog GLOBALDLG Cancel" "command 160" ;;
    views) echo "start $model"; repeat "$2" "command 180" "keys {Esc}" ;;
    esac
}
measured() {
    case $1 in
    f7) echo "keys {F7}" ;;
    open) echo "command 101" ;;
    commit) echo "keys {Enter}" ;;
    detail) echo "command 203" ;;
    redraw) echo "command 190" ;;
    dialogs) repeat 50 "answer dialog GLOBALDLG Cancel" "command 160" ;;
    views) repeat 50 "command 180" "keys {Esc}" ;;
    esac
}

# callgrind's total instruction count of one script.
count() {
    local script=$1 out="$1.cg"
    valgrind --tool=callgrind --callgrind-out-file="$out" "$drive" "$script" >/dev/null 2>"$out.log" ||
        { cat "$out.log" >&2; exit 1; }
    sed -n 's/^totals: *\([0-9]*\).*/\1/p; s/^summary: *\([0-9]*\).*/\1/p' "$out" | head -1
}

# The median over RUNS runs of the summed wall and processor times of the lines after the
# first `first` lines of a script, as "wall cpu" in milliseconds.
times() {
    local script=$1 first=$2
    for ((r = 0; r < runs; ++r)); do
        "$drive" --times --platform "${PLATFORM:-offscreen}" "$script" 2>&1 >/dev/null |
            sed -n 's/^{"line": \([0-9]*\), "wall_ms": \([0-9.]*\), "cpu_ms": \([0-9.]*\)}$/\1 \2 \3/p' |
            awk -v first="$first" '$1 > first { w += $2; c += $3 } END { printf "%.1f %.1f\n", w, c }'
    done >"$script.times"
    echo "$(median 1 "$script.times") $(median 2 "$script.times")"
}

# The median of a column of numbers in a file.
median() {
    cut -d' ' -f"$1" "$2" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# The largest resident size of a script's run in kilobytes.
resident() {
    /usr/bin/time -f '%M' "$drive" "$1" 2>&1 >/dev/null | tail -1
}

# One measured case: its instructions and its times.
measure() {
    local name=$1 label=$2 variant=${3:-}
    local base="$work/$name$variant.prefix" full="$work/$name$variant.full"
    prefix "$name" "$variant" >"$base"
    { prefix "$name" "$variant"; measured "$name"; } >"$full"
    local lines
    lines=$(wc -l <"$base")
    local instructions="-"
    if [ "${COUNT:-1}" != 0 ]; then
        instructions=$(($(count "$full") - $(count "$base")))
    fi
    read -r wall cpu < <(times "$full" "$lines")
    printf '%-34s %14s %10s %10s\n' "$label" "$instructions" "$wall" "$cpu"
}

printf '%-34s %14s %10s %10s\n' case instructions wall_ms cpu_ms
for c in "${cases[@]}"; do
    case $c in
    f7) measure f7 "F7 to the Reactions browser" ;;
    open) measure open "File Open to the view drawn" ;;
    commit) measure commit "cell commit" ;;
    detail) measure detail "member detail opened" ;;
    redraw) measure redraw "redraw, moment diagram" ;;
    dialogs)
        for n in ${DIALOGS:-0 500}; do
            measure dialogs "50 dialogs after $n" "$n"
        done
        ;;
    views)
        for n in 10 60; do
            prefix views "$n" >"$work/views$n.drive"
        done
        a=$(resident "$work/views10.drive")
        b=$(resident "$work/views60.drive")
        printf '%-34s %14s KB per cycle\n' "view open and close, resident" $(((b - a) / 50))
        ;;
    memory)
        printf 'start %s\nkeys {F7}\n' "$model" >"$work/mem0.drive"
        { cat "$work/mem0.drive"; repeat 4 "command 180"; } >"$work/mem4.drive"
        { cat "$work/mem0.drive"; repeat 4 "answer dialog DETAILDLG 203=M45 OK" "command 203"; } \
            >"$work/memd4.drive"
        { cat "$work/mem0.drive"
          printf 'command %s\n' 550 570 580 610 620 635 710 760 780
          printf 'answer dialog DETAILDLG 203=M45 OK\ncommand 203\nclick "Beam Detail Client" 100 330\n'
          printf 'command 180\n'; } >"$work/memall.drive"
        m0=$(resident "$work/mem0.drive")
        m4=$(resident "$work/mem4.drive")
        md=$(resident "$work/memd4.drive")
        ma=$(resident "$work/memall.drive")
        printf '%-34s %14s KB\n' "resident, model solved" "$m0"
        printf '%-34s %14s KB\n' "resident, every window kind" "$ma"
        printf '%-34s %14s KB\n' "per extra model view" $(((m4 - m0) / 4))
        printf '%-34s %14s KB\n' "per extra detail window" $(((md - m0) / 4))
        ;;
    # cycles (not in the default list): the largest resident size after 100 and after 600
    # cycles of one MDI window kind opened and closed, and the growth per cycle between them.
    cycles)
        for kind in sheet browser detail view f7; do
            for n in 100 600; do
                { echo "start $model"
                  case $kind in
                  sheet) repeat "$n" "command 550" "keys {Ctrl+F4}" ;;
                  browser) echo "keys {F7}"; repeat "$n" "command 760" "keys {Ctrl+F4}" ;;
                  detail) echo "keys {F7}"
                          repeat "$n" "answer dialog DETAILDLG 203=M45 OK" "command 203" "keys {Ctrl+F4}" ;;
                  view) repeat "$n" "command 180" "keys {Esc}" ;;
                  f7) echo "keys {F7}"; repeat "$n" "answer dialog RESULTSWARNDLG OK" "keys {F7}" ;;
                  esac; } >"$work/cycles-$kind-$n.drive"
            done
            a=$(resident "$work/cycles-$kind-100.drive")
            b=$(resident "$work/cycles-$kind-600.drive")
            printf '%-34s %14s KB per cycle (%s KB after 100, %s KB after 600)\n' \
                "$kind opened and closed, resident" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", (b - a) / 500 }')" \
                "$a" "$b"
        done
        ;;
    *) echo "wait-instructions: no case $c" >&2; exit 2 ;;
    esac
done
