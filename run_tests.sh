#!/usr/bin/env bash
# Installs what the tests need (when missing), then builds and runs every test
# twice: an optimised build, then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own directory; then runs the fuzz targets
# for a short while.
set -euo pipefail
cd "$(dirname "$0")"
# The compilers and GoogleTest; clang and its runtime for the fuzz targets;
# xboard on a virtual display (xdotool plays a person's part there) and
# pgn-extract for the tests against real readers.
tools/install-missing.sh g++ cmake make libgtest-dev clang libclang-rt-14-dev \
    xboard xvfb xauth xdotool pgn-extract
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZORQ_WERROR=ON -DBUILD_TESTING=ON
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORQ_SANITIZE=ON -DZORQ_WERROR=ON -DBUILD_TESTING=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan -j "$jobs" --output-on-failure --no-tests=error

# The fuzz targets (clang and libFuzzer), each run briefly from its seed
# corpus; what they find goes to a scratch corpus, never to the committed one.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORQ_FUZZ=ON -DZORQ_WERROR=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j "$jobs" --target fuzz_setup fuzz_commands
fuzz_dir="$PWD/build-fuzz/fuzz-runs"
passed=0
failed=0
for target in setup commands; do
    rm -rf "$fuzz_dir/$target"
    mkdir -p "$fuzz_dir/$target/corpus"
    dict=()
    [ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
    if "build-fuzz/tests/fuzz/fuzz_$target" -max_total_time=20 -max_len=2048 -timeout=25 "${dict[@]}" \
        -artifact_prefix="$fuzz_dir/$target/" "$fuzz_dir/$target/corpus" "$PWD/tests/fuzz/corpus/$target" \
        >"$fuzz_dir/$target/log.txt" 2>&1; then
        passed=$((passed + 1))
        echo "fuzz_$target: passed ($(grep -a 'DONE' "$fuzz_dir/$target/log.txt" | tail -1))"
    else
        failed=$((failed + 1))
        echo "fuzz_$target: FAILED; the end of its log:"
        tail -n 60 "$fuzz_dir/$target/log.txt"
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
