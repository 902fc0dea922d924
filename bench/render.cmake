# The window renderer's scene pass on Level1 (shadow map, sky, instanced meshes, flares), GPU work
# included; run under xvfb-run, once per LP_NUM_THREADS.
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(bench_render PRIVATE busline_app benchmark::benchmark)
target_compile_definitions(bench_render PRIVATE BUSLINE_ASSETS_DIR="${BUSLINE_ASSETS_DIR}")
busline_warnings(bench_render)
