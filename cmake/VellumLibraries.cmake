# One static library per folder of src/, each linking the folders that the
# map lets it include, so a folder can never reach one the map puts above it.

include ("${CMAKE_CURRENT_LIST_DIR}/VellumFolderMap.cmake")

function (vellum_add_source_libraries)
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
        target_link_libraries (${target} PUBLIC ${uses} vellum_juce vellum_resources)
        target_compile_definitions (${target} PUBLIC
            VELLUM_SERVICE_ROOT_URL="${VELLUM_SERVICE_ROOT_URL}"
            VELLUM_MAKER_ROOT_URL="${VELLUM_MAKER_ROOT_URL}"
            VELLUM_APP_VERSION="${PROJECT_VERSION}")
        target_compile_options (${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)

        list (APPEND built ${folder})
    endforeach()

    list (TRANSFORM built PREPEND vellum_)
    add_library (vellum_all INTERFACE)
    target_link_libraries (vellum_all INTERFACE ${built})
endfunction()
