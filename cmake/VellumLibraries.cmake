# One static library per folder of src/, each linking the folders of the
# subsystems before it, so a folder can never reach a later one.

set (VELLUM_SOURCE_FOLDERS model ui documents service look editor publishing reports app)

function (vellum_add_source_libraries)
    set (earlier "")

    foreach (folder IN LISTS VELLUM_SOURCE_FOLDERS)
        file (GLOB sources CONFIGURE_DEPENDS
              "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp"
              "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
        list (FILTER sources EXCLUDE REGEX ".*/src/app/Main\\.cpp$")

        set (target vellum_${folder})
        add_library (${target} STATIC ${sources})
        target_include_directories (${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries (${target} PUBLIC ${earlier} vellum_juce vellum_resources)
        target_compile_definitions (${target} PUBLIC
            VELLUM_SERVICE_ROOT_URL="${VELLUM_SERVICE_ROOT_URL}"
            VELLUM_MAKER_ROOT_URL="${VELLUM_MAKER_ROOT_URL}"
            VELLUM_APP_VERSION="${PROJECT_VERSION}")
        target_compile_options (${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)

        list (APPEND earlier ${target})
    endforeach()

    add_library (vellum_all INTERFACE)
    target_link_libraries (vellum_all INTERFACE ${earlier})
endfunction()
