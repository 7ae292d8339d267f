#pragma once

#include <juce_events/juce_events.h>

/** Asks the service whether it is in maintenance, under the service's root
    address and without the user's identity. Only the status 500 means
    maintenance; any other status, and no answer at all, means that it is not. */
class MaintenanceModeCheckThread final : public juce::Thread
{
public:
    /** owner may be null; it is notified when a result is ready. */
    explicit MaintenanceModeCheckThread (juce::AsyncUpdater* owner);

    /** Asks the check to exit and waits until it has: its request ends early. */
    ~MaintenanceModeCheckThread() override;

    /** The maintenance check. A check asked to exit ends without changing its
        result and without telling the owner. */
    void run() override;

    /** The last check found the service in maintenance. */
    bool isMaintenanceActive() const noexcept { return maintenanceActive; }

    /** The address asked: the root followed by "api/maintenance". */
    static juce::URL getMaintenanceAddress();

    //==============================================================================
    /** When its owner last took a result of this check, in milliseconds of
        juce::Time::getMillisecondCounter; 0 until then. Only the owner reads
        and writes it, on the message thread. */
    juce::uint32 getLastCheckTime() const noexcept         { return lastCheckTime; }
    void setLastCheckTime (juce::uint32 newTime) noexcept  { lastCheckTime = newTime; }

private:
    juce::AsyncUpdater* owner;
    bool maintenanceActive = false;
    juce::uint32 lastCheckTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MaintenanceModeCheckThread)
};
