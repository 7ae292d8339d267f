# The program at rest costs (nearly) nothing: the CPU time of its process tree
# over a quiet spell on the log-in view, "Published Credits", "Prepare
# Credits", "Help" and after "Help" stays under a generous bound
# (benchmarks/idle-cpu/run, which also prints the figures). It drives the
# built program on an X server of its own, like the smoke test, and runs alone.

if (NOT TARGET vellum-standin)
    return()
endif()

find_program (VELLUM_XDOTOOL xdotool)
find_program (VELLUM_XVFB Xvfb)
find_program (VELLUM_IMPORT import)

if (NOT VELLUM_XDOTOOL OR NOT VELLUM_XVFB OR NOT VELLUM_IMPORT)
    message (WARNING "The idle CPU check needs xdotool, Xvfb and ImageMagick's import; it is left out.")
    return()
endif()

# Percent of one core; a loop that never rests takes a whole one.
add_test (NAME application_idle_cpu
    COMMAND bash "${PROJECT_SOURCE_DIR}/benchmarks/idle-cpu/run" "${PROJECT_BINARY_DIR}" 5)
set_tests_properties (application_idle_cpu PROPERTIES TIMEOUT ${VELLUM_TEST_TIMEOUT} LABELS "app;smoke" RUN_SERIAL TRUE)
