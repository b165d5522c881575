#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 600) each, merges the inputs that add coverage
# into the target's checked-in corpus (the first seed directory), and prints a table: target,
# executions, coverage, crashes. Crashing, leaking and hanging inputs are kept in
# build/fuzz/artifacts/<target>/; the exit status is 1 when there is any.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=${KX_FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON \
  -DKX_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target kx_fuzz >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

rows=()
failed=0
while IFS='|' read -r name binary dict maxlen seeds; do
  [[ -n "$name" ]] || continue
  read -r -a dirs <<<"$seeds"
  work="$build/fuzz_runs/$name"
  artifacts="$build/artifacts/$name"
  rm -rf "$work"
  mkdir -p "$work" "$artifacts"
  args=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -print_final_stats=1
        -artifact_prefix="$artifacts/")
  [[ -n "$dict" ]] && args+=(-dict="$dict")
  [[ -n "$maxlen" ]] && args+=(-max_len="$maxlen")
  log="$work.log"
  echo "fuzzing $name for ${seconds}s ..." >&2
  status=0
  "$binary" "${args[@]}" "$work" "${dirs[@]}" >"$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  crashes=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  if [[ $status -ne 0 || $crashes -ne 0 ]]; then
    failed=1
    echo "$name: exit status $status; log in $log" >&2
  fi
  # New coverage into the checked-in corpus.
  "$binary" -merge=1 ${maxlen:+-max_len=$maxlen} "${dirs[0]}" "$work" >>"$log" 2>&1 || true
  rows+=("$(printf '%-14s %12s %10s %8s' "$name" "${execs:-?}" "${cov:-?}" "$crashes")")
done <"$build/fuzz_targets.txt"

printf '%-14s %12s %10s %8s\n' target executions coverage crashes
printf '%s\n' "${rows[@]}"
exit $failed
