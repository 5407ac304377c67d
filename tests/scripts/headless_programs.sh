#!/usr/bin/env bash
# The programs of the lower layer load no Qt library: the headless tools and the model and
# engine tests.
# usage: headless_programs.sh SOURCE_ROOT BUILD_DIR
set -uo pipefail
build=${2:?build folder}
failures=0
for program in v2e-solve v2e-resave test_model test_engine; do
  path="$build/$program"
  if [ ! -x "$path" ]; then
    echo "FAIL: $path was not built"
    failures=$((failures + 1))
    continue
  fi
  if ! libraries=$(ldd "$path" 2>&1); then
    echo "FAIL: ldd $path: $libraries"
    failures=$((failures + 1))
  elif grep -i 'libqt' <<<"$libraries"; then
    echo "FAIL: $program loads Qt"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "headless_programs: no Qt library in the headless tools and the model and engine tests"
