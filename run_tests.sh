#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer in its own directory.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZORQ_WERROR=ON -DBUILD_TESTING=ON
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORQ_SANITIZE=ON -DZORQ_WERROR=ON -DBUILD_TESTING=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan -j "$jobs" --output-on-failure --no-tests=error
