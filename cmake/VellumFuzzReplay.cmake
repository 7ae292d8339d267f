# Each fuzzer's entry point (fuzz/<Name>Fuzzer.cpp) is built again here, with
# the project's own compiler and libraries, and driven by a plain main
# (fuzz/FuzzReplayMain.cpp) that replays the fuzzer's seeds (written by its
# seed writer) and the minimised findings kept in fuzz/findings/<name>/: one
# test per fuzzer, so that a source missing from a fuzzer's build, or a seed
# or finding that breaks a property, fails the suite without libFuzzer. The
# libFuzzer builds themselves (fuzz/CMakeLists.txt, fuzz/run-fuzzer) are
# separate and built with clang.

set (vellum_fuzz_dir "${PROJECT_SOURCE_DIR}/fuzz")

add_library (vellum_fuzz_replay_main STATIC "${vellum_fuzz_dir}/FuzzReplayMain.cpp")
target_compile_options (vellum_fuzz_replay_main PRIVATE ${VELLUM_WARNINGS})

# vellum_add_fuzz_replay (NAME ENTRY SEEDS)
function (vellum_add_fuzz_replay name entry seeds)
    set (replay vellum-fuzz-replay-${name})
    add_executable (${replay} "${vellum_fuzz_dir}/${entry}")
    target_include_directories (${replay} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries (${replay} PRIVATE vellum_fuzz_replay_main vellum_all)
    target_compile_options (${replay} PRIVATE ${VELLUM_WARNINGS})
    target_precompile_headers (${replay} REUSE_FROM vellum_precompiled)

    # The seed writers take what the tests make records with (RinFixtures).
    set (writer vellum-fuzz-seeds-${name})
    add_executable (${writer} "${vellum_fuzz_dir}/${seeds}")
    target_link_libraries (${writer} PRIVATE vellum_test_support)
    target_compile_options (${writer} PRIVATE ${VELLUM_WARNINGS})
    target_precompile_headers (${writer} REUSE_FROM vellum_precompiled)

    add_test (NAME FuzzReplay.${name}
              COMMAND "${CMAKE_COMMAND}"
                      "-DSEEDS=$<TARGET_FILE:${writer}>"
                      "-DREPLAY=$<TARGET_FILE:${replay}>"
                      "-DFINDINGS=${vellum_fuzz_dir}/findings/${name}"
                      "-DWORK=${PROJECT_BINARY_DIR}/fuzz-replay/${name}"
                      -P "${PROJECT_SOURCE_DIR}/cmake/VellumFuzzReplayRun.cmake")
    set_tests_properties (FuzzReplay.${name} PROPERTIES TIMEOUT ${VELLUM_TEST_TIMEOUT} LABELS fuzz)
endfunction()

vellum_add_fuzz_replay (rin RinFuzzer.cpp RinFuzzSeeds.cpp)
vellum_add_fuzz_replay (reply ReplyFuzzer.cpp ReplyFuzzSeeds.cpp)
vellum_add_fuzz_replay (list ListFuzzer.cpp ListFuzzSeeds.cpp)
vellum_add_fuzz_replay (picture PictureFuzzer.cpp PictureFuzzSeeds.cpp)
