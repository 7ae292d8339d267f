# The built program as a user starts it: its own process on an X server of its
# own, with a private stand-in (tests/smoke/application-smoke.sh); and the
# same program at rest, whose process tree must cost (nearly) nothing over a
# quiet spell on each page (benchmarks/idle-cpu/run, which also prints the
# figures). Both run alone, like the other tests that start the program, so
# that the suite's load does not stretch their waits.

find_program (VELLUM_XDOTOOL xdotool)
find_program (VELLUM_XVFB Xvfb)
find_program (VELLUM_IMPORT import)

if (NOT VELLUM_XDOTOOL OR NOT VELLUM_XVFB OR NOT VELLUM_IMPORT)
    message (WARNING "The application smoke test and idle check need xdotool, Xvfb and ImageMagick's import; they are left out.")
    return()
endif()

add_test (NAME application_smoke
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/smoke/application-smoke.sh"
            "$<TARGET_FILE:vellum-publisher>" "$<TARGET_FILE:vellum-standin>")
set_tests_properties (application_smoke PROPERTIES TIMEOUT ${VELLUM_TEST_TIMEOUT} LABELS "app;smoke" RUN_SERIAL TRUE)

# Percent of one core; a loop that never rests takes a whole one.
add_test (NAME application_idle_cpu
    COMMAND bash "${PROJECT_SOURCE_DIR}/benchmarks/idle-cpu/run" "${PROJECT_BINARY_DIR}" 5)
set_tests_properties (application_idle_cpu PROPERTIES TIMEOUT ${VELLUM_TEST_TIMEOUT} LABELS "app;smoke" RUN_SERIAL TRUE)
