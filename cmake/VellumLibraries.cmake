# One static library per folder of src/, each linking the folders that the
# map lets it include, so a folder can never reach one the map puts above it.

include ("${CMAKE_CURRENT_LIST_DIR}/VellumFolderMap.cmake")
include ("${CMAKE_CURRENT_LIST_DIR}/VellumPrecompiledHeaders.cmake")

set (VELLUM_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# vellum_use_source_settings (TARGET): the definitions and options that every
# library of src/ compiles with, so that they all reuse one precompiled header.
function (vellum_use_source_settings target)
    target_link_libraries (${target} PUBLIC vellum_juce)
    target_compile_definitions (${target} PUBLIC
        VELLUM_SERVICE_ROOT_URL="${VELLUM_SERVICE_ROOT_URL}"
        VELLUM_MAKER_ROOT_URL="${VELLUM_MAKER_ROOT_URL}"
        VELLUM_APP_VERSION="${PROJECT_VERSION}")
    target_compile_options (${target} PRIVATE ${VELLUM_WARNINGS})
endfunction()

function (vellum_add_source_libraries)
    vellum_add_precompiled_headers (vellum_precompiled ${VELLUM_PRECOMPILED_HEADERS})
    vellum_use_source_settings (vellum_precompiled)

    set (built "")

    foreach (folder IN LISTS VELLUM_SOURCE_FOLDERS)
        set (uses "")
        foreach (used IN LISTS VELLUM_MAY_INCLUDE_${folder})
            if (NOT used IN_LIST built)
                message (FATAL_ERROR "cmake/VellumFolderMap.cmake: ${folder} may include ${used}, which does not build before it")
            endif()
            list (APPEND uses vellum_${used})
        endforeach()

        file (GLOB sources CONFIGURE_DEPENDS
              "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp"
              "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
        list (FILTER sources EXCLUDE REGEX ".*/src/app/Main\\.cpp$")

        set (target vellum_${folder})
        add_library (${target} STATIC ${sources})
        target_include_directories (${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries (${target} PUBLIC ${uses} vellum_resources)
        vellum_use_source_settings (${target})
        target_precompile_headers (${target} REUSE_FROM vellum_precompiled)

        list (APPEND built ${folder})
    endforeach()

    list (TRANSFORM built PREPEND vellum_)
    add_library (vellum_all INTERFACE)
    target_link_libraries (vellum_all INTERFACE ${built})
endfunction()
