#!/usr/bin/env bash
# Instructions per solve of the bench frame (bench/solve.cpp), counted by callgrind, for the
# three cases: a full solve with few loads, a re-solve with the factor kept, and a full solve
# with 10000 loads. Each case runs twice, with 1 + 1 and with 1 + N solves; the difference
# divided by N - 1 is what one solve costs, set-up and start-up left out.
#
# usage: tools/solve-instructions.sh [BUILD_DIR] [N]
#   BUILD_DIR holds bench_solve (default build-rel, a Release build); N defaults to 11.
#   STEPS=1 also prints what each step of the solve costs per solve.
set -euo pipefail
build=${1:-build-rel}
n=${2:-11}
bench="$build/bench_solve"
if [ ! -x "$bench" ]; then
    echo "solve-instructions: no $bench (build it: cmake --build $build --target bench_solve)" >&2
    exit 2
fi
if ! command -v valgrind >/dev/null; then
    echo "solve-instructions: valgrind is not installed" >&2
    exit 2
fi
if [ "$n" -lt 2 ]; then
    echo "solve-instructions: N must be 2 or more" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steps="band_min number_dofs calc_col_heights calc_stiff assemble_load_vector check_stiff_diagonal
decompose_stiff back_substitute calc_joint_results handle_locks calc_member_results
results_are_finite calc_defl_scale"

# callgrind's total instruction count of one run.
count() {
    local out=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>"$out.log" ||
        { cat "$out.log" >&2; exit 1; }
    sed -n 's/^totals: *\([0-9]*\).*/\1/p; s/^summary: *\([0-9]*\).*/\1/p' "$out" | head -1
}

# Inclusive instructions of a function in one run (0 when it never ran).
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v fn="$2" '{ gsub(",", "", $1) }
            !found && ($0 ~ ":" fn "\\(" || $0 ~ " " fn "\\(") { print $1; found = 1 }
            END { if (!found) print 0 }'
}

printf '%-10s %14s\n' case "instructions"
for c in full resolve full10000; do
    one=$(count "$work/$c.1" "$bench" --solves "$c" 1)
    many=$(count "$work/$c.n" "$bench" --solves "$c" "$n")
    printf '%-10s %14d\n' "$c" $(( (many - one) / (n - 1) ))
    if [ "${STEPS:-0}" = 1 ]; then
        for s in $steps; do
            a=$(inclusive "$work/$c.1" "$s")
            b=$(inclusive "$work/$c.n" "$s")
            per=$(( (b - a) / (n - 1) ))
            if [ "$per" -gt 0 ]; then printf "    %-22s %10d\n" "$s" "$per"; fi
        done
    fi
done
