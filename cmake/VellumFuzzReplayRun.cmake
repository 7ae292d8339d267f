# Run by the test FuzzReplay.<name> (VellumFuzzReplay.cmake): writes the
# fuzzer's seeds into WORK, then replays them and the findings in FINDINGS.

file (REMOVE_RECURSE "${WORK}")
# Made here, not by the writer: the four tests start together on a fresh
# build, and a writer that loses the race to make the shared parent fails.
file (MAKE_DIRECTORY "${WORK}")
execute_process (COMMAND "${SEEDS}" "${WORK}" RESULT_VARIABLE written)

if (NOT written EQUAL 0)
    message (FATAL_ERROR "The seeds could not be written (${written}).")
endif()

set (inputs "${WORK}")

if (IS_DIRECTORY "${FINDINGS}")
    list (APPEND inputs "${FINDINGS}")
endif()

execute_process (COMMAND "${REPLAY}" ${inputs} RESULT_VARIABLE replayed)

if (NOT replayed EQUAL 0)
    message (FATAL_ERROR "A seed or finding failed its fuzzer's properties (${replayed}).")
endif()
