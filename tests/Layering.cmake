# The layering check: every #include of a folder of src/ must be one that the
# map (cmake/VellumFolderMap.cmake) allows the including folder; the folders
# of src/ and the map must name the same ones. Reads src/ and the tools that
# the map names. Run by ctest as a script (cmake -P); it builds nothing.

if (NOT CMAKE_SCRIPT_MODE_FILE)
    add_test (NAME Layering.NoFolderIncludesOneThatTheMapDoesNotAllow
              COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P "${CMAKE_CURRENT_LIST_FILE}")
    set_tests_properties (Layering.NoFolderIncludesOneThatTheMapDoesNotAllow PROPERTIES LABELS layering)
    return()
endif()

cmake_minimum_required (VERSION 3.22)
include ("${SOURCE_DIR}/cmake/VellumFolderMap.cmake")

set (problems "")

file (GLOB present LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
foreach (entry IN LISTS present)
    if (IS_DIRECTORY "${SOURCE_DIR}/src/${entry}" AND NOT entry IN_LIST VELLUM_SOURCE_FOLDERS)
        string (APPEND problems "src/${entry} is not in the map: give it its place in cmake/VellumFolderMap.cmake\n")
    endif()
endforeach()

set (checked "")
foreach (folder IN LISTS VELLUM_SOURCE_FOLDERS)
    list (APPEND checked "src/${folder}")
endforeach()
list (APPEND checked ${VELLUM_TOOL_FOLDERS})

foreach (place IN LISTS checked)
    string (REGEX REPLACE "^src/" "" folder "${place}")
    if (NOT IS_DIRECTORY "${SOURCE_DIR}/${place}")
        string (APPEND problems "${place}, named in the map, does not exist\n")
        continue()
    endif()

    set (allowed ${VELLUM_MAY_INCLUDE_${folder}})
    string (JOIN ", " rule ${allowed})
    if (rule STREQUAL "")
        set (rule "${place} may include no folder of src/ but its own")
    else()
        set (rule "${place} may include only its own folder and ${rule}")
    endif()

    file (GLOB_RECURSE sources "${SOURCE_DIR}/${place}/*.h" "${SOURCE_DIR}/${place}/*.cpp")
    list (SORT sources)

    foreach (source IN LISTS sources)
        file (RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        file (STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")

        foreach (line IN LISTS includes)
            string (STRIP "${line}" line)

            # A "." or ".." anywhere in the path hides the folder it reaches
            # ("model/../editor/X.h", "./../editor/X.h", "./editor/X.h").
            if (line MATCHES "[\"</]\\.\\.?[/\">]")
                string (APPEND problems "${shown}: ${line}: name the folder, not a path relative to this one\n")
            elseif (line MATCHES "[\"<]([^\"<>/]+)/")
                set (included "${CMAKE_MATCH_1}")
                if (included IN_LIST VELLUM_SOURCE_FOLDERS AND NOT included STREQUAL folder
                    AND NOT included IN_LIST allowed)
                    string (APPEND problems "${shown}: ${line}: ${rule}\n")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

# docs/ARCHITECTURE.md draws the map as a table, one row per folder, whose
# last column names the folders it may include ("nothing" for none).
file (STRINGS "${SOURCE_DIR}/docs/ARCHITECTURE.md" architecture)
set (in_map_section FALSE)
set (drawn "")
foreach (line IN LISTS architecture)
    if (line MATCHES "^## ")
        string (FIND "${line}" "## Folders" at)
        if (at EQUAL 0)
            set (in_map_section TRUE)
        else()
            set (in_map_section FALSE)
        endif()
    elseif (in_map_section AND line MATCHES "^\\| `([a-z]+)` \\|.*\\| ([^|]+) \\|$")
        set (folder "${CMAKE_MATCH_1}")
        string (REGEX MATCHALL "`[a-z]+`" names "${CMAKE_MATCH_2}")
        string (REPLACE "`" "" names "${names}")
        list (APPEND drawn "${folder}")
        set (expected ${VELLUM_MAY_INCLUDE_${folder}})
        if (NOT folder IN_LIST VELLUM_SOURCE_FOLDERS OR NOT "${names}" STREQUAL "${expected}")
            string (APPEND problems "docs/ARCHITECTURE.md: the row of ${folder} says it may include \"${names}\", the map \"${expected}\"\n")
        endif()
    endif()
endforeach()
if (NOT "${drawn}" STREQUAL "${VELLUM_SOURCE_FOLDERS}")
    string (APPEND problems "docs/ARCHITECTURE.md: its table names the folders \"${drawn}\", the map \"${VELLUM_SOURCE_FOLDERS}\", in this order\n")
endif()

if (problems)
    message (FATAL_ERROR "What departs from the map (cmake/VellumFolderMap.cmake):\n${problems}"
                        "Move the code to a folder that both may include, or change the map, the libraries and docs/ARCHITECTURE.md together.")
endif()

string (JOIN ", " checked_text ${checked})
message (STATUS "Every include of ${checked_text} follows the map.")
