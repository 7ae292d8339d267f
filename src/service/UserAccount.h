#pragma once

#include <juce_core/juce_core.h>

/** The logged-in user as the service describes it in the "user" object of
    its account replies. A plain value: all texts empty by default. */
struct UserAccount
{
    juce::String id;
    juce::String firstName;
    juce::String lastName;
    juce::String imagePath;
    juce::String thumbnailPath;
    juce::String portalToken;

    /** The user of a parsed account reply: each field is the text of its key
        in the reply's "user" object, empty when the key or the object is
        missing. */
    static UserAccount fromLoginReply (const juce::var& reply);
};
