#pragma once

#include "model/Recording.h"

#include <string>

/** Reads the reply of the entry list straight into the records that the
    "Published Credits" page keeps, without a juce::var for every value: a
    label's catalogue of 20,000 recordings with their credits is some 175 MB
    of JSON, which JUCE's parser would turn into a tree several times larger
    before a single record was made.

    It uses simdjson's On-Demand parser: it validates the whole text in one
    pass over wide blocks and then hands out only the values that are asked
    for, so the credits and equipment that the page does not show are passed
    over without being built. Each record is filled as the reply readers
    fill it from a juce::var (ServiceReplies.h), texts, trimming and flags
    alike.

    What it may take stays bounded by the reply: the parser needs a few times
    the text's size, and a reply whose records would take more than
    JsonGuard::maximumMemoryFactor times its size (millions of empty objects,
    say) is refused, as is one nested deeper than JsonGuard::maximumDepth. */
struct EntryListReader
{
    /** Reads a reply that is a JSON array of recording objects. reply may
        gain spare capacity for the parser's padding; its text is not
        changed. A text that is no such array, or that is refused, fails with
        a sentence that starts with "it", and leaves both lists empty. */
    static juce::Result read (std::string& reply,
                              juce::Array<RecordingDetails>& entries,
                              juce::Array<juce::Array<Album>>& entryAlbums);

    /** True when the first character other than white space is "[": the
        reply is meant as a list rather than as an error object. */
    static bool looksLikeList (const std::string& reply);
};
