# The built program as a user starts it: its own process on an X server of its
# own, with a private stand-in (tests/smoke/application-smoke.sh). It runs
# alone, like the other tests that start the program, so that the suite's load
# does not stretch its waits.

if (NOT TARGET vellum-standin)
    return()
endif()

find_program (VELLUM_XDOTOOL xdotool)
find_program (VELLUM_XVFB Xvfb)
find_program (VELLUM_IMPORT import)

if (NOT VELLUM_XDOTOOL OR NOT VELLUM_XVFB OR NOT VELLUM_IMPORT)
    message (WARNING "The application smoke test needs xdotool, Xvfb and ImageMagick's import; it is left out.")
    return()
endif()

add_test (NAME application_smoke
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/smoke/application-smoke.sh"
            "$<TARGET_FILE:vellum-publisher>" "$<TARGET_FILE:vellum-standin>")
set_tests_properties (application_smoke PROPERTIES TIMEOUT ${VELLUM_TEST_TIMEOUT} LABELS "app;smoke" RUN_SERIAL TRUE)
