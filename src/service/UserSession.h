#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>

/** The logged-in user's id and token for this run of the program. Every
    request that signs itself reads them here: they are held in memory from
    the log-in to the end of the session, whatever becomes of the session
    file, which only carries them to the next start. Before the first log-in
    of a run they are read from the session file.

    The request layer tells it when the service answered a request of the
    current session as an ended session; the frame is then told, on the
    message thread, and ends the session here as at log-out.

    Safe to use from any thread. */
class UserSession
{
public:
    struct Credentials
    {
        juce::String id;
        juce::String token;
    };

    static UserSession& getInstance();

    /** The id and token that requests carry now. Before the first log-in of
        the run, those of the session file; may throw as SessionConfig does. */
    Credentials getCredentials() const;

    /** A log-in or the check of a stored session succeeded. */
    void start (const juce::String& id, const juce::String& token);

    /** The session is over (log-out, or ended by the service): requests go
        out without an id and a token until the next log-in. */
    void end();

    /** True between start() and end(). */
    bool isActive() const;

    /** True once a session of this run ended and no other started. */
    bool hasEnded() const;

    /** True for an answer of the service that says the session of the request
        is over: the status 401, or a reply whose "response_code" is 401. */
    static bool isEndedSessionAnswer (int status, const juce::String& reply);

    /** The request layer's report: the service answered a request signed with
        this token as an ended session, with this reply. When it is the current
        session's, the session ends at once, so that no later request carries
        it, and the handler set is called on the message thread, once per
        session. */
    void reportEnded (const juce::String& token, const juce::String& reply = {});

    /** What the service said when it ended the last session (the "message"
        or "response_message" of its answer); empty when it said nothing. */
    juce::String getEndedMessage() const;

    /** Called on the message thread when the service ended the current
        session; the frame sets it. */
    void setEndedHandler (std::function<void()> handler);

    /** Back to the state of a new run, in which the session file is read
        again: the window that held the session has gone. */
    void forget();

private:
    UserSession() = default;

    enum class State { unknown, active, ended };

    mutable juce::CriticalSection lock;
    State state = State::unknown;
    Credentials credentials;
    bool endReported = false;
    juce::String endedMessage;
    std::function<void()> endedHandler;

    JUCE_DECLARE_NON_COPYABLE (UserSession)
};
