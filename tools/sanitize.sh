#!/usr/bin/env bash
# Runs the tests under the sanitizers: tools/sanitize.sh asan|tsan [--unit-only]
#
#   asan  build-checked (tools/instrumented-build.sh, shared with the fuzz targets): clang's
#         AddressSanitizer with LeakSanitizer, and UndefinedBehaviorSanitizer with every
#         check fatal; the unit suite, then the end-to-end suite (whose Hub, maker server
#         and stand-in Studio are built the same way).
#   tsan  build-tsan: ThreadSanitizer; the unit tests of the threaded parts (listed below).
#
# Configures and builds the folder when needed. Every sanitized process of a run, the ones
# the tests start included, writes its reports into <build>/sanitizer-reports/<suite>/, so
# a report inside a child process fails the run even when the test itself passed. Prints
# one line per suite and exits with 1 on any failed test or any report.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
settings="$root/tools/sanitizers"

usage()
{
    echo "Usage: tools/sanitize.sh asan|tsan [--unit-only]" >&2
    exit 2
}

kind="${1:-}"
unit_only=0
[[ $# -ge 1 ]] && shift
for argument in "$@"; do
    case "$argument" in
        --unit-only) unit_only=1 ;;
        *) usage ;;
    esac
done

case "$kind" in
    asan) build="${VORN_HUB_CHECKED_BUILD:-$root/build-checked}" ;;
    tsan)
        build="${VORN_HUB_TSAN_BUILD:-$root/build-tsan}"
        unit_only=1
        ;;
    *) usage ;;
esac

# The unit tests that exercise the threads: the install worker and the install flow that
# drives it, the network thread behind the account, purchase and update flows, the command
# port's server and the messages it hands to the message thread, and the picture loaders.
tsan_filter="InstallWorker.*:InstallFlowTest.*:InstallSteps.*"
tsan_filter+=":AccountFlow.*:PurchaseFlow.*:HubUpdateFlow.*"
tsan_filter+=":CommandServer.*:PortCommand.*:WaitRequest.*:TestPortTest.*:TestPortCommands.*"
tsan_filter+=":PicturesTest.*:PicturesShutDown.*"

# Joins an options file's lines (comments and blank lines left out) with colons.
options_from()
{
    grep -v '^[[:space:]]*#' "$1" | sed '/^[[:space:]]*$/d' | paste -sd: -
}

symbolizer="$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)"

# Points every sanitized process started from here on at one reports folder.
use_reports_folder()
{
    local reports="$1"
    rm -rf "$reports"
    mkdir -p "$reports"
    local common="log_path=$reports/report${symbolizer:+:external_symbolizer_path=$symbolizer}"
    if [[ $kind == asan ]]; then
        export ASAN_OPTIONS="$(options_from "$settings/asan.options"):$common"
        export UBSAN_OPTIONS="$(options_from "$settings/ubsan.options"):$common"
        export LSAN_OPTIONS="$(options_from "$settings/lsan.options"):suppressions=$settings/lsan.supp"
    else
        export TSAN_OPTIONS="$(options_from "$settings/tsan.options"):suppressions=$settings/tsan.supp:$common"
    fi
}

# Prints the first line of each report in the folder; true when there was none.
no_reports_in()
{
    local reports="$1" found=0 report
    for report in "$reports"/report*; do
        [[ -s $report ]] || continue
        found=1
        echo "  report: $report"
        grep -m 1 -E 'ERROR: |WARNING: |runtime error' "$report" | sed 's/^/    /' || true
    done
    return "$found"
}

# The build runs the test programs once to list their tests: they are sanitized too.
use_reports_folder "$build/sanitizer-reports/build"
targets=(hub_unit_tests)
((unit_only)) || targets+=(hub_e2e_tests)
build_targets()
{
    if [[ $kind == asan ]]; then
        "$root/tools/instrumented-build.sh" "$@"
        return
    fi
    # -O1 keeps the instrumented code quick enough for the time limits. GCC's
    # maybe-uninitialized check gives false alarms on instrumented code (inside <regex>, for
    # one); the normal build still runs it with warnings as errors.
    local flags="-O1 -Wno-maybe-uninitialized"
    if [[ ! -f "$build/build.ninja" ]]; then
        nice -n 15 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_HUB_DEV_KEY=ON -DVORN_HUB_WERROR=ON \
            -DVORN_HUB_BENCHMARKS=OFF -DVORN_HUB_SANITIZERS=thread "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" >/dev/null
    fi
    nice -n 15 cmake --build "$build" -j "$(nproc)" --target "$@"
}
if ! build_targets "${targets[@]}"; then
    no_reports_in "$build/sanitizer-reports/build" || true
    exit 1
fi

# Tests that make windows need a display with a window manager; the end-to-end tests start
# their own either way.
display=("$root/tools/with-desktop.sh")

failed=0
summaries=()

# run_suite NAME PROGRAM [ARGUMENT...]: runs one GoogleTest program with its own reports.
run_suite()
{
    local name="$1"
    shift
    local reports="$build/sanitizer-reports/$name"
    local log="$build/sanitizer-reports/$name.log"
    use_reports_folder "$reports"

    echo "== $kind $name: $* (log: $log)"
    local started status=0
    started=$(date +%s)
    "${display[@]}" nice -n 15 "$@" --gtest_brief=1 >"$log" 2>&1 || status=$?
    local seconds=$(($(date +%s) - started))

    local ran passed failures
    ran="$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | tail -n 1)"
    passed="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)"
    failures="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:.*/\1/p' "$log" | tail -n 1)"
    grep '^\[  FAILED  \] [A-Za-z]' "$log" | sort -u | sed 's/^/  /' || true

    local verdict=ok
    if ! no_reports_in "$reports"; then
        verdict="SANITIZER REPORTS in $reports"
    fi
    if ((status != 0)) || [[ -n $failures ]]; then
        [[ $verdict == ok ]] && verdict="FAILED (exit code $status)" || verdict="FAILED (exit code $status), $verdict"
    fi
    [[ $verdict == ok ]] || failed=1
    summaries+=("$(printf '%-5s %-5s %5s tests run, %5s passed, %3s failed in %5ss  %s' \
        "$kind" "$name" "${ran:-?}" "${passed:-0}" "${failures:-0}" "$seconds" "$verdict")")
}

if [[ $kind == asan ]]; then
    run_suite unit "$build/tests/hub_unit_tests"
    if ((! unit_only)); then
        export VORN_E2E_OWN_DISPLAY=1
        run_suite e2e "$build/tests/hub_e2e_tests"
    fi
else
    run_suite unit "$build/tests/hub_unit_tests" "--gtest_filter=$tsan_filter"
fi

echo
printf '%s\n' "${summaries[@]}"
exit "$failed"
