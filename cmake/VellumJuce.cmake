# The JUCE modules are compiled once into one static library that every
# program of the project links. The module targets are INTERFACE libraries
# whose system libraries do not propagate, so this library links them itself.

pkg_check_modules (VELLUM_SYSTEM REQUIRED IMPORTED_TARGET
                   libcurl libpng libjpeg freetype2 fontconfig gtk+-x11-3.0 webkit2gtk-4.0)

find_package (Threads REQUIRED)

add_library (vellum_juce STATIC)

target_link_libraries (vellum_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_cryptography
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::VELLUM_SYSTEM
        Threads::Threads
        ${CMAKE_DL_LIBS})

target_compile_definitions (vellum_juce
    PUBLIC
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_USE_CURL=1
        JUCE_WEB_BROWSER=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_APPLICATION_NAME_STRING="Vellum Publisher"
        JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}")

# Re-export what the modules give their users, so that our code sees the same
# headers and settings that the library was compiled with.
target_include_directories (vellum_juce INTERFACE
    $<TARGET_PROPERTY:vellum_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions (vellum_juce INTERFACE
    $<TARGET_PROPERTY:vellum_juce,COMPILE_DEFINITIONS>)
set_target_properties (vellum_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
