#pragma once

#include "support/ClientStandin.h"
#include "support/TemporaryHome.h"

#include <juce_core/juce_core.h>

/** A fresh stand-in with one account whose session is stored in the session
    file of a temporary home, so that the client's requests go out signed in;
    and the means to publish entries through the client's own requests. */
struct SignedInStandin
{
    /** One published recording as the service answered its upload. */
    struct Published
    {
        juce::String id;
        juce::String hashid;
        juce::StringArray albumHashids;
        juce::StringArray albumIds;
    };

    /** One release of an upload: its title and the recording's track number on it. */
    struct Release
    {
        juce::String title;
        juce::String trackNumber;
    };

    SignedInStandin();

    /** Uploads a recording (on as many releases as given, all by its artist);
        fails the test when the service refuses it. */
    Published publish (const juce::String& title,
                       const juce::String& artistName,
                       const std::vector<Release>& releases = {});

    /** Uploads a file as the recording's RIN file. */
    void uploadRin (const Published& recording, const juce::File& rinFile);

    TemporaryHome home;
    StandinClient& standin;
    StandinClient::Session session;
};
