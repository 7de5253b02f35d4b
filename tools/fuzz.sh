#!/usr/bin/env bash
# Runs the libFuzzer targets in fuzz/: tools/fuzz.sh [SECONDS] [TARGET...]
#
# Builds the targets in the instrumented build folder, build-checked (clang 14 with
# libFuzzer's coverage and the address and undefined-behaviour checks; see
# tools/instrumented-build.sh, which the sanitized test runs share), then runs each target (all of them when none is
# named) for SECONDS (60 by default), one after the other, on a scratch copy of its seed
# corpus, so the committed corpus never grows. Prints one line per target with its
# executions and whether it found anything; an input that crashed, leaked, broke a check or
# hung is kept under build-checked/fuzz/findings/<target>/ with the log beside it. Exits with 1
# when any target found something.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_HUB_CHECKED_BUILD:-$root/build-checked}"

seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
    for source in "$root"/fuzz/*Fuzzer.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
for target in "${targets[@]}"; do
    if [[ ! -f "$root/fuzz/$target.cpp" ]]; then
        echo "No fuzz target $target (fuzz/$target.cpp)" >&2
        exit 2
    fi
done

"$root/tools/instrumented-build.sh" "${targets[@]}"

# Inputs that go through files are written to memory when it can be had.
scratch_parent=/dev/shm
[[ -d $scratch_parent && -w $scratch_parent ]] || scratch_parent="${TMPDIR:-/tmp}"
scratch="$(mktemp -d "$scratch_parent/vorn-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

symbolizer="$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0${symbolizer:+:external_symbolizer_path=$symbolizer}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${symbolizer:+:external_symbolizer_path=$symbolizer}"

findings_root="$build/fuzz/findings"
failed=0
for target in "${targets[@]}"; do
    work="$scratch/$target"
    findings="$findings_root/$target"
    mkdir -p "$work/corpus" "$work/tmp" "$findings"
    if [[ -d "$root/fuzz/corpus/$target" ]]; then
        cp -R "$root/fuzz/corpus/$target/." "$work/corpus/"
    fi

    options=(-max_total_time="$seconds" -detect_leaks=1 -timeout=10 -print_final_stats=1
             -artifact_prefix="$findings/")
    if [[ -f "$root/fuzz/dictionaries/$target.dict" ]]; then
        options+=(-dict="$root/fuzz/dictionaries/$target.dict")
    fi

    log="$findings_root/$target.log"
    touch "$work/started"
    status=0
    TMPDIR="$work/tmp" nice -n 15 "$build/fuzz/$target" "${options[@]}" "$work/corpus" >"$log" 2>&1 || status=$?

    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    found="$(find "$findings" -maxdepth 1 -type f -newer "$work/started" -printf '%f\n' | head -n 1)"
    # Assertions inside JUCE's own sources only log (the project's own stop the run).
    assertions="$(grep -c '^JUCE Assertion failure' "$log" || true)"
    note=""
    if ((assertions > 0)); then
        note="  ($assertions JUCE assertions logged, first: $(grep -m 1 '^JUCE Assertion failure' "$log" | sed 's/^JUCE Assertion failure in //'))"
    fi
    if ((status != 0)) || [[ -n $found ]]; then
        failed=1
        printf '%-24s %12s executions in %ss  FOUND %s (log: %s)%s\n' "$target" "${executions:-?}" "$seconds" "${found:-a failure}" "$log" "$note"
    else
        printf '%-24s %12s executions in %ss  nothing found%s\n' "$target" "${executions:-?}" "$seconds" "$note"
    fi
done
exit "$failed"
