# A headless frame of a real level scene (Level3) with its six buses, one of them driving, beside
# the physics step alone.
add_executable(bench_level ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp)
target_link_libraries(bench_level PRIVATE
  busline_app benchmark::benchmark_main)
target_compile_definitions(bench_level PRIVATE BUSLINE_ASSETS_DIR="${BUSLINE_ASSETS_DIR}")
busline_warnings(bench_level)
