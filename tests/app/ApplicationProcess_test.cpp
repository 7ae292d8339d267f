#include "app/Application.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "support/ClientStandin.h"
#include "support/ExternalTool.h"
#include "support/MessageLoop.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    const juce::String programPath = juce::String (VELLUM_BINARY_DIR) + "/VellumPublisher";

    /** A child process with its own environment and working folder; its
        standard error goes to errorOutput when one is given. */
    class Child
    {
    public:
        Child (const juce::StringArray& arguments, const juce::StringPairArray& environment, const juce::File& folder,
               const juce::File& errorOutput = {})
        {
            const auto errorPath = errorOutput.getFullPathName().toStdString();

            std::vector<std::string> texts;
            texts.push_back (programPath.toStdString());

            for (auto& argument : arguments)
                texts.push_back (argument.toStdString());

            std::vector<std::string> variables;

            for (auto** variable = environ; *variable != nullptr; ++variable)
            {
                const juce::String text (*variable);

                if (! environment.containsKey (text.upToFirstOccurrenceOf ("=", false, false)))
                    variables.push_back (*variable);
            }

            for (auto& key : environment.getAllKeys())
                variables.push_back ((key + "=" + environment[key]).toStdString());

            std::vector<char*> argv, envp;

            for (auto& text : texts)     argv.push_back (text.data());
            for (auto& text : variables) envp.push_back (text.data());

            argv.push_back (nullptr);
            envp.push_back (nullptr);

            // posix_spawn has no working-folder action in this libc, so a
            // small fork does it.
            pid = ::fork();

            if (pid == 0)
            {
                if (::chdir (folder.getFullPathName().toRawUTF8()) != 0)
                    ::_exit (127);

                const auto devNull = ::open ("/dev/null", O_WRONLY);
                const auto errors = errorPath.empty() ? devNull
                                                      : ::open (errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2 (devNull, 1);
                ::dup2 (errors, 2);
                ::execve (argv[0], argv.data(), envp.data());
                ::_exit (127);
            }
        }

        ~Child()
        {
            if (pid > 0 && ! exited)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        /** The exit status within the time, or -1 while it still runs. */
        int waitForExit (int timeoutMs)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (! exited && juce::Time::getMillisecondCounter() < end)
            {
                int status = 0;

                if (::waitpid (pid, &status, WNOHANG) == pid)
                {
                    exited = true;
                    exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
                    break;
                }

                juce::Thread::sleep (10);
            }

            return exited ? exitStatus : -1;
        }

        void signal (int number) { ::kill (pid, number); }

        pid_t pid = -1;

    private:
        bool exited = false;
        int exitStatus = -1;
    };

    /** An X server of a chosen size, for the window's geometry. */
    class XServer
    {
    public:
        XServer (int width, int height)
        {
            int ends[2];

            if (::pipe (ends) != 0)
                return;

            pid = ::fork();

            if (pid == 0)
            {
                ::close (ends[0]);
                const auto devNull = ::open ("/dev/null", O_WRONLY);
                ::dup2 (devNull, 2);
                const auto fd = std::to_string (ends[1]);
                const auto screen = std::to_string (width) + "x" + std::to_string (height) + "x24";
                ::execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp",
                          "-screen", "0", screen.c_str(), (char*) nullptr);
                ::_exit (127);
            }

            ::close (ends[1]);
            char text[16] = {};
            const auto got = ::read (ends[0], text, sizeof (text) - 1);
            ::close (ends[0]);

            if (got > 0)
                display = ":" + juce::String (text).trim();
        }

        ~XServer()
        {
            if (pid > 0)
            {
                ::kill (pid, SIGTERM);
                ::waitpid (pid, nullptr, 0);
            }
        }

        juce::String display;

    private:
        pid_t pid = -1;
    };

    /** The position and size of the first visible window that xdotool finds
        by the criteria. */
    juce::Rectangle<int> waitForWindowMatching (const juce::String& display, const juce::StringArray& criteria)
    {
        const auto end = juce::Time::getMillisecondCounter() + 15000;

        while (juce::Time::getMillisecondCounter() < end)
        {
            juce::StringArray command { "env", "DISPLAY=" + display, "xdotool", "search", "--onlyvisible" };
            command.addArray (criteria);
            command.addArray ({ "getwindowgeometry", "--shell" });
            const auto found = runExternalTool (command, 5000);

            if (found.succeeded() && found.output.contains ("WIDTH="))
            {
                auto valueOf = [&] (const char* key)
                {
                    return found.output.fromFirstOccurrenceOf (juce::String (key) + "=", false, false)
                                       .upToFirstOccurrenceOf ("\n", false, false).getIntValue();
                };

                return { valueOf ("X"), valueOf ("Y"), valueOf ("WIDTH"), valueOf ("HEIGHT") };
            }

            juce::Thread::sleep (50);
        }

        return {};
    }

    /** The visible main window's position and size, through xdotool. */
    juce::Rectangle<int> waitForWindow (const juce::String& display, pid_t pid)
    {
        return waitForWindowMatching (display, { "--pid", juce::String ((int) pid), "--name", "^Vellum Publisher$" });
    }

    /** Runs xdotool on the display; true when it succeeded. */
    bool xdotool (const juce::String& display, const juce::StringArray& arguments)
    {
        juce::StringArray command { "env", "DISPLAY=" + display, "xdotool" };
        command.addArray (arguments);
        return runExternalTool (command, 5000).succeeded();
    }

    /** The colour of one pixel of the screen, as "r,g,b". */
    juce::String pixelAt (const juce::String& display, juce::Point<int> point)
    {
        const auto result = runExternalTool ({ "env", "DISPLAY=" + display, "import", "-window", "root", "-crop",
                                               "1x1+" + juce::String (point.x) + "+" + juce::String (point.y),
                                               "-depth", "8", "txt:-" }, 5000);
        return result.output.fromLastOccurrenceOf ("0,0: (", false, false).upToFirstOccurrenceOf (")", false, false);
    }

    bool waitUntil (const std::function<bool()>& done, int timeoutMs = 15000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! done())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            juce::Thread::sleep (50);
        }

        return true;
    }
}

