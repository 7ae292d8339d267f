#pragma once

#include <juce_events/juce_events.h>

/** Asks the service whether a newer version of the program exists, under the
    service's root address and without the user's identity. When it says so,
    the owner shows the update notice with the service's text and link.
    Nothing is reported to the user when the check fails. */
class GetVersionThread final : public juce::Thread
{
public:
    /** owner may be null; it is notified when a result is ready. appId is the
        program's id in the address ("publisher"). */
    GetVersionThread (juce::AsyncUpdater* owner, const juce::String& appId);

    /** Asks the check to exit and waits until it has: its request ends early. */
    ~GetVersionThread() override;

    /** The version check. A check asked to exit ends without changing its
        results and without telling the owner. */
    void run() override;

    //==============================================================================
    /** The service reported a newer version ("response" reads as 426). */
    bool isUpdateAvailable() const noexcept        { return updateAvailable; }

    /** Where the new version can be downloaded, as the service named it. */
    const juce::URL& getLink() const noexcept      { return link; }

    /** The service's text for the update notice. */
    const juce::String& getResponseText() const noexcept { return responseText; }

    /** The address asked: the root, "api/version/", the id, the platform and
        the program's version. */
    juce::URL getVersionAddress() const;

    /** The platform segment of the address: the build's own platform. */
    static const char* platformName() noexcept;

    /** The program's own version, as the build states it. */
    static const char* programVersion() noexcept;

private:
    juce::AsyncUpdater* owner;
    juce::URL link;
    juce::String responseText;
    juce::String appId;
    bool updateAvailable = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GetVersionThread)
};
