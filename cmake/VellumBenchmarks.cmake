# Benchmarks are built with the tests but only run by hand.

find_package (benchmark REQUIRED)

file (GLOB benchmark_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/benchmarks/*.cpp")
add_executable (vellum-benchmarks ${benchmark_sources})
target_include_directories (vellum-benchmarks PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries (vellum-benchmarks PRIVATE vellum_all benchmark::benchmark)
target_compile_definitions (vellum-benchmarks PRIVATE VELLUM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_precompile_headers (vellum-benchmarks REUSE_FROM vellum_precompiled)

# The large pictures of the picture benchmark are made as the tests make them:
# by the test support library, when the tests are built as well, rather than
# compiling its source a second time.
if (TARGET vellum_test_support)
    target_link_libraries (vellum-benchmarks PRIVATE vellum_test_support)
else()
    target_sources (vellum-benchmarks PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/LargePictures.cpp")
endif()

# The start-up benchmark (benchmarks/startup/run): an empty JUCE window built
# like the program, and a probe that times a program's first window.
add_executable (vellum-empty-window "${PROJECT_SOURCE_DIR}/benchmarks/startup/EmptyWindow.cpp")
target_link_libraries (vellum-empty-window PRIVATE vellum_juce)

pkg_check_modules (XDAMAGE IMPORTED_TARGET x11 xdamage)
if (XDAMAGE_FOUND)
    add_executable (vellum-startup-probe "${PROJECT_SOURCE_DIR}/benchmarks/startup/StartupProbe.cpp")
    target_link_libraries (vellum-startup-probe PRIVATE PkgConfig::XDAMAGE)
endif()
