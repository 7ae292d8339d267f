# Nearly every file of ours includes the JUCE module headers, some 150,000
# lines that took most of its compile time. They are compiled once into a
# precompiled header that the libraries of src/, the programs, the test
# support library and the benchmarks reuse (REUSE_FROM), and once more, with
# GoogleTest, for the test programs, whose own code is compiled without
# optimisation (cmake/VellumTests.cmake).
#
# Only outside headers go in. A header of ours there would let a folder use
# another one without naming it in an include, where the layering check
# cannot see it, and would recompile everything at each change of it; the
# most included ones made a test file no faster to compile. Configuring with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without precompiled headers,
# which shows a file that compiles only because the header brought it what
# it uses.

set (VELLUM_PRECOMPILED_HEADERS
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_gui_extra/juce_gui_extra.h>
    <juce_cryptography/juce_cryptography.h>
    <algorithm> <atomic> <chrono> <functional> <map> <memory> <mutex>
    <optional> <set> <string> <thread> <utility> <vector>)

# vellum_add_precompiled_headers (TARGET HEADERS...): an object library that
# compiles only HEADERS, for other targets to reuse. A target that reuses it
# must define the macros it was compiled with and use the same optimisation
# and debugging options, or GCC ignores the header with a warning
# (-Winvalid-pch) and compiles the slow way.
function (vellum_add_precompiled_headers target)
    set (source "${PROJECT_BINARY_DIR}/${target}.cpp")
    file (CONFIGURE OUTPUT "${source}" CONTENT "// Compiles only the precompiled header of ${target}.\n")
    add_library (${target} OBJECT "${source}")
    target_precompile_headers (${target} PRIVATE ${ARGN})
endfunction()
