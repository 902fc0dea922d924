#!/bin/sh
# Runs the window benchmarks (bench_window) under Xvfb at 1280x720 on Mesa's software GL, once per
# llvmpipe thread count, and prints the figures beside their targets: cold start to the main
# menu's first frame at most 400 ms; Level1 at 60 fps or more with 8 threads.
#   bench/window.sh build/default/bench/bench_window    (or: cmake --build B --target bench_window_report)
set -eu
bench=${1:?usage: window.sh PATH/TO/bench_window}
command -v xvfb-run >/dev/null || { echo "window.sh: xvfb-run is needed (scripts/bootstrap installs it)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # THREADS FILTER FILE
  LP_NUM_THREADS=$1 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x720x24" "$bench" --benchmark_filter="$2" \
    --benchmark_format=csv >"$3" 2>"$out/err" || { cat "$out/err" >&2; exit 1; }
}
# A column of the first CSV row whose name matches ROW: the header is
# name,iterations,real_time,cpu_time,time_unit,...,"counter",... (counters in quotes).
field() {  # FILE COLUMN-NAME [ROW]
  awk -F, -v want="$2" -v row="${3:-BM_}" '
    NR == 1 { for (i = 1; i <= NF; i++) { n = $i; gsub(/"/, "", n); col[n] = i }; next }
    $1 ~ row { print $(col[want]); exit }' "$1"
}
run 8 BM_ColdStartToMainMenu "$out/cold.csv"
printf 'cold start to the main menu'"'"'s first frame: %.0f ms median of 10 (target <= 400 ms)\n' \
  "$(field "$out/cold.csv" real_time _median)"
for threads in 1 2 8; do
  run "$threads" BM_Level1Frame "$out/level$threads.csv"
  csv=$out/level$threads.csv
  ms=$(field "$csv" real_time)
  printf 'Level1 at 1280x720, LP_NUM_THREADS=%s: %.1f ms a frame (drawing %.1f, swap %.1f), %.0f fps%s\n' \
    "$threads" "$ms" "$(field "$csv" draw_ms)" "$(field "$csv" swap_ms)" \
    "$(awk -v ms="$ms" 'BEGIN { print 1000 / ms }')" \
    "$([ "$threads" = 8 ] && echo ' (target >= 60 fps)' || true)"
done
