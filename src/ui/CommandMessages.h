#pragma once

/** The numbers of the command messages that the program's components send
    one another, with juce::Component::postCommandMessage or a direct
    handleCommandMessage call. Each number is defined here only; the sender
    and the receiver both use its name. */
namespace CommandMessages
{
    /** The frame asks the "Published Credits" page to load its lists again:
        the page was chosen while a user is logged in. */
    constexpr int reloadEntries = 512;

    /** A RIN file's row asks the upload page about attributions, after
        every attach of pictures. */
    constexpr int attributionQuestion = 1024;

    /** The upload page's verification box says "OK" was chosen with a
        choice: the page locks its checks and uploads. */
    constexpr int verificationChosen = 1025;

    /** The settings' profiles box says profiles were imported; the settings
        page hands it to the frame, which reloads the editor's profiles. */
    constexpr int profilesImported = 1792;
}
