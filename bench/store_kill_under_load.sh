#!/bin/sh
# Runs the store's kill test again and again beside a CPU hog and a disk hog, the way a busy
# player's machine would be, and counts cycles and failed ones.
#   bench/store_kill_under_load.sh [BUILD_DIR] [REPEATS] [CPU_HOGS]
# Each repeat is 24 kill cycles. Defaults: build/default, 20 repeats, one hog per core.
set -u
build=${1:-build/default}
repeats=${2:-20}
hogs=${3:-$(nproc)}
test_store="$build/tests/platform/store/test_store"
[ -x "$test_store" ] || { echo "no $test_store: build test_store first" >&2; exit 2; }

scratch=$(mktemp -d)
pids=""
stop() {
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap stop EXIT INT TERM

i=0
while [ "$i" -lt "$hogs" ]; do
  sh -c 'while :; do :; done' &
  pids="$pids $!"
  i=$((i + 1))
done
# Writes and syncs 64 MiB over and over, beside the test's own temporary folder.
sh -c "while :; do dd if=/dev/zero of=$scratch/hog bs=1M count=64 conv=fsync 2>/dev/null; done" &
pids="$pids $!"

log="$scratch/kill.log"
"$test_store" --gtest_filter='*StoreKillTest*' --gtest_repeat="$repeats" >"$log" 2>&1
# A lost key is named again by every later cycle of its run: count each once per run.
lost_keys=$(awk '/^\[ RUN/ { run++ } / was set over 0.1 s before the kill/ { seen[run " " $1] = 1 }
                 END { print length(seen) }' "$log")
failed_runs=$(grep -c '^\[  FAILED  \] Plans' "$log" 2>/dev/null || true)
echo "load: $hogs CPU hogs and a disk hog; $(cat /proc/loadavg)"
echo "kill cycles: $((repeats * 24)), cold keys lost: $lost_keys, failing runs of 12 cycles: $failed_runs"
grep -A3 'Failure' "$log" | head -40
