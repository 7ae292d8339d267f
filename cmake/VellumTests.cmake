# Every tests/<folder>/**/*_test.cpp joins the test program of its folder
# without editing a list; tests/support holds the shared main and fixtures.

find_package (GTest REQUIRED)

# Each test's limit; a build under sanitizers, several times slower, gives more.
set (VELLUM_TEST_TIMEOUT 120 CACHE STRING "Seconds each test may run")
include (GoogleTest)

file (GLOB_RECURSE support_sources CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/tests/support/*.cpp")
add_library (vellum_test_support STATIC ${support_sources})
target_include_directories (vellum_test_support PUBLIC "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries (vellum_test_support PUBLIC vellum_all GTest::gtest GTest::gmock)
target_compile_definitions (vellum_test_support PUBLIC
    VELLUM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELLUM_BINARY_DIR="${PROJECT_BINARY_DIR}")

# Each test that needs the service starts a private stand-in of its own
# (support/StandinProcess) and steers it over HTTP (support/StandinClient).
target_link_libraries (vellum_test_support PUBLIC PkgConfig::CPP_HTTPLIB)
target_compile_definitions (vellum_test_support PUBLIC VELLUM_STANDIN_BINARY="$<TARGET_FILE:vellum-standin>")
add_dependencies (vellum_test_support vellum-standin)

file (GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/*_test.cpp")

set (test_groups "")
foreach (source IN LISTS test_sources)
    file (RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/tests" "${source}")
    if (relative MATCHES "^([^/]+)/")
        set (group "${CMAKE_MATCH_1}")
    else()
        set (group "misc")
    endif()
    list (APPEND test_groups "${group}")
    list (APPEND "sources_of_${group}" "${source}")
endforeach()
list (REMOVE_DUPLICATES test_groups)

foreach (group IN LISTS test_groups)
    set (target vellum_${group}_tests)
    add_executable (${target} ${sources_of_${group}})
    target_link_libraries (${target} PRIVATE vellum_test_support)
    target_compile_options (${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)

    # Listing and running both happen under ctest, so the listing runs under
    # the same X server as the tests themselves.
    gtest_discover_tests (${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${VELLUM_TEST_TIMEOUT} LABELS ${group})
endforeach()

set (VELLUM_TEST_GROUPS ${test_groups} CACHE INTERNAL "")

file (GLOB extra_test_scripts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/*.cmake")
foreach (script IN LISTS extra_test_scripts)
    include ("${script}")
endforeach()
