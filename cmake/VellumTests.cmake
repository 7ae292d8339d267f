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
target_compile_options (vellum_test_support PRIVATE ${VELLUM_WARNINGS})
target_precompile_headers (vellum_test_support REUSE_FROM vellum_precompiled)

# Each test that needs the service starts a private stand-in of its own
# (support/StandinProcess) and steers it over HTTP (support/StandinClient).
target_link_libraries (vellum_test_support PUBLIC PkgConfig::CPP_HTTPLIB)
target_compile_definitions (vellum_test_support PUBLIC VELLUM_STANDIN_BINARY="$<TARGET_FILE:vellum-standin>")
add_dependencies (vellum_test_support vellum-standin)

# The tests' own code is compiled without optimisation: GoogleTest's macros
# took four times as long to compile at -O2, and the code under test lives in
# the libraries, compiled as it ships. The support library keeps the build's
# level, since the tests make large pictures and files through it. The test
# programs share a precompiled header of their own, with GoogleTest.
set (VELLUM_TEST_CODE_OPTIONS ${VELLUM_WARNINGS} -O0)
vellum_add_precompiled_headers (vellum_test_precompiled ${VELLUM_PRECOMPILED_HEADERS} <gtest/gtest.h>)
target_link_libraries (vellum_test_precompiled PRIVATE vellum_test_support)
target_compile_options (vellum_test_precompiled PRIVATE ${VELLUM_TEST_CODE_OPTIONS})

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
    target_compile_options (${target} PRIVATE ${VELLUM_TEST_CODE_OPTIONS})
    target_precompile_headers (${target} REUSE_FROM vellum_test_precompiled)

    # Listing and running both happen under ctest, so the listing runs under
    # the same X server as the tests themselves.
    gtest_discover_tests (${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${VELLUM_TEST_TIMEOUT} LABELS ${group})
endforeach()

set (VELLUM_TEST_GROUPS ${test_groups} CACHE INTERNAL "")

# A test's schedule is declared beside its source, not read from words in its
# name: tests/<folder>/<Name>_test.cmake, next to <Name>_test.cpp, says why in a
# comment and calls
#     vellum_test_properties (SUITE <suite> PROPERTIES <CTest properties>...)
# for each suite of that file that needs one (RUN_SERIAL to run alone, a longer
# TIMEOUT, FIXTURES_REQUIRED, ...). Test names are known only when ctest runs
# the discovery, so a script that ctest includes after it sets the properties,
# and stops the run when a declared suite has no test: a renamed suite cannot
# lose its schedule without a word.
set (test_schedule_script "${PROJECT_BINARY_DIR}/test-schedules.cmake")
file (WRITE "${test_schedule_script}" [=[
function (vellum_apply_test_properties group suite declared_in)
    # A program not built yet has no list; ctest shows it as not built.
    if (NOT DEFINED vellum_${group}_tests_TESTS)
        return()
    endif()

    set (matched "")
    foreach (test IN LISTS vellum_${group}_tests_TESTS)
        string (FIND "${test}" "." dot)
        if (dot GREATER 0)
            string (SUBSTRING "${test}" 0 ${dot} test_suite)
            if (test_suite STREQUAL suite)
                list (APPEND matched "${test}")
            endif()
        endif()
    endforeach()
    if (NOT matched)
        message (FATAL_ERROR "${declared_in} schedules the suite ${suite}, which vellum_${group}_tests does not have")
    endif()
    set_tests_properties (${matched} PROPERTIES ${ARGN})
endfunction()
]=])

function (vellum_test_properties)
    cmake_parse_arguments (PARSE_ARGV 0 arg "" "SUITE" "PROPERTIES")
    list (LENGTH arg_PROPERTIES count)
    math (EXPR odd "${count} % 2")
    if (NOT arg_SUITE OR count EQUAL 0 OR odd OR arg_UNPARSED_ARGUMENTS)
        message (FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: vellum_test_properties (SUITE name PROPERTIES name value...)")
    endif()

    set (call "vellum_apply_test_properties (${schedule_group} [==[${arg_SUITE}]==] [==[${CMAKE_CURRENT_LIST_FILE}]==]")
    foreach (item IN LISTS arg_PROPERTIES)
        string (APPEND call " [==[${item}]==]")
    endforeach()
    file (APPEND "${test_schedule_script}" "${call})\n")
endfunction()

file (GLOB_RECURSE schedule_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/*/*_test.cmake")
foreach (schedule IN LISTS schedule_files)
    string (REGEX REPLACE "\\.cmake$" ".cpp" scheduled_source "${schedule}")
    file (RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/tests" "${schedule}")
    string (REGEX REPLACE "/.*" "" schedule_group "${relative}")
    if (NOT EXISTS "${scheduled_source}" OR NOT schedule_group IN_LIST test_groups)
        message (FATAL_ERROR "${schedule} schedules tests of ${scheduled_source}, which is no test source")
    endif()
    include ("${schedule}")
endforeach()
set_property (DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${test_schedule_script}")

file (GLOB extra_test_scripts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/*.cmake")
foreach (script IN LISTS extra_test_scripts)
    include ("${script}")
endforeach()
