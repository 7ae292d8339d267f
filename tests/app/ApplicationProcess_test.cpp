#include "app/Application.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "documents/RinWriter.h"
#include "support/ClientStandin.h"
#include "support/ExternalTool.h"
#include "support/MessageLoop.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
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

    /** A child process with its own environment and working folder. */
    class Child
    {
    public:
        Child (const juce::StringArray& arguments, const juce::StringPairArray& environment, const juce::File& folder)
        {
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
                ::dup2 (devNull, 1);
                ::dup2 (devNull, 2);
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

    /** The visible main window's position and size, through xdotool. */
    juce::Rectangle<int> waitForWindow (const juce::String& display, pid_t pid)
    {
        const auto end = juce::Time::getMillisecondCounter() + 15000;

        while (juce::Time::getMillisecondCounter() < end)
        {
            const auto found = runExternalTool ({ "env", "DISPLAY=" + display, "xdotool", "search", "--onlyvisible",
                                                  "--pid", juce::String ((int) pid), "--name", "^Vellum Publisher$",
                                                  "getwindowgeometry", "--shell" }, 5000);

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
