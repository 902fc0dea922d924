add_executable(bench_audio audio_bench.cpp)
target_link_libraries(bench_audio PRIVATE busline_audio benchmark::benchmark_main)
busline_warnings(bench_audio)
