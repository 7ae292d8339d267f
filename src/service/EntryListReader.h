#pragma once

#include "model/Recording.h"

#include <string>

/** Reads the reply of the entry list straight into the records that the
    "Published Credits" page keeps, without a juce::var for every value: a
    label's catalogue of 20,000 recordings with their credits is some 155 MB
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
    say) is refused, as is one nested deeper than JsonGuard::maximumDepth.

    Bytes that are no UTF-8 (a Latin-1 letter in one entry's notes) do not
    cost the user the catalogue: each invalid sequence reads as U+FFFD, the
    replacement character, within the same bound. Nor does one number that
    no double holds (1e400, or hundreds of digits): a text field keeps it as
    the reply writes it, and an id or a flag is left empty. Only what the
    page can act on becomes a record: an element of the list that is no
    object, or has no id that can be read, is left out, and so is such a
    release of a recording, so that no action on a row can name an empty
    id. */
struct EntryListReader
{
    /** What a read left out: elements of the list that are no recording
        with an id, and releases of the recordings read that have none. */
    struct LeftOut
    {
        int entries = 0;
        int releases = 0;

        int total() const noexcept { return entries + releases; }
        bool operator== (const LeftOut& other) const noexcept { return entries == other.entries && releases == other.releases; }
    };

    /** Reads a reply that is a JSON array of recording objects. reply may
        gain spare capacity for the parser's padding, and its invalid UTF-8
        sequences are replaced. A text that is no such array, that holds
        anything after the array, or that is refused, fails with a sentence
        that starts with "it", and leaves both lists empty; so does a read
        whose juce::Thread is asked to exit while it reads. When leftOut is
        given, it receives what was left out. */
    static juce::Result read (std::string& reply,
                              juce::Array<RecordingDetails>& entries,
                              juce::Array<juce::Array<Album>>& entryAlbums,
                              LeftOut* leftOut = nullptr);

    /** True when the first character other than white space is "[": the
        reply is meant as a list rather than as an error object. */
    static bool looksLikeList (const std::string& reply);
};
