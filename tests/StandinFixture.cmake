# The local service stand-in for tests (tools/standin).
#
# Two ways for a test to use it:
#  - StandinProcess (tests/support/StandinProcess.h): a private stand-in per
#    test, started as a child on a free port in a few milliseconds; nothing is
#    shared, so such tests run in parallel with everything else.
#  - The shared CTest fixture "vellum_standin": started once by the test
#    "standin_fixture_start" and stopped by "standin_fixture_stop". A test opts
#    in by its name: every discovered test whose full name contains
#    "SharedStandin" (for example TEST_F (ApiWrapperSharedStandinTest, ...))
#    requires the fixture and holds the resource lock "vellum_standin", so two
#    such tests never run at once. It reaches the stand-in through
#    StandinClient::forFixture() (the port is in VELLUM_STANDIN_FIXTURE_PORT_FILE,
#    the control secret, made by the stand-in in a private file, in
#    VELLUM_STANDIN_FIXTURE_SECRET_FILE) and calls reset() first.

if (NOT TARGET vellum-standin)
    return()
endif()

set (standin_fixture_dir "${PROJECT_BINARY_DIR}/standin-fixture")
set (standin_fixture_port_file "${standin_fixture_dir}/port")
set (standin_fixture_pid_file "${standin_fixture_dir}/pid")
set (standin_fixture_secret_file "${standin_fixture_dir}/control-secret")
file (MAKE_DIRECTORY "${standin_fixture_dir}")

target_link_libraries (vellum_test_support PUBLIC PkgConfig::CPP_HTTPLIB)
target_compile_definitions (vellum_test_support PUBLIC
    VELLUM_STANDIN_BINARY="$<TARGET_FILE:vellum-standin>"
    VELLUM_STANDIN_FIXTURE_PORT_FILE="${standin_fixture_port_file}"
    VELLUM_STANDIN_FIXTURE_SECRET_FILE="${standin_fixture_secret_file}")
add_dependencies (vellum_test_support vellum-standin)

# The stand-in detaches (its output goes to a log file, so ctest does not wait
# for it) and ends by itself after half an hour without a request, should the
# cleanup never run.
add_test (NAME standin_fixture_start
    COMMAND vellum-standin --background --port 0
            --port-file "${standin_fixture_port_file}"
            --pid-file "${standin_fixture_pid_file}"
            --control-secret-file "${standin_fixture_secret_file}"
            --log-file "${standin_fixture_dir}/log"
            --idle-exit 1800)
set_tests_properties (standin_fixture_start PROPERTIES
    FIXTURES_SETUP vellum_standin RESOURCE_LOCK vellum_standin LABELS standin)

add_test (NAME standin_fixture_stop
    COMMAND vellum-standin --stop
            --port-file "${standin_fixture_port_file}"
            --pid-file "${standin_fixture_pid_file}"
            --control-secret-file "${standin_fixture_secret_file}")
set_tests_properties (standin_fixture_stop PROPERTIES
    FIXTURES_CLEANUP vellum_standin RESOURCE_LOCK vellum_standin LABELS standin)

# Discovered test names are known only when ctest runs, so the opt-in is applied
# by a script that ctest includes after the discovery scripts of every group.
set (standin_fixture_script "${PROJECT_BINARY_DIR}/standin-fixture-tests.cmake")
file (WRITE "${standin_fixture_script}" "
set (vellum_standin_fixture_tests \"\")
foreach (group IN ITEMS ${VELLUM_TEST_GROUPS})
    foreach (test IN LISTS vellum_\${group}_tests_TESTS)
        if (test MATCHES \"SharedStandin\")
            list (APPEND vellum_standin_fixture_tests \"\${test}\")
        endif()
    endforeach()
endforeach()
if (vellum_standin_fixture_tests)
    set_tests_properties (\${vellum_standin_fixture_tests} PROPERTIES
        FIXTURES_REQUIRED vellum_standin RESOURCE_LOCK vellum_standin)
endif()
")
set_property (DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${standin_fixture_script}")
