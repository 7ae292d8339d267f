#pragma once

#include <juce_core/juce_core.h>

#include <utility>

/** An ordered list of (name, value) texts: the text parts (name, text) and
    the file parts (name, full path) of a form, in the order they are sent. */
using StringPairList = juce::Array<std::pair<juce::String, juce::String>>;
