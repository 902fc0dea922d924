# The game in its window on software GL: cold start to the main menu's first frame, and a whole
# frame of Level1 in play at 1280x720. `cmake --build DIR --target bench_window_report` runs it
# under xvfb-run with LP_NUM_THREADS 1, 2 and 8 and prints the figures (bench/window.sh).
add_executable(bench_window ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
target_link_libraries(bench_window PRIVATE busline_app benchmark::benchmark_main)
target_compile_definitions(bench_window PRIVATE
  BUSLINE_ASSETS_DIR="${BUSLINE_ASSETS_DIR}"
  BUSLINE_BINARY="$<TARGET_FILE:busline>")
add_dependencies(bench_window busline)
busline_warnings(bench_window)
add_custom_target(bench_window_report
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/window.sh $<TARGET_FILE:bench_window>
  DEPENDS bench_window busline
  USES_TERMINAL)
