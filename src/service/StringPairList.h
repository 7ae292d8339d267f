#pragma once

#include <juce_core/juce_core.h>

#include <utility>

/** An ordered list of (name, value) text pairs: the text and file parts of a
    multipart form, or the (image path, path hash) pairs of an upload row.
    Unlike juce::StringPairArray it keeps duplicate names and compares nothing. */
using StringPair = std::pair<juce::String, juce::String>;
using StringPairList = juce::Array<StringPair>;
