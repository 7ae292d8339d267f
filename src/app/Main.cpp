#include "app/Application.h"
#include "app/BrowserChildProcess.h"
#include "service/ApiWrapper.h"
#include "service/ServiceAddress.h"

// START_JUCE_APPLICATION spelled out, so that the service address is read
// from the environment and libcurl is set up while the process still runs on
// one thread and before the application object exists.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new Application(); }

int main (int argc, char* argv[])
{
    if (int exitCode = 0; runAsBrowserChildIfAsked (argc, argv, exitCode))
        return exitCode;

    serviceRootUrl();
    ApiWrapper::initialiseCurl();

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
