# Stored settings: the cost of a set beside a direct SQLite commit, and of a writer's batch.
add_executable(bench_store ${CMAKE_CURRENT_LIST_DIR}/store_bench.cpp)
target_link_libraries(bench_store PRIVATE busline_store SQLite::SQLite3 benchmark::benchmark_main)
busline_warnings(bench_store)

# Frames of a scene while the writer commits, beside frames without a writer.
add_executable(bench_store_frames ${CMAKE_CURRENT_LIST_DIR}/store_frames_bench.cpp)
target_link_libraries(bench_store_frames PRIVATE busline_runtime benchmark::benchmark_main)
busline_warnings(bench_store_frames)
