#!/usr/bin/env bash
# Installs what is missing, builds out of tree and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# The database-facing tests once more, on a throw-away PostgreSQL server.
bash scripts/test-on-postgresql.sh build

# --- The same suite built by clang with AddressSanitizer and UndefinedBehaviorSanitizer ---
# Catches leaks, use-after-free and undefined behaviour that the GCC build lets pass.
# Undefined behaviour aborts the test instead of printing and going on; a leak fails it
# at exit. Debug keeps Qt's inline range checks on and builds faster than an optimised build.
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="$sanitize -D_GLIBCXX_ASSERTIONS" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" -DCMAKE_MODULE_LINKER_FLAGS="$sanitize"
cmake --build build-asan --parallel
ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1" \
UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)"
