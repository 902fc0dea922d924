add_executable(bench_core core_bench.cpp)
target_link_libraries(bench_core PRIVATE busline_core benchmark::benchmark_main)
busline_warnings(bench_core)
