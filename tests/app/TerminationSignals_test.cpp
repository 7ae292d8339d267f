#include "app/TerminationSignals.h"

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

            const auto end = juce::Time::getMillisecondCounter() + 3000;

            while (calls == 0 && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        EXPECT_EQ (calls, 1);
        EXPECT_TRUE (onMessageThread);
    }

    // Destroyed, the handler is gone: the default action is back.
    struct sigaction current {};
    sigaction (SIGTERM, nullptr, &current);
    EXPECT_EQ (current.sa_handler, SIG_DFL);
}
