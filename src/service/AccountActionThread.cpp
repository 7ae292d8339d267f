#include "service/AccountActionThread.h"

#include "documents/SessionConfig.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

#include <utility>

AccountActionThread::AccountActionThread (juce::AsyncUpdater* ownerToNotify, int actionToRun)
    : ProgressWindowThread ("Loading...", true),
      owner (ownerToNotify),
      action (actionToRun)
{
}

AccountActionThread::~AccountActionThread()
{
    // The request must end before this class's own members go; the base
    // class would only stop the thread after they were destroyed. Every
    // request gives up when the thread is asked to exit and has its own time
    // limits, so the wait ends without killing the thread.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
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

    noteRunEnded (replied);

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}

bool AccountActionThread::performAction (const juce::String& loginPassword)
{
    juce::String storedId, storedToken;

    {
        SessionConfig session;
        storedId = session.getSessionId();
        storedToken = session.getSessionToken();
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

    juce::var parsed;
    parseJsonReply (reply, parsed);

    responseMessage = getStringProperty (parsed, "response_message");
    responseCode = JsonReply::decimal (getStringProperty (parsed, "response_code"));

    if (responseCode == 200)
    {
        user = UserAccount::fromLoginReply (parsed);
        token = getStringProperty (parsed, "token");
    }

    return replied;
}
