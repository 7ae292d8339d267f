#include "app/TerminationSignals.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <csignal>

TEST (TerminationSignals, SigtermAndSigintReachTheMessageThreadAsCalls)
{
    for (int signalNumber : { SIGTERM, SIGINT })
    {
        SCOPED_TRACE (signalNumber);
        int calls = 0;
        bool onMessageThread = false;

        {
            TerminationSignals signals ([&]
            {
                ++calls;
                onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
            });

            ::raise (signalNumber);
            ASSERT_TRUE (pumpUntil ([&] { return calls > 0; }));
        }

        EXPECT_EQ (calls, 1);
        EXPECT_TRUE (onMessageThread);
    }

    // Destroyed, the handler is gone: the default action is back.
    struct sigaction current {};
    sigaction (SIGTERM, nullptr, &current);
    EXPECT_EQ (current.sa_handler, SIG_DFL);
}

TEST (TerminationSignals, OneSignalIsOneCallWhenANestedLoopReadsItFirst)
{
    // The message thread's poll sees the queued message and the signal at
    // once; the message runs a loop of its own, which reads the signal. The
    // outer loop then still holds the signal's readiness from its poll.
    int calls = 0;
    TerminationSignals signals ([&] { ++calls; });

    bool nestedLoopRan = false;
    juce::MessageManager::callAsync ([&]
    {
        nestedLoopRan = pumpUntil ([&] { return calls > 0; });
    });
    ::raise (SIGTERM);

    ASSERT_TRUE (pumpUntil ([&] { return nestedLoopRan; }));
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (calls, 1);
}
