#include "app/EventLoopWaker.h"

#include <fcntl.h>
#include <unistd.h>

EventLoopWaker::EventLoopWaker()
{
    int ends[2];

    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readEnd = ends[0];
    writeEnd = ends[1];
}

EventLoopWaker::~EventLoopWaker()
{
    if (registered)
        juce::LinuxEventLoop::unregisterFdCallback (readEnd);

    for (auto fd : { readEnd, writeEnd })
        if (fd >= 0)
            ::close (fd);
}

void EventLoopWaker::wake()
{
    if (readEnd < 0 || registered)
        return;

    const char byte = 1;

    if (::write (writeEnd, &byte, 1) != 1)
        return;

    // The byte is never read, so every poll of the loop returns at once.
    juce::LinuxEventLoop::registerFdCallback (readEnd, [] (int) {});
    registered = true;
}
