#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** An X server of its own (Xvfb) of a chosen size, ended with this object or
    with the process that started it. Xvfb picks a free display number itself,
    so servers started side by side never collide. */
class XServer
{
public:
    XServer (int width, int height);
    ~XServer();

    /** Ends the server, as when a session's X server goes away. */
    void stop();

    /** Empty while the server runs; once it has ended by itself, how it ended
        and what it said. */
    juce::String endNote();

    /** ":N" once the server is ready; empty when it could not be started. */
    juce::String display;

private:
    juce::TemporaryFile log { ".log" };
    juce::String ended;
    pid_t pid = -1;

    JUCE_DECLARE_NON_COPYABLE (XServer)
};
