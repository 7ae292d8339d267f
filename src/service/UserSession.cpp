#include "service/UserSession.h"

#include "documents/JsonGuard.h"
#include "documents/SessionConfig.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

#include <utility>

UserSession& UserSession::getInstance()
{
    static UserSession instance;
    return instance;
}

UserSession::Credentials UserSession::getCredentials() const
{
    {
        const juce::ScopedLock sl (lock);

        if (state != State::unknown)
            return credentials;
    }

    SessionConfig session;
    return { session.getSessionId(), session.getSessionToken() };
}

void UserSession::start (const juce::String& id, const juce::String& token)
{
    const juce::ScopedLock sl (lock);
    state = State::active;
    credentials = { id, token };
    endReported = false;
}

void UserSession::end()
{
    const juce::ScopedLock sl (lock);
    state = State::ended;
    credentials = {};
}

bool UserSession::isActive() const
{
    const juce::ScopedLock sl (lock);
    return state == State::active;
}

bool UserSession::hasEnded() const
{
    const juce::ScopedLock sl (lock);
    return state == State::ended;
}

bool UserSession::isEndedSessionAnswer (int status, const juce::String& reply)
{
    if (status == 401)
        return true;

    // The service's answer of an ended session is a few dozen bytes; a list
    // of entries is never read twice for it.
    if (status != 200 || reply.length() > 4096 || ! reply.trimStart().startsWithChar ('{'))
        return false;

    juce::var parsed;

    if (JsonReply::parse (reply, parsed).failed())
        return false;

    return JsonReply::decimal (getStringProperty (parsed, "response_code")) == 401;
}

void UserSession::reportEnded (const juce::String& token)
{
    std::function<void()> handler;

    {
        const juce::ScopedLock sl (lock);

        if (token.isEmpty() || endReported)
            return;

        // Only the current session ends here; before the first log-in of a
        // run, that of the file, which the frame's handler empties.
        if (state == State::active)
        {
            if (credentials.token != token)
                return;

            state = State::ended;
            credentials = {};
        }
        else if (state == State::ended)
        {
            return;
        }

        endReported = true;
        handler = endedHandler;
    }

    if (handler != nullptr)
        juce::MessageManager::callAsync (std::move (handler));
}

void UserSession::setEndedHandler (std::function<void()> handler)
{
    const juce::ScopedLock sl (lock);
    endedHandler = std::move (handler);
}

void UserSession::forget()
{
    const juce::ScopedLock sl (lock);
    state = State::unknown;
    credentials = {};
    endReported = false;
}
