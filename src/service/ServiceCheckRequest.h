#pragma once

#include <juce_core/juce_core.h>

/** One GET of the version and maintenance checks, which ask the service about
    the program itself: it carries no user headers and no secret, so it may
    follow up to five redirects. It has the time limits of the JSON requests
    and their deadline, and ends early when the calling juce::Thread is asked
    to exit. */
struct ServiceCheckRequest
{
    /** A reply arrived (whatever its status). */
    bool replied = false;

    /** The HTTP status of the reply; 0 without one. */
    int status = 0;

    /** The reply's body, when asked for; empty without a reply. */
    juce::String body;

    static ServiceCheckRequest get (const juce::URL& address, bool readBody);
};
