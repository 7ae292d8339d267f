#include "app/BrowserChildProcess.h"
#include "app/ExitDeadline.h"
#include "support/ChildMode.h"
#include "support/XServer.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace
{
    int ignoreXError (void*, void*) { return 0; }

    // Xlib's default error handler ends the process. JUCE replaces it with a
    // handler that only notes the error, but for a standalone application
    // only; tests get the same here. Without it a window made under a bare
    // Xvfb (no window manager, so atoms such as WM_STATE do not exist) ends
    // the test program the moment JUCE asks for the window's state.
    void installNonFatalXErrorHandler()
    {
        auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);

        if (xlib == nullptr)
            return;

        using Handler = int (*) (void*, void*);
        using SetErrorHandler = Handler (*) (Handler);

        if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (xlib, "XSetErrorHandler")))
            setErrorHandler (ignoreXError);
    }
}

namespace
{
    // What the end of the program is doing, for the note of a hang.
    std::atomic<const char*> endingStep { nullptr };
}

// Tests run headless, each program on an X server of its own; the GUI
// initialiser lets them create components, images and message-thread
// callbacks like the application does.
int main (int argc, char** argv)
{
    // An embedded browser runs in a child made by starting this program again.
    if (int exitCode = 0; runAsBrowserChildIfAsked (argc, argv, exitCode))
        return exitCode;

    // A test's helper child does its job and runs no test.
    if (int exitCode = 0; ChildMode::runIfAsked (argc, argv, exitCode))
        return exitCode;

    ::testing::InitGoogleTest (&argc, argv);

    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], "--gtest_list_tests", 18) == 0)
            return RUN_ALL_TESTS();

    int result = 0;

    {
        // Each test program gets an X server of its own. JUCE listens to every
        // window on its display and, for each one that moves, asks the server
        // about each of its own windows: test programs sharing one server make
        // it answer the square of their windows, and on a busy machine their
        // windows then wait for it for seconds at a time. Without Xvfb, the
        // display given is used.
        XServer ownDisplay (1280, 1024);

        if (ownDisplay.display.isNotEmpty())
            ::setenv ("DISPLAY", ownDisplay.display.toRawUTF8(), 1);

        installNonFatalXErrorHandler();

        {
            juce::ScopedJuceInitialiser_GUI juceInitialiser;
            result = RUN_ALL_TESTS();

            // Ending takes moments. One that hangs (a thread still joined, a
            // server that does not stop) fails here, saying where, instead of
            // holding the run until the test's time limit.
            endingStep = "It was ending JUCE (its windows, threads and X connection).";
            ExitDeadline::start (30, 1, "The test program did not end within 30 seconds after its last test. ", &endingStep);
        }

        endingStep = "It was ending its X server.";
    }

    endingStep = "It was running the destructors of static objects.";
    return result;
}
