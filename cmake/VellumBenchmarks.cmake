# Benchmarks are built with the tests but only run by hand.

find_package (benchmark REQUIRED)

file (GLOB benchmark_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/benchmarks/*.cpp")
if (benchmark_sources)
    add_executable (vellum-benchmarks ${benchmark_sources})
    target_link_libraries (vellum-benchmarks PRIVATE vellum_all benchmark::benchmark)
    target_compile_definitions (vellum-benchmarks PRIVATE VELLUM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
