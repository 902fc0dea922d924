# Physics: one step with six buses on a ground (one driving), and a whole headless frame of such a
# scene (fixed steps, inputs, telemetry, camera).
add_executable(bench_physics ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
target_link_libraries(bench_physics PRIVATE busline_vehicles busline_runtime benchmark::benchmark_main)
busline_warnings(bench_physics)
