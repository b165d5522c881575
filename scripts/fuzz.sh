#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 600) each, merges the inputs that add coverage
# into the target's checked-in corpus (the first seed directory), and prints a table: target,
# executions, coverage, crashes. Crashing, leaking and hanging inputs are kept in
# build/fuzz/artifacts/<target>/; the exit status is 1 when there is any.
# -j N runs N targets at a time (default 1); each target still gets SECONDS of its own.
# Usage: scripts/fuzz.sh [-j N] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/fuzz.sh [-j N] [SECONDS]" >&2; exit 2; }
parallel=1
while getopts "j:" opt; do
  case $opt in
    j) parallel=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ "$parallel" =~ ^[1-9][0-9]*$ ]] || usage
seconds=${1:-600}
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=${KX_FUZZ_BUILD_DIR:-build/fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON \
  -DKX_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target kx_fuzz >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

# Runs one target, merges its finds and writes its table row to $build/fuzz_runs/NAME.row
# (and "failed" to NAME.failed when it crashed, leaked, hung or exited with an error).
run_target() {
  local name=$1 binary=$2 dict=$3 maxlen=$4 seeds=$5
  local -a dirs args
  read -r -a dirs <<<"$seeds"
  local work="$build/fuzz_runs/$name" artifacts="$build/artifacts/$name"
  rm -rf "$work" "$work.row" "$work.failed"
  mkdir -p "$work" "$artifacts"
  args=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -print_final_stats=1
        -artifact_prefix="$artifacts/")
  [[ -n "$dict" ]] && args+=(-dict="$dict")
  [[ -n "$maxlen" ]] && args+=(-max_len="$maxlen")
  local log="$work.log"
  echo "fuzzing $name for ${seconds}s ..." >&2
  local status=0
  "$binary" "${args[@]}" "$work" "${dirs[@]}" >"$log" 2>&1 || status=$?
  local execs cov crashes
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  crashes=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  if [[ $status -ne 0 || $crashes -ne 0 ]]; then
    echo failed >"$work.failed"
    echo "$name: exit status $status; log in $log" >&2
  fi
  # New coverage into the checked-in corpus.
  "$binary" -merge=1 ${maxlen:+-max_len=$maxlen} "${dirs[0]}" "$work" >>"$log" 2>&1 || true
  printf '%-14s %12s %10s %8s\n' "$name" "${execs:-?}" "${cov:-?}" "$crashes" >"$work.row"
}

mkdir -p "$build/fuzz_runs"
names=()
while IFS='|' read -r name binary dict maxlen seeds; do
  [[ -n "$name" ]] || continue
  names+=("$name")
  while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
  run_target "$name" "$binary" "$dict" "$maxlen" "$seeds" &
done <"$build/fuzz_targets.txt"
wait

failed=0
printf '%-14s %12s %10s %8s\n' target executions coverage crashes
for name in "${names[@]}"; do
  cat "$build/fuzz_runs/$name.row" 2>/dev/null || printf '%-14s %12s %10s %8s\n' "$name" '?' '?' '?'
  [[ -e "$build/fuzz_runs/$name.failed" || ! -e "$build/fuzz_runs/$name.row" ]] && failed=1
done
exit $failed
