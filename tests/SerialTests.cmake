# Tests that start the program itself with X servers of their own measure
# windows and exit times; they run alone, so the rest of the suite's load
# does not distort them. A test opts in by the word "ApplicationProcess" in
# its name.
set (serial_tests_script "${PROJECT_BINARY_DIR}/serial-tests.cmake")
file (WRITE "${serial_tests_script}" "
foreach (group IN ITEMS ${VELLUM_TEST_GROUPS})
    foreach (test IN LISTS vellum_\${group}_tests_TESTS)
        if (test MATCHES \"ApplicationProcess\")
            set_tests_properties (\"\${test}\" PROPERTIES RUN_SERIAL TRUE)
        endif()
        # A label's catalogue of 20,000 recordings is seeded, sent and read
        # whole (some 150 MB); on a busy machine that takes minutes.
        if (test MATCHES \"LabelCatalogue\")
            set_tests_properties (\"\${test}\" PROPERTIES TIMEOUT 480)
        endif()
    endforeach()
endforeach()
")
set_property (DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${serial_tests_script}")
