# The autopilot through every city level: game seconds from the objective dialog's OK to the
# level-complete dialog, beside the level's LevelTime.
add_executable(bench_autopilot ${CMAKE_CURRENT_LIST_DIR}/autopilot_bench.cpp)
target_link_libraries(bench_autopilot PRIVATE busline_app benchmark::benchmark_main)
target_compile_definitions(bench_autopilot PRIVATE BUSLINE_ASSETS_DIR="${BUSLINE_ASSETS_DIR}")
busline_warnings(bench_autopilot)
