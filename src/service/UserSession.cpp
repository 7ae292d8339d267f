/*
 * Holds the process-wide log-in session behind one lock: its state (unknown, active or ended), its
 * credentials, and whether its end was reported. While the state is unknown, credentials come from
 * the stored session config. Both end and reportEnded end an active session, but only reportEnded
 * posts the ended handler, and only once per session.
 */
#include "service/UserSession.h"

#include "documents/JsonGuard.h"
#include "documents/SessionConfig.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

#include <utility>

UserSession& UserSession::getInstance()
{
    // Built on the first call; the initialisation of a function-local static is thread-safe.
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

    // Read outside the lock: while the state is unknown, the stored session config answers.
    SessionConfig session;
    return { session.getSessionId(), session.getSessionToken() };
}

void UserSession::start (const juce::String& id, const juce::String& token)
{
    const juce::ScopedLock sl (lock);
    state = State::active;
    credentials = { id, token };
    // Cleared so that the end of this new session can be reported again.
    endReported = false;
    endedMessage = {};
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

namespace
{
    /** The reply as JSON when it may be the service's short answer of an
        ended session: a few dozen bytes, so that a list of entries is never
        read twice for it. */
    juce::var shortAnswer (const juce::String& reply)
    {
        juce::var parsed;

        // Longer replies, and replies that are not JSON objects, give a void var, so their
        // properties read empty.
        if (reply.length() > 4096 || ! reply.trimStart().startsWithChar ('{') || JsonReply::parse (reply, parsed).failed())
            return {};

        return parsed;
    }
}

bool UserSession::isEndedSessionAnswer (int status, const juce::String& reply)
{
    if (status == 401)
        return true;

    if (status != 200)
        return false;

    // A 200 reply counts too when its short body carries a response_code of 401.
    return JsonReply::decimal (getStringProperty (shortAnswer (reply), "response_code")) == 401;
}

void UserSession::reportEnded (const juce::String& token, const juce::String& reply)
{
    std::function<void()> handler;

    {
        const juce::ScopedLock sl (lock);

        // At most one report is made until start or forget clears endReported.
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
            // A session already ended by end() is not reported.
            return;
        }

        endReported = true;
        handler = endedHandler;

        const auto answer = shortAnswer (reply);
        endedMessage = getStringProperty (answer, "message").trim();

        // Empty when the reply is not a short JSON object.
        if (endedMessage.isEmpty())
            endedMessage = getStringProperty (answer, "response_message").trim();
    }

    // Posted after the lock is released; the handler runs later on the message thread.
    if (handler != nullptr)
        juce::MessageManager::callAsync (std::move (handler));
}

juce::String UserSession::getEndedMessage() const
{
    const juce::ScopedLock sl (lock);
    return endedMessage;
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
    endedMessage = {};
}
