#!/usr/bin/env bash
# Installs what is missing, builds out of tree and starts the stand-in host on
# the demo database (created on first start, never overwritten).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel
exec build/bin/halvora_host --demo "$@"
