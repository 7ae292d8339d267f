#pragma once

#include <juce_core/juce_core.h>

/** Tells the service of each log-in (GET "users/first-time", whose reply is
    not used) on a thread of its own, right after the log-in and whatever
    page shows, so that neither the window nor a page's request waits for it.

    The request carries the session it was made for: when that session has
    ended before it goes out, it is not sent, and it never goes out signed as
    the next user. */
class FirstTimeRequestThread final : public juce::Thread
{
public:
    FirstTimeRequestThread();

    /** Asks the request to exit and waits until it has: it ends early. */
    ~FirstTimeRequestThread() override;

    /** Sends the request for the session of this user id and token. A
        request still under way for an earlier session is stopped first.
        Message thread only. */
    void sendFor (const juce::String& userId, const juce::String& token);

    /** Stops a request under way; called when its session ends. */
    void stop();

    void run() override;

private:
    juce::CriticalSection lock;
    juce::String sessionUserId;
    juce::String sessionToken;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirstTimeRequestThread)
};
