/*
 * Registers with the calling juce::Thread for its lifetime and cancels the stream when that thread
 * is asked to exit.
 */
#include "service/CancelOnThreadExit.h"

CancelOnThreadExit::CancelOnThreadExit (juce::WebInputStream& streamToCancel)
    : stream (streamToCancel), thread (juce::Thread::getCurrentThread())
{
    if (thread == nullptr)
        return;

    thread->addListener (this);

    // An exit asked before addListener never reaches this listener, so it is checked here.
    if (thread->threadShouldExit())
        stream.cancel();
}

CancelOnThreadExit::~CancelOnThreadExit()
{
    if (thread != nullptr)
        thread->removeListener (this);
}

void CancelOnThreadExit::exitSignalSent()
{
    stream.cancel();
}
