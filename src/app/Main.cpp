#include "app/Application.h"
#include "app/BrowserChildProcess.h"
#include "app/JuceDialogs.h"
#include "app/SingleInstance.h"
#include "service/ApiWrapper.h"
#include "service/ServiceAddress.h"

#include <cstdio>

// START_JUCE_APPLICATION spelled out, so that the service's and the maker's
// addresses are read from the environment and libcurl is set up while the
// process still runs on one thread and before the application object exists,
// and so that a second launch hands its arguments to the running instance
// before it opens any window.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new Application(); }

int main (int argc, char* argv[])
{
    // The help page's browser child is this program started again: it must
    // neither take part in the election nor open a window.
    if (int exitCode = 0; runAsBrowserChildIfAsked (argc, argv, exitCode))
        return exitCode;

    SingleInstance instance;

    if (! instance.becomePrimary())
    {
        juce::StringArray arguments;

        for (int i = 1; i < argc; ++i)
            arguments.add (juce::String::fromUTF8 (argv[i]));

        const auto workingDirectory = juce::File::getCurrentWorkingDirectory();

        // A file that cannot be opened is said here, where the user who named
        // it reads it; the running instance would only ignore it.
        if (const auto problem = Application::whyNoRinFileIn (arguments, workingDirectory); problem.isNotEmpty())
        {
            std::fputs (("Vellum Publisher: " + problem + " Nothing was opened.\n").toRawUTF8(), stderr);
            return 1;
        }

        if (instance.handOver (SingleInstance::resolveArguments (arguments, workingDirectory)))
            return 0;

        // A running instance that is ending or hangs keeps the lock a while:
        // the user learns which process to end instead of seeing nothing.
        const auto processId = instance.getPrimaryProcessId();
        const auto text = processId > 0
            ? "Vellum Publisher is already running as process " + juce::String (processId)
                  + ", but it did not answer; nothing was opened. If it does not respond, end it (kill "
                  + juce::String (processId) + ") and start Vellum Publisher again.\n"
            : juce::String ("Vellum Publisher is already running, but it did not answer; nothing was opened.\n");

        std::fputs (text.toRawUTF8(), stderr);
        return 1;
    }

    SingleInstance::setPrimary (&instance);

    // Every box, chooser and link of the program goes through these windows.
    Dialogs::install (std::make_unique<JuceDialogs>());

    serviceRootUrl();
    makerWebAddress();
    ApiWrapper::initialiseCurl();

    // Quitting ends the process within a few seconds, whatever a worker does.
    Application::setSecondsToEnd (5);

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    const auto result = juce::JUCEApplicationBase::main (argc, (const char**) argv);

    SingleInstance::setPrimary (nullptr);
    return result;
}