//==============================================================================
TEST (ApplicationProcess, WindowGeometrySecondLaunchKilledInstanceAndSigterm)
{
    auto& standin = ClientStandin::fresh();

    struct Case { int width, height; juce::Rectangle<int> window; };
    const Case cases[] = {
        // 1500 by 980 of content (at most 1500 wide), a 2-pixel border and the 33-pixel title bar.
        { 1920, 1080, { 208, 32, 1504, 1017 } },
        { 1440,  900, {  48, 32, 1344,  837 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        TemporaryFolder home, work;
        ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (work.getFolder().getChildFile ("song.rin")));
        XServer server (c.width, c.height);
        ASSERT_TRUE (server.display.isNotEmpty());

        juce::StringPairArray environment;
        environment.set ("HOME", home.getFolder().getFullPathName());
        environment.set ("DISPLAY", server.display);
        environment.set ("VELLUM_SERVICE_URL", juce::String (standin.baseUrl()));

        auto first = std::make_unique<Child> (juce::StringArray ("--enable-tests"), environment, work.getFolder());
        EXPECT_EQ (waitForWindow (server.display, first->pid), c.window);

        // Second launches hand over and end at once, with status 0.
        for (const auto& argument : { juce::String ("song.rin"), work.getFolder().getChildFile ("song.rin").getFullPathName() })
        {
            SCOPED_TRACE (argument);
            Child second (juce::StringArray (argument), environment, work.getFolder());
            EXPECT_EQ (second.waitForExit (2000), 0);
        }

        // A killed instance leaves its lock and socket behind; the next start
        // still becomes the running instance and opens its window.
        first->signal (SIGKILL);
        first->waitForExit (2000);
        first = std::make_unique<Child> (juce::StringArray ("--enable-tests"), environment, work.getFolder());
        EXPECT_FALSE (waitForWindow (server.display, first->pid).isEmpty());

        // SIGTERM takes the window's own quit path and ends normally.
        first->signal (SIGTERM);
        EXPECT_EQ (first->waitForExit (10000), 0);
    }
}

TEST (ApplicationProcess, SecondLaunchOpensItsFileInTheRunningInstancesEditor)
{
    ClientStandin::fresh();
    TemporaryHome home;
    TemporaryFolder work;
    ScriptedDialogs::Installation dialogs;
    const auto song = work.getFolder().getChildFile ("My Song.rin");
    ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));

    SingleInstance primary;
    ASSERT_TRUE (primary.becomePrimary());
    SingleInstance::setPrimary (&primary);

    {
        Application application;
        application.start ({ "--enable-tests" });
        auto* main = application.getMainWindow()->getMainComponent();
        ASSERT_NE (main, nullptr);
        main->getEditorPage(); // the page exists before the hand-over

        juce::StringPairArray environment;
        environment.set ("HOME", home.folder().getFullPathName());
        Child second (juce::StringArray ("My Song.rin"), environment, work.getFolder());
        EXPECT_EQ (second.waitForExit (2000), 0);

        pumpUntil ([&] { return main->getEditorPage().getCurrentFile() == song; }, 5000);

        EXPECT_EQ (main->getEditorPage().getCurrentFile(), song);
        EXPECT_TRUE (main->isEditorPageShown());
        EXPECT_EQ (main->getPageViewport().getViewedComponent(), &main->getEditorPage());

        application.shutdown();
    }

    SingleInstance::setPrimary (nullptr);
}

