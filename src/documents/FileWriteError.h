#pragma once

#include <juce_core/juce_core.h>

/** Why a file could not be written, in the system's own words, and the one
    way the program tells the user. Every write that can fail hands back a
    juce::Result made here, and every message about a failed write is made by
    describe(), so each names the real cause ("Permission denied", "No space
    left on device") and gives the advice about other programs only where
    another program may be the cause. */
struct FileWriteError
{
    /** A file as messages name it: its whole path in double quotes. */
    static juce::String quoted (const juce::File& file);

    /** A failed result with the system's reason for an error number. */
    static juce::Result fromErrorNumber (int errorNumber);

    /** The same for the errno that the last failed call left. */
    static juce::Result fromErrno();

    /** The advice for a file that another program may hold. */
    static constexpr const char* openElsewhereAdvice = "Make sure the file isn't open in another program, and try again";

    /** True when another program may be the cause: the file or its device is
        busy or locked, or the system named no reason at all. A full disk, a
        missing folder or a missing permission is not such a case. */
    static bool mayBeOpenElsewhere (const juce::Result& failure);

    /** The message about one failed write: the sentence, "Reason: " with the
        reason, and the advice where it fits. */
    static juce::String describe (const juce::String& sentence, const juce::Result& failure);

    /** One file of several that could not be written, and why. */
    struct Failure
    {
        juce::String name;
        juce::Result reason = juce::Result::ok();
    };

    /** The message about several files: the sentence, each file's name with
        its reason on a line of its own, and the advice once when it fits any. */
    static juce::String describe (const juce::String& sentence, const juce::Array<Failure>& failures);
};
