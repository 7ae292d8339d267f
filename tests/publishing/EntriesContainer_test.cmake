# A label's catalogue of 20,000 recordings is seeded, sent and read whole
# (some 155 MB); on a busy machine that takes minutes, and several times as
# long in a build with the sanitizers, which gives every test more time.
math (EXPR catalogue_timeout "${VELLUM_TEST_TIMEOUT} * 4")
vellum_test_properties (SUITE EntriesContainer/LabelCatalogue PROPERTIES TIMEOUT ${catalogue_timeout})
