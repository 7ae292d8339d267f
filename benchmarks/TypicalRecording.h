#pragma once

#include "model/Recording.h"

/** The typical record that the benchmarks measure: 20 participants with two
    roles each, two studios with two session types each (four sessions), ten
    equipment names and one release. */
Recording typicalRecording();
