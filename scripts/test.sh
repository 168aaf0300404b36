#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build, then once more
# under AddressSanitizer and UndefinedBehaviorSanitizer. Ends with the list of
# test cases that were skipped, each with its reason.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# $JOBS, when set, bounds the build and the tests run at once.
jobs=${JOBS:-$(nproc)}
status=0
runs=()

"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFD_WERROR=ON
runs+=("$root/build")
(cd "$root/build" && ctest --output-on-failure --timeout 900 -j"$jobs") || status=$?

if [ "$status" -eq 0 ]; then
  "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DFD_SANITIZE=ON -DFD_BUILD_BENCH=OFF
  runs+=("$root/build-asan")
  (cd "$root/build-asan" && \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    ctest --output-on-failure --timeout 1800 -j"$jobs") || status=$?
fi

echo
"$root/scripts/skipped.sh" "${runs[@]}"
exit "$status"
