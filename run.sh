#!/usr/bin/env bash
# Installs what the build needs (when missing), builds the engine in Release and
# starts it from the repository root, where it reads default.ini. Arguments go
# to the engine: ./run.sh xboard, ./run.sh wac 1, ...
set -euo pipefail
cd "$(dirname "$0")"
tools/install-missing.sh g++ cmake make
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target zorq >/dev/null
exec ./build/zorq "$@"
