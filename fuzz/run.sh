#!/usr/bin/env bash
# Runs each fuzz harness for SECONDS (all four unless some are named) from the seed corpora plus
# what earlier runs found, under build/fuzz/runs: corpus/NAME grows, crashes/NAME keeps any
# crashing input, NAME.log the run. Extra libFuzzer flags come from FUZZ_ARGS (a long run:
# FUZZ_ARGS="-fork=4 -ignore_crashes=1" fuzz/run.sh 3600). Fails when a harness crashed.
# Build first: cmake --preset fuzz && cmake --build --preset fuzz
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
secs=${1:?usage: fuzz/run.sh SECONDS [HARNESS...]}
shift
harnesses=("$@")
((${#harnesses[@]})) || harnesses=(fuzz_scene fuzz_build fuzz_script fuzz_store)
bin=build/fuzz/fuzz
out=build/fuzz/runs
fuzz/seeds.sh "$out/seeds" || exit 2
# The harnesses write their files below TMPDIR: memory, where there is some, since the store's
# commits wait on the disk's syncs.
[[ -w /dev/shm ]] && export TMPDIR=${TMPDIR:-/dev/shm}

failed=()
for h in "${harnesses[@]}"; do
  [[ -x $bin/$h ]] || { echo "run.sh: $bin/$h is not built" >&2; exit 2; }
  mkdir -p "$out/corpus/$h" "$out/crashes/$h"
  dict=()
  [[ $h == fuzz_script ]] || [[ $h == fuzz_store ]] || dict=(-dict=fuzz/json.dict)
  # shellcheck disable=SC2086 # FUZZ_ARGS is a list of flags
  "$bin/$h" -max_total_time="$secs" -timeout=10 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$out/crashes/$h/" ${FUZZ_ARGS:-} "$out/corpus/$h" "$out/seeds/$h" \
    >"$out/$h.log" 2>&1
  code=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$h.log" | grep -o '[0-9]*$' | tail -1)
  echo "$h: ${runs:-?} runs in ${secs} s, exit $code"
  ((code == 0)) || failed+=("$h")
done
((${#failed[@]} == 0)) || { echo "run.sh: crashed: ${failed[*]} (see $out/crashes)" >&2; exit 1; }
