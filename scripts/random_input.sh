#!/usr/bin/env bash
# Drives 10,000 random input events (or EVENTS) into the demo's main window in each of the
# seven styles at 96, 144 and 192 DPI, in the sanitized test build; not part of CI.
# Usage: scripts/random_input.sh [-j N] [SEED [EVENTS]]
# A failure prints the seed, style, density and event index to replay it with
#   KX_RANDOM_SEED=... KX_RANDOM_DPI=... KX_RANDOM_EVENTS=... \
#     build/test/tests/app/test_app_random --gtest_filter='*/STYLE'
set -euo pipefail
cd "$(dirname "$0")/.."
parallel=2
while getopts "j:" opt; do
  case $opt in
    j) parallel=$OPTARG ;;
    *) echo "usage: scripts/random_input.sh [-j N] [SEED [EVENTS]]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
seed=${1:-$(date +%s)}
events=${2:-10000}
[[ "$seed" =~ ^[0-9]+$ && "$events" =~ ^[0-9]+$ && "$parallel" =~ ^[1-9][0-9]*$ ]] || {
  echo "SEED, EVENTS and N are whole numbers" >&2
  exit 2
}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
build=${KX_RANDOM_BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON >/dev/null
nice cmake --build "$build" -j2 --target test_app_random >/dev/null
echo "random input: seed $seed, $events events per style and density"
cd "$build"
KX_RANDOM_SEED=$seed KX_RANDOM_EVENTS=$events \
  ctest -L random_input -j "$parallel" --timeout 36000 --output-on-failure
