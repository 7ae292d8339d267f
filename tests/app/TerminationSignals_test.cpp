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
