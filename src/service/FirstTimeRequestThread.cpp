#include "service/FirstTimeRequestThread.h"

#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/UserSession.h"

FirstTimeRequestThread::FirstTimeRequestThread()
    : juce::Thread ("First-time Request")
{
}

FirstTimeRequestThread::~FirstTimeRequestThread()
{
    WorkerStop::stop (*this);
}

void FirstTimeRequestThread::sendFor (const juce::String& userId, const juce::String& token)
{
    JUCE_ASSERT_MESSAGE_THREAD

    stop();

    // Should the last one not have ended, this log-in goes unannounced
    // rather than holding the window.
    if (isThreadRunning())
        return;

    {
        const juce::ScopedLock sl (lock);
        sessionUserId = userId;
        sessionToken = token;
    }

    startThread();
}

void FirstTimeRequestThread::stop()
{
    WorkerStop::askAndWait (*this);
}

void FirstTimeRequestThread::run()
{
    juce::String userId, token;

    {
        const juce::ScopedLock sl (lock);
        userId = sessionUserId;
        token = sessionToken;
    }

    try
    {
        // A session that ended meanwhile is not announced.
        const auto current = UserSession::getInstance().getCredentials();

        if (token.isEmpty() || current.id != userId || current.token != token || threadShouldExit())
            return;

        const ApiWrapper::ScopedIdentity identity (userId, token);
        ApiWrapper::getItem ("users", "first-time");
    }
    catch (const std::exception&)
    {
        // Its reply is not used: a request that could not go out changes nothing.
    }
}