TEST (ApplicationProcess, ASecondLaunchThatCannotReachTheRunningInstanceSaysSoAndFails)
{
    TemporaryHome home;
    TemporaryFolder work;

    // The running instance holds the lock, but its socket has gone (unlinked
    // here directly: juce::File takes a socket for a folder).
    SingleInstance running;
    ASSERT_TRUE (running.becomePrimary());
    ASSERT_EQ (::unlink (running.getFolder().getChildFile ("socket").getFullPathName().toRawUTF8()), 0);

    juce::StringPairArray environment;
    environment.set ("HOME", home.folder().getFullPathName());
    const auto errors = work.getFolder().getChildFile ("errors.txt");

    Child second (juce::StringArray ("song.rin"), environment, work.getFolder(), errors);
    EXPECT_EQ (second.waitForExit (10000), 1);
    EXPECT_EQ (errors.loadFileAsString().trim(),
               "Vellum Publisher is already running, but it did not answer; nothing was opened.");
}

TEST (ApplicationProcess, ASignalAsksAboutChangesCancelKeepsTheWindowAndOkEndsTheProcessWithoutInput)
{
    auto& standin = ClientStandin::fresh();
    TemporaryHome home;
    TemporaryFolder work;
    const auto song = work.getFolder().getChildFile ("song.rin");
    ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));

    // A kept session, so that the log-in form goes away by itself.
    standin.addAccount ("sig@vellum.test", "secret", "Sig", "Term");
    const auto session = standin.openSession ("sig@vellum.test");
    ASSERT_TRUE (storeSessionFile (session.userId, session.token, true));

    XServer server (1440, 900);
    ASSERT_TRUE (server.display.isNotEmpty());

    juce::StringPairArray environment;
    environment.set ("HOME", home.folder().getFullPathName());
    environment.set ("DISPLAY", server.display);
    environment.set ("VELLUM_SERVICE_URL", juce::String (standin.baseUrl()));

    Child app (juce::StringArray ({ "--enable-tests", "song.rin" }), environment, work.getFolder());
    const auto window = waitForWindow (server.display, app.pid);
    ASSERT_FALSE (window.isEmpty());

    // The file's page is shown once the form has gone: the artist field is white.
    const auto artistField = window.getPosition() + juce::Point<int> (1052, 182);
    ASSERT_TRUE (waitUntil ([&] { return pixelAt (server.display, artistField) == "255,255,255"; }));

    // Without a window manager nothing gives the window the keyboard focus:
    // the first click does, the second reaches the field.
    const auto x = juce::String (artistField.x), y = juce::String (artistField.y);
    ASSERT_TRUE (xdotool (server.display, { "mousemove", x, y, "click", "1" }));
    ASSERT_TRUE (xdotool (server.display, { "click", "1" }));
    ASSERT_TRUE (xdotool (server.display, { "key", "ctrl+a" }));
    ASSERT_TRUE (xdotool (server.display, { "type", "Edited Artist" }));

    auto questionShown = [&]
    {
        return xdotool (server.display, { "search", "--onlyvisible", "--name", "^File has been modified$" });
    };

    // Escape is "Cancel": the process and the edit stay, and the next signal asks again.
    app.signal (SIGTERM);
    ASSERT_TRUE (waitUntil (questionShown));

    const auto question = waitForWindowMatching (server.display, { "--name", "^File has been modified$" });
    const auto insideQuestion = question.getBottomLeft() + juce::Point<int> (10, -10);
    const auto questionColour = pixelAt (server.display, insideQuestion);

    ASSERT_TRUE (xdotool (server.display, { "key", "Escape" }));
    ASSERT_TRUE (waitUntil ([&] { return ! questionShown(); }));

    // The window paints the place the question covered without waiting for input.
    EXPECT_TRUE (waitUntil ([&] { return pixelAt (server.display, insideQuestion) != questionColour; }, 10000));

    app.signal (SIGTERM);
    ASSERT_TRUE (waitUntil (questionShown));

    // "OK" saves, and the process ends with no further input.
    ASSERT_TRUE (xdotool (server.display, { "key", "o" }));
    EXPECT_EQ (app.waitForExit (10000), 0);
    EXPECT_EQ (readRinFile (song).details.artistName, "Edited Artist");
}
