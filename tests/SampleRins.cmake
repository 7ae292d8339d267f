# vellum-sample-rins takes one folder and nothing else: "--help" prints the
# usage, an option it does not know is refused with it, and neither writes a
# file anywhere. Run by ctest as a script (cmake -P) in a folder of its own.

if (NOT CMAKE_SCRIPT_MODE_FILE)
    add_test (NAME SampleRins.HelpPrintsTheUsageAndOnlyAFolderGetsFiles
              COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vellum-sample-rins>
                      -DWORK=${PROJECT_BINARY_DIR}/sample-rins-check
                      -P "${CMAKE_CURRENT_LIST_FILE}")
    set_tests_properties (SampleRins.HelpPrintsTheUsageAndOnlyAFolderGetsFiles PROPERTIES LABELS tools)
    return()
endif()

file (REMOVE_RECURSE "${WORK}")
file (MAKE_DIRECTORY "${WORK}")

# run (EXPECTED_STATUS ARGUMENTS...): sets out and err.
function (run expected)
    execute_process (COMMAND "${PROGRAM}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                     RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if (NOT status STREQUAL expected)
        message (FATAL_ERROR "vellum-sample-rins ${ARGN}: status ${status}, not ${expected}\n${out}${err}")
    endif()
    set (out "${out}" PARENT_SCOPE)
    set (err "${err}" PARENT_SCOPE)
endfunction()

foreach (help IN ITEMS --help -h)
    run (0 ${help})
    if (NOT out MATCHES "^usage: vellum-sample-rins FOLDER\n" OR NOT err STREQUAL "")
        message (FATAL_ERROR "vellum-sample-rins ${help} printed:\n${out}${err}")
    endif()
endforeach()

foreach (refused IN ITEMS --bogus -x --help=yes -)
    run (2 ${refused})
    if (NOT err MATCHES "^usage: vellum-sample-rins FOLDER\n" OR NOT out STREQUAL "")
        message (FATAL_ERROR "vellum-sample-rins ${refused} printed:\n${out}${err}")
    endif()
endforeach()

run (2)
run (2 one two)
run (2 --help album)

file (GLOB_RECURSE written LIST_DIRECTORIES true "${WORK}/*")
if (written)
    message (FATAL_ERROR "Refused or help runs wrote: ${written}")
endif()

run (0 album)
file (GLOB written RELATIVE "${WORK}/album" "${WORK}/album/*")
list (SORT written)
if (NOT written STREQUAL "1 Night Drive.rin;2 Harbour Lights.rin;3 Last Ferry.rin")
    message (FATAL_ERROR "A folder got: ${written}")
endif()
