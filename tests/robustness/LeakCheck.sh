#!/usr/bin/env bash
# The leak-checked run of the end-to-end tests: LeakSanitizer on in every process they start (the tests, and the
# game programs they launch), each process's reports written to its own file, and the run failed by any report
# at all, even one from a child whose exit status nobody reads. The canary goes first: it must be caught, or the
# checker is not working and a clean result would mean nothing.
# Usage: LeakCheck.sh CANARY TEST_BINARY GTEST_FILTER
set -uo pipefail
canary="$1"
binary="$2"
filter="$3"
reports="$(mktemp -d "${TMPDIR:-/tmp}/tindleby-leaks-XXXXXX")"
trap 'rm -rf "$reports"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:log_path=$reports/asan"
export LSAN_OPTIONS="report_objects=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"

"$canary" >/dev/null
if ! grep -qs "ERROR: LeakSanitizer: detected memory leaks" "$reports"/asan.*; then
    echo "leak check: the canary's leak was not reported; the leak checker is not working" >&2
    exit 1
fi
rm -f "$reports"/*

"$binary" --gtest_filter="$filter" --gtest_brief=1
status=$?
found=("$reports"/*)
if [ -e "${found[0]}" ]; then
    echo "leak check: sanitizer reports from ${#found[@]} processes:" >&2
    for report in "${found[@]}"; do
        echo "---- $(basename "$report")" >&2
        cat "$report" >&2
    done
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "leak check: the tests failed (status $status)" >&2
    exit "$status"
fi
echo "leak check: no leak and no sanitizer report in any process of: $filter"
