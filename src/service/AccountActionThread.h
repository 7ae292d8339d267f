#pragma once

#include "model/ProgressReportingThread.h"
#include "service/ApiWrapper.h"
#include "service/UserAccount.h"

#include <juce_events/juce_events.h>

#include <atomic>

/** Logs in, checks the stored session or logs out: one multipart request to
    the service, which its owner shows under a progress window. The worker keeps
    the service's answer and, after a reply whose "response_code" is 200, the
    user and token; its owner reads them in its asynchronous update. It writes
    nothing to disk and shows no message. */
class AccountActionThread final : public ProgressReportingThread
{
public:
    enum Action
    {
        noAction = 0,
        logInAction = 1,
        checkSessionAction = 2,
        logOutAction = 3
    };

    /** owner may be null; it is notified at the end of every action. */
    AccountActionThread (juce::AsyncUpdater* owner, int action);
    ~AccountActionThread() override;

    //==============================================================================
    /** The action of the next launch (see Action). */
    void setAction (int newAction) noexcept { action = newAction; }

    /** The e-mail address and password of the next log-in. The password is
        dropped as soon as the next run starts. */
    void setCredentials (const juce::String& newEmail, const juce::String& newPassword);

    /** Runs the action set. Action 0 does nothing and notifies nobody. Any
        failure, an exception included, ends as a failed action: the owner is
        notified all the same. */
    void run() override;

    //==============================================================================
    /** HTTP status of the last request; 304 while none was sent. */
    int getStatus() const noexcept { return status; }

    /** The last reply's "response_code" as a number; 0 for a reply without one. */
    int getResponseCode() const noexcept { return responseCode; }

    /** The last reply's "response_message", or the reason the action failed
        before a reply could be read. */
    const juce::String& getResponseMessage() const noexcept { return responseMessage; }

    /** True when the last run's request could not reach the service: no
        reply came (no connection, a time-out), or the service answered with a
        server error (5xx). Such a run says nothing about the session. */
    bool couldNotReachService() const noexcept { return unreachable; }

    /** The user and token of the last action whose reply carried code 200. */
    const UserAccount& getUser() const noexcept { return user; }
    const juce::String& getToken() const noexcept { return token; }

private:
    /** True when a reply arrived. */
    bool performAction (const juce::String& loginPassword);

    juce::AsyncUpdater* owner;
    ApiWrapper api;
    std::atomic<bool> unreachable { false };
    int status = 304;
    int responseCode = 304;
    int action;
    juce::String email;
    juce::String password;
    UserAccount user;
    juce::String token;
    juce::String responseMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccountActionThread)
};
