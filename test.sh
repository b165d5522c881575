#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors
# (KX_WERROR=OFF lifts that), and runs every test;
# then builds the fuzz targets with clang (ASan, UBSan, libFuzzer) in a second directory and
# runs each over its seeds for a bounded count (KX_TEST_FUZZ=0 skips this step).
set -euo pipefail
cd "$(dirname "$0")"
# Compiler cache hits across checkouts in different folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Test programs read their main headers precompiled; the cache keeps such compiles only so.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
scripts/deps.sh
build=${KX_TEST_BUILD_DIR:-build/test}
# The benchmarks run from a Release tree; KX_TEST_BENCH=ON (CI) compiles them here as well.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON \
  -DKX_WERROR="${KX_WERROR:-ON}" -DKX_BUILD_BENCH="${KX_TEST_BENCH:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
cd "$build"
# The label "nested" builds the library once more (as a subproject, shared): with KX_TEST_NESTED=1.
exclude=(-LE nested)
[[ "${KX_TEST_NESTED:-0}" == 1 ]] && exclude=()
ctest --output-on-failure -j "$(nproc)" --timeout 600 "${exclude[@]}"
cd - >/dev/null

[[ "${KX_TEST_FUZZ:-1}" == 0 ]] && exit 0
# Only the layers the fuzz targets need are built there (target kx_fuzz).
fuzz=${KX_FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON \
  -DKX_FUZZ=ON -DKX_WERROR="${KX_WERROR:-ON}" >/dev/null
cmake --build "$fuzz" -j "$(nproc)" --target kx_fuzz
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$fuzz" --output-on-failure -j "$(nproc)" -L fuzz
