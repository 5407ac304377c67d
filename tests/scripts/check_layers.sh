#!/usr/bin/env bash
# The include check of the lower layer, run on small trees made for each case: every kind of
# forbidden include fails the check and is named, and what the layer may include passes.
# usage: check_layers.sh SOURCE_ROOT
set -uo pipefail
root=${1:?source folder}
check="$root/scripts/check_layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# name | file | line written into it | expected exit status
cases=(
  'own headers|model/a.cpp|#include "model/records.h"|0'
  'engine uses the model|engine/b.cpp|#include "model/ui_calls.h"|0'
  'standard header|model/a.cpp|#include <vector>|0'
  'a comment that names a window file|model/a.cpp|// defined in shell/mdi.cpp|0'
  'the shell|model/a.cpp|#include "shell/mdi.h"|1'
  'the views from a header|model/a.h|#include "views/view_colours.h"|1'
  'the sheets|engine/b.cpp|#include "sheets/windows.h"|1'
  'the reports|model/a.cpp|#include "reports/report_options.h"|1'
  'the resources|engine/b.cpp|#include "resources/string_table.h"|1'
  'the platform|model/a.cpp|#include "platform/win.h"|1'
  'the headless calls|model/a.cpp|#include "headless/ui_log.h"|1'
  'indented with a space after the hash|model/a.cpp|  #  include "shell/frame.h"|1'
  'in angle brackets|model/a.cpp|#include <platform/types.h>|1'
  'a Qt class|engine/b.cpp|#include <QString>|1'
  'a Qt module path|model/a.cpp|#include <QtCore/QString>|1'
  'a Qt module|model/a.cpp|#include <QtWidgets>|1'
)

for row in "${cases[@]}"; do
  IFS='|' read -r name file line expect <<<"$row"
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/model" "$tree/engine"
  printf '#pragma once\n#include <cstdio>\n' >"$tree/model/records.h"
  printf '%s\nint x;\n' "$line" >"$tree/$file"
  out=$(bash "$check" "$tree" 2>&1)
  status=$?
  if [ "$status" -ne "$expect" ]; then
    echo "FAIL: $name: exit $status, expected $expect: $out"
    failures=$((failures + 1))
  elif [ "$expect" -ne 0 ] && ! grep -qF "$file:1:" <<<"$out"; then
    echo "FAIL: $name: the offending line is not named: $out"
    failures=$((failures + 1))
  fi
done

# A tree without an engine folder is not a tree the check understands.
rm -rf "$work/tree" && mkdir -p "$work/tree/model"
bash "$check" "$work/tree" >/dev/null 2>&1
status=$?
if [ "$status" -ne 2 ]; then
  echo "FAIL: a tree without engine/: exit $status, expected 2"
  failures=$((failures + 1))
fi

# The project itself keeps to its layers.
if ! out=$(bash "$check" "$root" 2>&1); then
  echo "FAIL: the project's own tree: $out"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "check_layers: all ${#cases[@]} include cases and the project tree as expected"
