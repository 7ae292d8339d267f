# These tests start the program itself with X servers of their own and
# measure its windows and exit times; they run alone, so that the rest of the
# suite's load does not distort them.
vellum_test_properties (SUITE ApplicationProcess PROPERTIES RUN_SERIAL TRUE)
