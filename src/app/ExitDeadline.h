#pragma once

#include <atomic>

/** Ends the process once it has spent a given time ending: a worker that does
    not stop when asked (a request past its limits, a long computation) must
    never keep a program without a window alive, nor the lock that the next
    start needs. The wait runs on a thread of its own that touches nothing of
    the program, so it works whatever the other threads hold. */
struct ExitDeadline
{
    /** From now on the process has seconds to end; then it writes note (one
        line) on standard error, followed by the text that step points to at
        that moment when one is given (what the process was doing), and ends
        with exitCode. Only the first call of a process counts. note, step
        and the texts must live as long as the process. */
    static void start (int seconds, int exitCode, const char* note,
                       const std::atomic<const char*>* step = nullptr);
};
