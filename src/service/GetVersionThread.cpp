/*
 * Runs the version check on a thread of its own: it builds the address from the service root, the
 * program's id, the platform and the build's version, reads the JSON reply and stores its link,
 * text and update flag for the owner to read in its asynchronous update.
 */
#include "service/GetVersionThread.h"

#include "model/WorkerStop.h"
#include "service/JsonReply.h"
#include "service/ServiceAddress.h"
#include "service/ServiceCheckRequest.h"
#include "service/ServiceReplies.h"

GetVersionThread::GetVersionThread (juce::AsyncUpdater* ownerToNotify, const juce::String& applicationId)
    : juce::Thread ("GetVersionThread"),
      owner (ownerToNotify),
      appId (applicationId)
{
}

GetVersionThread::~GetVersionThread()
{
    WorkerStop::stop (*this);
}

const char* GetVersionThread::platformName() noexcept
{
   #if JUCE_WINDOWS
    return "windows";
   #elif JUCE_LINUX
    return "linux";
   #else
    #error "The version check has no platform name for this platform."
   #endif
}

const char* GetVersionThread::programVersion() noexcept
{
    return VELLUM_APP_VERSION;
}

juce::URL GetVersionThread::getVersionAddress() const
{
    return juce::URL (serviceRootUrl() + "api/version/" + appId + "/" + platformName() + "/" + programVersion());
}

void GetVersionThread::run()
{
    if (threadShouldExit())
        return;

    juce::var reply;

    try
    {
        reply = JsonReply::parse (ServiceCheckRequest::get (getVersionAddress(), true).body);
    }
    catch (...)
    {
        // A check that could not be made is a check without an answer.
        reply = juce::var();
    }

    // An exit asked for during the request leaves the earlier results as they were and does not
    // notify the owner.
    if (threadShouldExit())
        return;

    link = juce::URL::createWithoutParsing (getStringProperty (reply, "link"));
    responseText = getStringProperty (reply, "response_text");
    // Only a "response" that reads as 426 marks an update; after a failed request the reply is
    // empty, so the link and text are emptied and the flag is false.
    updateAvailable = JsonReply::decimal (getStringProperty (reply, "response")) == 426;

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}
