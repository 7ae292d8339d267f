# A label's catalogue of 20,000 recordings is seeded, sent and read whole
# (some 150 MB); on a busy machine that takes minutes.
vellum_test_properties (SUITE EntriesContainer/LabelCatalogue PROPERTIES TIMEOUT 480)
