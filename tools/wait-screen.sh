#!/usr/bin/env bash
# The waits of tools/wait-instructions.sh timed in real windows from outside the program, for
# two builds side by side: on an X server with a window manager (DISPLAY), each run starts the
# program of each build in turn (interleaved), gives the input through XTest (xdotool) and
# watches the screen (v2e-perfshell grabs it whole and hashes it) until it has stayed the same
# for QUIET ms. A wait is the time from the input to the screen's last change, beside the
# program's processor time over it (/proc) and the machine's load. Prints the median of each
# build and case over RUNS runs, and the second build's as a ratio of the first's.
#
# usage: tools/wait-screen.sh BUILD_A BUILD_B [RUNS] [CASE ...]
#   Each build holds velm2de; BUILD_B also v2e-benchmodel and v2e-perfshell. Cases (default
#   all): f7 (F7 on the opened 10000-load bench frame, to the Reactions browser painted), open
#   (File Open of it, from the Return in the file dialog to the view drawn), detail (the member
#   detail window of M45 after F7, from the OK of its dialog). RUNS default 9, QUIET default 500.
#   The runs' files are kept in a folder made in WAIT_SCREEN_DIR (default BUILD_B).
set -euo pipefail
a=${1:?usage: wait-screen.sh BUILD_A BUILD_B [RUNS] [CASE ...]}
b=${2:?usage: wait-screen.sh BUILD_A BUILD_B [RUNS] [CASE ...]}
runs=${3:-9}
shift 3 2>/dev/null || shift $#
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(f7 open detail)
quiet=${QUIET:-500}
if [ -z "${DISPLAY:-}" ]; then
    echo "wait-screen: no DISPLAY (start Xvfb and a window manager)" >&2
    exit 2
fi
command -v xdotool >/dev/null || { echo "wait-screen: xdotool is not installed" >&2; exit 2; }
for tool in "$a/velm2de" "$b/velm2de" "$b/v2e-benchmodel" "$b/v2e-perfshell"; do
    [ -x "$tool" ] || { echo "wait-screen: no $tool (build it first)" >&2; exit 2; }
done
watch=$(realpath "$b/v2e-perfshell")
a=$(realpath "$a")
b=$(realpath "$b")
# The file dialog of the open case lists every folder of the path typed into it, and watches
# them: a crowded folder on the way, or one that other programs keep changing (such as /tmp),
# adds the toolkit's listing to the wait. The work folder is made in a quiet one.
work=$(mktemp -d "${WAIT_SCREEN_DIR:-$b}/wait-screen.XXXXXX")
trap 'rm -rf "$work"' EXIT
model="$work/bench10000.v2e"
"$b/v2e-benchmodel" "$model" 10000 >/dev/null
results="$work/results"
: >"$results"

# The window of a title pattern, once it exists (at most 30 s).
window_of() {
    local id="" tries=0
    until id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ]; do
        ((++tries > 3000)) && { echo "wait-screen: no window \"$1\"" >&2; return 1; }
        sleep 0.01
    done
    echo "$id"
}

# One wait: the JSON line of v2e-perfshell for an input given to the program of pid.
timed() {
    local pid=$1
    shift
    "$watch" "$pid" "$quiet" 60000 -- "$@"
}

# Waits for the screen to settle before the next input. A dialog's edit field blinks its caret
# and never lets the screen settle: there a fixed pause does.
settle() {
    "$watch" "$1" "$quiet" 5000 -- >/dev/null || true
}
pause() { sleep "$(awk -v q="$quiet" 'BEGIN { print q / 1000 }')"; }

# One case with one build; appends "build case wall cpu load pictures" to the results.
run_case() {
    local build=$1 name=$2 folder="$work/run" pid line
    rm -rf "$folder" "$work/tmp" "$work/runtime" && mkdir -p "$folder" "$work/tmp" && cp "$model" "$folder/m.v2e"
    mkdir -m 700 "$work/runtime"
    cd "$folder"
    local args=("$folder/m.v2e")
    [ "$name" = open ] && args=()
    # A user of its own for each start: no copy of another run answers as the running one. Its
    # lock and socket go to a temporary folder of the run's, which goes with the run instead of
    # piling up in the folder the file dialog lists.
    USER="wait-screen-$$-$RANDOM" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
        "$build/velm2de" "${args[@]}" >/dev/null 2>&1 &
    pid=$!
    window_of "^VELM-2D Educational" >/dev/null
    settle "$pid" # the start
    case $name in
    f7) line=$(timed "$pid" xdotool key F7) ;;
    open)
        xdotool key ctrl+o
        window_of "Open" >/dev/null
        pause
        xdotool type --delay 5 "$folder/m.v2e"
        pause
        line=$(timed "$pid" xdotool key Return)
        ;;
    detail)
        xdotool key F7
        settle "$pid"
        xdotool key alt+r
        settle "$pid"
        xdotool key m
        settle "$pid"
        xdotool key m
        window_of "^Member Detail Report" >/dev/null
        pause
        xdotool type --delay 5 "M45"
        pause
        line=$(timed "$pid" xdotool key Return)
        ;;
    esac
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    cd "$work"
    echo "$line" | sed -n "s/.*\"settled\": \([a-z]*\), \"wall_ms\": \([0-9.-]*\), \"cpu_ms\": \([0-9.-]*\), \"pictures\": \([0-9]*\), \"load\": \([0-9.]*\).*/$build_label $name \2 \3 \5 \4 \1/p" >>"$results"
}

for ((r = 0; r < runs; ++r)); do
    for c in "${cases[@]}"; do
        # Interleaved, and the order of the two turned every run.
        order=(A B)
        ((r % 2)) && order=(B A)
        for build_label in "${order[@]}"; do
            build=$a
            [ "$build_label" = B ] && build=$b
            run_case "$build" "$c"
        done
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
printf '%-8s %10s %10s %10s %10s %10s %10s %8s\n' case A_wall_ms B_wall_ms A_cpu_ms B_cpu_ms ratio_wall ratio_cpu load
for c in "${cases[@]}"; do
    col() { awk -v b="$1" -v c="$c" -v k="$2" '$1 == b && $2 == c && $7 == "true" { print $k }' "$results" | median; }
    aw=$(col A 3) bw=$(col B 3) ac=$(col A 4) bc=$(col B 4)
    load=$(awk -v c="$c" '$2 == c { print $5 }' "$results" | median)
    n=$(awk -v c="$c" '$2 == c && $7 == "true"' "$results" | wc -l)
    printf '%-8s %10s %10s %10s %10s %10s %10s %8s  (%s settled runs)\n' "$c" "$aw" "$bw" "$ac" "$bc" \
        "$(awk -v x="$bw" -v y="$aw" 'BEGIN { if (y > 0) printf "%.2f", x / y; else print "-" }')" \
        "$(awk -v x="$bc" -v y="$ac" 'BEGIN { if (y > 0) printf "%.2f", x / y; else print "-" }')" "$load" "$n"
done
