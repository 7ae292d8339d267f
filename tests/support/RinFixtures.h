#pragma once

#include "model/Recording.h"

#include <juce_core/juce_core.h>

/** Records and documents that several RIN tests share. */
namespace RinFixtures
{
    /** A record that uses every part of the format: parties with several
        roles, instruments, a studio with several session types, equipment,
        both file formats, the flags and a release. */
    Recording typicalRecording();

    /** The element at a path of tag names below an element; "Party[3]" is the
        third child named Party. Null when there is none. */
    const juce::XmlElement* elementAt (const juce::XmlElement& from, const juce::String& path);

    /** The text of the element at a path, or "<missing>" when it is absent. */
    juce::String textAt (const juce::XmlElement& from, const juce::String& path);

    /** The tag names of an element's children, in order. */
    juce::StringArray childNames (const juce::XmlElement* element);

    /** Writes text to a file in the folder and returns the file. */
    juce::File writeText (const juce::File& folder, const juce::String& name, const juce::String& text);
}
