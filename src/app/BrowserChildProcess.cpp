#include "app/BrowserChildProcess.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace juce
{
    extern int juce_gtkWebkitMain (int argc, const char* argv[]);
}

namespace
{
    extern "C" void exitOnTerminate (int)
    {
        _exit (0);
    }

    extern "C" void endNormallyOnTerminate()
    {
        std::signal (SIGTERM, exitOnTerminate);
    }
}

bool runAsBrowserChildIfAsked (int argc, char* argv[], int& exitCode)
{
    if (argc < 2 || std::strcmp (argv[1], "--juce-gtkwebkitfork-child") != 0)
        return false;

    endNormallyOnTerminate();
    exitCode = juce::juce_gtkWebkitMain (argc, (const char**) argv);
    return true;
}

void makeForkedBrowserChildrenEndNormally()
{
    static const bool registered = pthread_atfork (nullptr, nullptr, endNormallyOnTerminate) == 0;
    juce::ignoreUnused (registered);
}
