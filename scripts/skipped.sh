#!/usr/bin/env bash
# scripts/skipped.sh BUILD-DIR...
# Lists every case the last ctest run of each build folder skipped, with the
# reason it gave: a GoogleTest case (GTEST_SKIP) runs inside a test program
# that ctest counts as passed, a skipped end-to-end check prints "skip - ",
# and a whole run that cannot start here ends with status 77 ("SKIP: ").
# Prints "Skipped cases: none" when nothing was skipped.
set -euo pipefail
total=0
for dir in "$@"; do
  log=$dir/Testing/Temporary/LastTest.log
  [ -f "$log" ] || continue
  lines=$(awk -v build="$(basename "$dir")" '
    / Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); program = $0; next }
    /^\[ RUN      \] / { name = substr($0, 14); reason = ""; skipping = 0; next }
    skipping && /^\[  SKIPPED \] / {
      if (reason == "") reason = "(no reason given)"
      printf "  %s %s: %s: %s\n", build, program, name, reason
      skipping = 0; name = ""; next
    }
    /: Skipped$/ && name != "" { skipping = 1; next }
    skipping { if ($0 != "") reason = (reason == "" ? $0 : reason " " $0); next }
    /^skip - / { printf "  %s %s: %s\n", build, program, substr($0, 8); next }
    /^SKIP: / { printf "  %s %s (whole run): %s\n", build, program, substr($0, 7); next }
  ' "$log")
  if [ -n "$lines" ]; then
    [ "$total" -gt 0 ] || echo "Skipped cases (they did not run):"
    echo "$lines"
    total=$((total + $(printf '%s\n' "$lines" | wc -l)))
  fi
done
[ "$total" -gt 0 ] || echo "Skipped cases: none"
