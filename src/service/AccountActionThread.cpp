#include "service/AccountActionThread.h"

#include "model/WorkerStop.h"
#include "documents/SessionConfig.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"
#include "service/UserSession.h"

#include <utility>

AccountActionThread::AccountActionThread (juce::AsyncUpdater* ownerToNotify, int actionToRun)
    : ProgressReportingThread ("Account Action"),
      owner (ownerToNotify),
      action (actionToRun)
{
}

AccountActionThread::~AccountActionThread()
{
    // The request must end before this class's own members go; the base
    // class would only stop the thread after they were destroyed.
    WorkerStop::stop (*this);
}

void AccountActionThread::setCredentials (const juce::String& newEmail, const juce::String& newPassword)
{
    email = newEmail;
    password = newPassword;
}

void AccountActionThread::run()
{
    // The password is needed for one request only and is not kept beyond it.
    const auto loginPassword = std::exchange (password, {});

    if (action == noAction)
        return;

    setProgress (-1.0);
    unreachable = false;
    bool replied = false;

    try
    {
        replied = performAction (loginPassword);
    }
    catch (const std::exception& e)
    {
        responseCode = 0;
        responseMessage = e.what();
    }
    catch (...)
    {
        responseCode = 0;
        responseMessage = "The request could not be sent.";
    }

    // A Cancel that came while the reply was read still cancels: a log-in
    // the user called off must not happen all the same.
    noteRunEnded (replied && ! threadShouldExit());

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}

bool AccountActionThread::performAction (const juce::String& loginPassword)
{
    // Without a session file to keep it, no session could be kept.
    {
        SessionConfig session;
    }

    // The session of this run, which the file may not have kept; before the
    // first log-in of a run, the one the file kept.
    juce::String storedId, storedToken;

    if (action == checkSessionAction || action == logOutAction)
    {
        const auto session = UserSession::getInstance().getCredentials();
        storedId = session.id;
        storedToken = session.token;
    }

    // A post that got no reply leaves its status alone, so this run's own
    // tells whether a reply came; status keeps the last reply's.
    juce::String reply;
    int replyStatus = 0;

    switch (action)
    {
        case logInAction:        reply = api.login (email, loginPassword, &replyStatus); break;
        case checkSessionAction: reply = api.checkSession (storedId, storedToken, &replyStatus); break;
        case logOutAction:       reply = api.logout (storedId, storedToken, &replyStatus); break;
        default:                 break;
    }

    const auto replied = replyStatus != 0;

    if (replied)
        status = replyStatus;

    unreachable = ! replied || replyStatus >= 500;

    const auto reading = JsonReply::read (reply);
    const auto& parsed = reading.value;

    // An error page, or a reply that could not be read, is said for what it
    // is: neither is a sign of a lost connection, nor mended by a retry.
    if (reading.isPage() || reading.isUnreadable())
    {
        responseCode = 0;
        responseMessage = reading.describe (replyStatus);
        return replied;
    }

    responseMessage = getStringProperty (parsed, "response_message");
    responseCode = JsonReply::decimal (getStringProperty (parsed, "response_code"));

    if (responseCode == 200)
    {
        user = UserAccount::fromLoginReply (parsed);
        token = getStringProperty (parsed, "token");
    }

    return replied;
}
