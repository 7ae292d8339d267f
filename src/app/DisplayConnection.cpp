#include "app/DisplayConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

// After JUCE: Xlib defines macros (None, Bool, Status) that JUCE uses as names.
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
    std::function<void()> lastStep;
    std::atomic<bool> opening { false };

    [[noreturn]] void endAfterLoss (const char* displayName)
    {
        std::fprintf (stderr, "Vellum Publisher: the connection to the X display \"%s\" was lost; the program ends.\n",
                      displayName != nullptr ? displayName : DisplayConnection::name().toRawUTF8());
        std::fflush (stderr);

        if (lastStep != nullptr)
            lastStep();

        // Nothing else may run: every window belongs to a display that is gone.
        ::_exit (1);
    }

    int connectionLost (Display* display)
    {
        endAfterLoss (display != nullptr ? DisplayString (display) : nullptr);
    }

    // While JUCE makes its connection its own handler is installed, and Xlib
    // calls exit() once that handler returns.
    void exitWhileOpening()
    {
        if (opening)
            endAfterLoss (nullptr);
    }
}

bool DisplayConnection::open (std::function<void()> beforeEnd)
{
    lastStep = std::move (beforeEnd);

    static const bool exitWatched = std::atexit (exitWhileOpening) == 0;
    juce::ignoreUnused (exitWatched);

    opening = true;
    const auto reached = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;

    if (reached)
        XSetIOErrorHandler (connectionLost);

    opening = false;
    return reached;
}

juce::String DisplayConnection::name()
{
    const juce::String display (std::getenv ("DISPLAY"));
    return display.isNotEmpty() ? display : ":0.0";
}
