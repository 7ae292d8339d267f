#pragma once

#include <juce_core/juce_core.h>

/** Cancels a JUCE web stream when the juce::Thread that runs the request is
    asked to exit, so that a blocked connect or read ends at once. Made on the
    stack around the request, on the thread that makes it; on a thread that is
    no juce::Thread it does nothing. */
class CancelOnThreadExit final : private juce::Thread::Listener
{
public:
    explicit CancelOnThreadExit (juce::WebInputStream& streamToCancel);
    ~CancelOnThreadExit() override;

private:
    void exitSignalSent() override;

    juce::WebInputStream& stream;
    juce::Thread* thread;

    JUCE_DECLARE_NON_COPYABLE (CancelOnThreadExit)
};
