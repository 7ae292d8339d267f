#include "app/Application.h"
#include "app/JuceDialogs.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "documents/FileLocations.h"
#include "documents/RinFormat.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "look/ProgressWindow.h"
#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/ServiceAddress.h"
#include "support/ChildMode.h"
#include "support/ClientStandin.h"
#include "support/ComponentSearch.h"
#include "support/ExternalTool.h"
#include "support/MessageLoop.h"
#include "support/ProcessTree.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"
#include "support/StoredSession.h"
#include "support/TemporaryFolder.h"
#include "support/TemporaryHome.h"
#include "support/XServer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    const juce::String programPath = juce::String (VELLUM_BINARY_DIR) + "/VellumPublisher";

    /** A child process (the program, unless another is given) with its own
        environment and working folder; what it writes on standard error is
        kept (in errorFile when one is given) for the test to read. */
    class Child
    {
    public:
        Child (const juce::StringArray& arguments, const juce::StringPairArray& environment, const juce::File& folder,
               const juce::File& errorFile = {}, const juce::String& program = programPath)
            : errors (errorFile != juce::File() ? errorFile : ownErrors.getFile())
        {
            std::vector<std::string> texts;
            texts.push_back (program.toStdString());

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

            const auto errorPath = errors.getFullPathName().toStdString();

            // posix_spawn has no working-folder action in this libc, so a
            // small fork does it.
            pid = ::fork();

            if (pid == 0)
            {
                if (::chdir (folder.getFullPathName().toRawUTF8()) != 0)
                    ::_exit (127);

                const auto devNull = ::open ("/dev/null", O_WRONLY);
                const auto errorFile = ::open (errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2 (devNull, 1);
                ::dup2 (errorFile >= 0 ? errorFile : devNull, 2);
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

        /** The exit status once the process has ended, or -1 when it is still
            running after timeoutMs. The limit is only a bound for a process
            that never ends, far beyond any start on a busy machine. */
        int waitForExit (int timeoutMs = 60000)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (timeoutMs);

            while (! hasExited() && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (10);

            return exited ? exitStatus : -1;
        }

        /** True once the process has ended (its status is then kept). */
        bool hasExited()
        {
            int status = 0;

            if (! exited && ::waitpid (pid, &status, WNOHANG) == pid)
            {
                exited = true;
                exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            }

            return exited;
        }

        void signal (int number) { ::kill (pid, number); }

        /** What the process has written on standard error so far. */
        juce::String errorOutput() const { return errors.loadFileAsString(); }

        pid_t pid = -1;

    private:
        juce::TemporaryFile ownErrors { ".stderr" };
        juce::File errors;
        bool exited = false;
        int exitStatus = -1;
    };

    /** The position and size of the first visible window that xdotool finds
        by the criteria; empty when the process ends first. The limit only
        bounds a window that never shows. */
    juce::Rectangle<int> waitForWindowMatching (const juce::String& display, const juce::StringArray& criteria,
                                                Child& child)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (60000);

        while (! child.hasExited() && juce::Time::getMillisecondCounter() < end)
        {
            juce::StringArray command { "env", "DISPLAY=" + display, "xdotool", "search", "--onlyvisible" };
            command.addArray (criteria);
            command.addArray ({ "getwindowgeometry", "--shell" });
            const auto found = runExternalTool (command);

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

    /** The visible main window's position and size, through xdotool; empty
        when the process ends first. */
    juce::Rectangle<int> waitForWindow (const juce::String& display, Child& child)
    {
        return waitForWindowMatching (display, { "--pid", juce::String ((int) child.pid), "--name", "^Vellum Publisher$" },
                                      child);
    }

    /** Runs xdotool on the display; true when it succeeded. */
    bool xdotool (const juce::String& display, const juce::StringArray& arguments)
    {
        juce::StringArray command { "env", "DISPLAY=" + display, "xdotool" };
        command.addArray (arguments);
        return runExternalTool (command).succeeded();
    }

    /** The name of the window that holds the X server's keyboard focus: a
        key sent before a window has it goes to another one. */
    juce::String focusedWindowName (const juce::String& display)
    {
        return runExternalTool ({ "env", "DISPLAY=" + display, "xdotool", "getwindowfocus", "getwindowname" })
            .output.trim();
    }

    /** The colour of one pixel of the screen, as "r,g,b". */
    juce::String pixelAt (const juce::String& display, juce::Point<int> point)
    {
        const auto result = runExternalTool ({ "env", "DISPLAY=" + display, "import", "-window", "root", "-crop",
                                               "1x1+" + juce::String (point.x) + "+" + juce::String (point.y),
                                               "-depth", "8", "txt:-" });
        return result.output.fromLastOccurrenceOf ("0,0: (", false, false).upToFirstOccurrenceOf (")", false, false);
    }

    /** Waits for a condition; the limit only bounds one that never comes. */
    bool waitUntil (const std::function<bool()>& done, int timeoutMs = 60000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (timeoutMs);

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
namespace
{
    /** What the program under test runs with: its home, its X display and
        the service it talks to. */
    juce::StringPairArray programEnvironment (const juce::String& home, const juce::String& display,
                                              const juce::String& serviceUrl)
    {
        juce::StringPairArray environment;
        environment.set ("HOME", home);
        environment.set ("DISPLAY", display);
        environment.set ("VELLUM_SERVICE_URL", serviceUrl);
        return environment;
    }
}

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

        auto environment = programEnvironment (home.getFolder().getFullPathName(), server.display, juce::String (standin.baseUrl()));

        auto first = std::make_unique<Child> (juce::StringArray ("--enable-tests"), environment, work.getFolder());
        EXPECT_EQ (waitForWindow (server.display, *first), c.window)
            << first->errorOutput() << server.endNote();

        // Second launches hand over and end by themselves, with status 0: a
        // launch that did not hand over would stay, with a window of its own.
        for (const auto& argument : { juce::String ("song.rin"), work.getFolder().getChildFile ("song.rin").getFullPathName() })
        {
            SCOPED_TRACE (argument);
            Child second (juce::StringArray (argument), environment, work.getFolder());
            EXPECT_EQ (second.waitForExit(), 0) << second.errorOutput() << server.endNote();
        }

        // A killed instance leaves its lock and socket behind; the next start
        // still becomes the running instance and opens its window.
        first->signal (SIGKILL);
        first->waitForExit();
        first = std::make_unique<Child> (juce::StringArray ("--enable-tests"), environment, work.getFolder());
        EXPECT_FALSE (waitForWindow (server.display, *first).isEmpty()) << first->errorOutput() << server.endNote();

        // SIGTERM takes the window's own quit path and ends normally.
        first->signal (SIGTERM);
        EXPECT_EQ (first->waitForExit(), 0) << first->errorOutput();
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
        EXPECT_EQ (second.waitForExit(), 0) << second.errorOutput();

        ASSERT_TRUE (pumpUntil ([&] { return main->getEditorPage().getCurrentFile() == song; }));

        EXPECT_EQ (main->getEditorPage().getCurrentFile(), song);
        EXPECT_TRUE (main->isEditorPageShown());
        EXPECT_EQ (main->getPageViewport().getViewedComponent(), &main->getEditorPage());

        application.shutdown();
    }

    SingleInstance::setPrimary (nullptr);
}

TEST (ApplicationProcess, ABurstOfSecondLaunchesOpensOnlyTheLastFile)
{
    ClientStandin::fresh();
    TemporaryHome home;
    TemporaryFolder work;
    ScriptedDialogs::Installation dialogs;
    const auto song = work.getFolder().getChildFile ("My Song.rin");
    ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));

    // Opening this one says that its origin is unknown, so every time it is
    // opened shows.
    const auto foreign = work.getFolder().getChildFile ("Foreign.rin");
    ASSERT_TRUE (foreign.replaceWithText (song.loadFileAsString().replace (originPartyId, "PADPIDA0000000000X")));

    SingleInstance primary;
    ASSERT_TRUE (primary.becomePrimary());
    SingleInstance::setPrimary (&primary);

    {
        Application application;
        application.start ({ "--enable-tests" });
        auto* main = application.getMainWindow()->getMainComponent();
        ASSERT_NE (main, nullptr);
        main->getEditorPage();

        // The launches come while the window is busy: opening each file in
        // turn froze it for seconds, and each replaced the one before.
        constexpr int launches = 300;

        for (int i = 0; i < launches; ++i)
        {
            SingleInstance launch;
            ASSERT_FALSE (launch.becomePrimary());
            ASSERT_TRUE (launch.handOver ({ (i < launches - 1 ? foreign : song).getFullPathName() }));
        }

        ASSERT_TRUE (pumpUntil ([&] { return main->getEditorPage().getCurrentFile() == song; }));
        EXPECT_LE (dialogs->messages().size(), 3u);

        application.shutdown();
    }

    SingleInstance::setPrimary (nullptr);
}

TEST (ApplicationProcess, ASecondLaunchThatGetsNoAnswerFromTheRunningInstanceNamesItAndFails)
{
    // The running instance holds the lock, but its socket has gone (unlinked
    // here directly: juce::File takes a socket for a folder), or it is there
    // and nobody answers on it, as in a process that is ending or hangs.
    for (const bool socketGone : { true, false })
    {
        SCOPED_TRACE (socketGone ? "no socket" : "no answer");
        TemporaryHome home;
        TemporaryFolder work;

        SingleInstance running;
        ASSERT_TRUE (running.becomePrimary());

        if (socketGone)
        {
            ASSERT_EQ (::unlink (running.getFolder().getChildFile ("socket").getFullPathName().toRawUTF8()), 0);
        }

        juce::StringPairArray environment;
        environment.set ("HOME", home.folder().getFullPathName());
        const auto errors = work.getFolder().getChildFile ("errors.txt");
        ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (work.getFolder().getChildFile ("song.rin")));

        const auto process = juce::String ((int) ::getpid());
        Child second (juce::StringArray ("song.rin"), environment, work.getFolder(), errors);
        EXPECT_EQ (second.waitForExit(), 1);
        EXPECT_EQ (errors.loadFileAsString().trim(),
                   "Vellum Publisher is already running as process " + process + ", but it did not answer; nothing was opened. "
                   "If it does not respond, end it (kill " + process + ") and start Vellum Publisher again.");
    }
}

TEST (ApplicationProcess, ASecondLaunchNamingAFileItCannotOpenSaysWhyAndFails)
{
    TemporaryHome home;
    TemporaryFolder work;
    const auto folder = work.getFolder();
    ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("not a RIN file"));
    ASSERT_TRUE (folder.getChildFile ("album.rin").createDirectory());

    // The running instance: the file never reaches it.
    SingleInstance running;
    ASSERT_TRUE (running.becomePrimary());

    juce::StringPairArray environment;
    environment.set ("HOME", home.folder().getFullPathName());

    struct Case { const char* argument; juce::String said; };
    const Case cases[] = {
        { "missing.rin", "\"" + folder.getChildFile ("missing.rin").getFullPathName() + "\" does not exist." },
        { "album.rin",   "\"" + folder.getChildFile ("album.rin").getFullPathName() + "\" is not a file." },
        { "notes.txt",   "\"" + folder.getChildFile ("notes.txt").getFullPathName() + "\" is not a RIN file (\".rin\")." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.argument);
        const auto errors = home.folder().getChildFile ("errors.txt");
        Child second (juce::StringArray ("--enable-tests", c.argument), environment, folder, errors);
        EXPECT_EQ (second.waitForExit(), 1);
        EXPECT_EQ (errors.loadFileAsString().trim(), "Vellum Publisher: " + c.said + " Nothing was opened.");
    }
}

//==============================================================================
namespace
{
    /** The program on an X server of its own, with a kept session (so that
        the log-in form goes away by itself) and "song.rin", a typical
        recording, named on its command line. */
    struct ProgramWithASong
    {
        bool start (const juce::String& email)
        {
            const auto song = work.getFolder().getChildFile ("song.rin");

            if (! RinWriter (RinFixtures::typicalRecording()).writeToFile (song))
                return false;

            standin.addAccount (email.toStdString(), "secret", "Sig", "Term");
            const auto session = standin.openSession (email.toStdString());

            if (! storeSessionFile (session.userId, session.token, true) || server.display.isEmpty())
                return false;

            environment = programEnvironment (home.folder().getFullPathName(), server.display, juce::String (standin.baseUrl()));

            app = std::make_unique<Child> (juce::StringArray ({ "--enable-tests", "song.rin" }), environment, work.getFolder());

            // The file's page is shown once the form has gone: the artist
            // field is white. The window's place is read at each look: on a
            // busy machine the first reading can be taken before the window
            // has its place.
            const auto shown = waitUntil ([&]
            {
                const auto window = waitForWindow (server.display, *app);
                artistField = window.getPosition() + juce::Point<int> (1052, 182);
                return ! window.isEmpty() && pixelAt (server.display, artistField) == "255,255,255";
            });

            EXPECT_TRUE (shown) << app->errorOutput() << server.endNote();
            return shown;
        }

        juce::File song() const  { return work.getFolder().getChildFile ("song.rin"); }

        StandinClient& standin = ClientStandin::fresh();
        TemporaryHome home;
        TemporaryFolder work;
        XServer server { 1440, 900 };
        juce::StringPairArray environment;
        std::unique_ptr<Child> app;
        juce::Point<int> artistField;
    };
}

TEST (ApplicationProcess, ASignalAsksAboutChangesCancelKeepsTheWindowAndOkEndsTheProcessWithoutInput)
{
    ProgramWithASong program;
    ASSERT_TRUE (program.start ("sig@vellum.test"));
    auto& server = program.server;
    auto& app = *program.app;
    const auto artistField = program.artistField;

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

    // A key sent before the question holds the X server's focus reaches the window beneath it.
    auto questionHasTheKeys = [&] { return focusedWindowName (server.display) == "File has been modified"; };

    // Escape is "Cancel": the process and the edit stay, and the next signal asks again.
    app.signal (SIGTERM);
    ASSERT_TRUE (waitUntil (questionShown));

    const auto question = waitForWindowMatching (server.display, { "--name", "^File has been modified$" }, app);
    const auto insideQuestion = question.getBottomLeft() + juce::Point<int> (10, -10);
    const auto questionColour = pixelAt (server.display, insideQuestion);

    ASSERT_TRUE (waitUntil (questionHasTheKeys)) << focusedWindowName (server.display);
    ASSERT_TRUE (xdotool (server.display, { "key", "Escape" }));
    ASSERT_TRUE (waitUntil ([&] { return ! questionShown(); }));

    // The window paints the place the question covered without waiting for input.
    EXPECT_TRUE (waitUntil ([&] { return pixelAt (server.display, insideQuestion) != questionColour; }));

    app.signal (SIGTERM);
    ASSERT_TRUE (waitUntil (questionHasTheKeys)) << focusedWindowName (server.display);

    // "OK" saves, and the process ends with no further input.
    ASSERT_TRUE (xdotool (server.display, { "key", "o" }));
    EXPECT_EQ (app.waitForExit(), 0) << app.errorOutput();
    EXPECT_EQ (readRinFile (program.song()).details.artistName, "Edited Artist");
}

TEST (ApplicationProcess, ABoxAnsweredByReturnLeavesThePageOnTheScreenWithoutFurtherInput)
{
    ProgramWithASong program;
    ASSERT_TRUE (program.work.getFolder().getChildFile ("broken.rin").replaceWithText ("not a RIN file"));
    ASSERT_TRUE (program.start ("box@vellum.test"));
    auto& server = program.server;
    auto& app = *program.app;
    const auto& environment = program.environment;
    const auto& work = program.work;
    const auto artistField = program.artistField;

    // A click gives the window the keys (there is no window manager); then
    // the pointer rests outside the window for the rest of the test, so
    // that no crossing or motion event brings a paint about.
    ASSERT_TRUE (xdotool (server.display, { "mousemove", juce::String (artistField.x), juce::String (artistField.y), "click", "1" }));
    ASSERT_TRUE (xdotool (server.display, { "mousemove", "1439", "899" }));

    // A second launch hands a file over that cannot be read: a box says so.
    const juce::String title ("Error loading file");
    Child second (juce::StringArray ("broken.rin"), environment, work.getFolder());
    EXPECT_EQ (second.waitForExit(), 0) << second.errorOutput();
    const auto box = waitForWindowMatching (server.display, { "--name", "^" + title + "$" }, app);
    ASSERT_FALSE (box.isEmpty()) << app.errorOutput() << server.endNote();
    ASSERT_TRUE (waitUntil ([&] { return focusedWindowName (server.display) == title; }))
        << focusedWindowName (server.display);

    // A place inside the box, away from its text and button.
    const auto inside = box.getTopLeft() + juce::Point<int> (6, box.getHeight() / 2);
    juce::String boxColour;
    ASSERT_TRUE (waitUntil ([&] { boxColour = pixelAt (server.display, inside); return boxColour.isNotEmpty(); }));

    ASSERT_TRUE (xdotool (server.display, { "key", "Return" }));
    ASSERT_TRUE (waitUntil ([&] { return ! xdotool (server.display, { "search", "--onlyvisible", "--name", "^" + title + "$" }); }));

    // The window beneath paints where the box was, with no input after the key.
    EXPECT_TRUE (waitUntil ([&] { return pixelAt (server.display, inside) != boxColour; }, 20000))
        << "the box's picture stayed at " << inside.toString();

    app.signal (SIGTERM);
    EXPECT_EQ (app.waitForExit(), 0) << app.errorOutput();
}

//==============================================================================
namespace
{
    /** A port of the loopback host on which nothing listens: a connection
        to it is refused at once. */
    int closedPort()
    {
        juce::StreamingSocket socket;

        if (! socket.createListener (0, "127.0.0.1"))
            return 0;

        const auto port = socket.getBoundPort();
        socket.close();
        return port;
    }
}

TEST (ApplicationProcess, AStartWithoutAConnectionKeepsTheStoredSessionAndSaysTheServiceCouldNotBeReached)
{
    TemporaryHome home;
    TemporaryFolder work;
    ASSERT_TRUE (storeSessionFile ("4711", "kept-token", true));
    const auto stored = sessionConfigFile().loadFileAsString();
    ASSERT_TRUE (stored.contains ("kept-token"));

    const auto port = closedPort();
    ASSERT_GT (port, 0);
    XServer server (1366, 768);
    ASSERT_TRUE (server.display.isNotEmpty());

    auto environment = programEnvironment (home.folder().getFullPathName(), server.display, "http://127.0.0.1:" + juce::String (port) + "/");

    Child app (juce::StringArray ("--enable-tests"), environment, work.getFolder());

    // The program's own message box says so, and the file stays as it was.
    const auto box = waitForWindowMatching (server.display, { "--name", "^Could not reach the service$" }, app);
    EXPECT_FALSE (box.isEmpty()) << app.errorOutput() << server.endNote();
    EXPECT_EQ (sessionConfigFile().loadFileAsString(), stored);

    // Escape closes it, once it holds the keys; the log-in view stays, and
    // so does the session. On a loaded bare X server a key sent while the
    // windows are still being mapped can be lost: it is sent again while the
    // box shows, as a user would press it again.
    ASSERT_TRUE (waitUntil ([&] { return focusedWindowName (server.display) == "Could not reach the service"; }))
        << focusedWindowName (server.display);
    EXPECT_TRUE (waitUntil ([&]
    {
        xdotool (server.display, { "key", "Escape" });
        return waitUntil ([&] { return ! xdotool (server.display, { "search", "--onlyvisible", "--name", "^Could not reach the service$" }); }, 3000);
    })) << app.errorOutput();
    app.signal (SIGTERM);
    EXPECT_EQ (app.waitForExit(), 0) << app.errorOutput();
    EXPECT_EQ (sessionConfigFile().loadFileAsString(), stored);
}

//==============================================================================
TEST (ApplicationProcess, SigtermDuringADownloadEndsTheProcessAndTheNextStartOpensAWindow)
{
    // A published recording whose RIN file the service holds, and a kept
    // session, so that the log-in form goes away by itself.
    SignedInStandin user;
    auto& standin = user.standin;
    TemporaryFolder work;
    const auto rinFile = work.getFolder().getChildFile ("upload.rin");
    auto record = RinFixtures::typicalRecording();
    record.details.title = "Night Drive";
    ASSERT_TRUE (RinWriter (record).writeToFile (rinFile));
    user.uploadRin (user.publish ("Night Drive", "Ada Lane"), rinFile);
    ASSERT_TRUE (storeSessionFile (user.session.userId, user.session.token, true));
    ASSERT_TRUE (user.home.folder().getChildFile ("Downloads").createDirectory());

    // The file itself does not come: the service holds it, so the download
    // is under way when the signal arrives.
    standin.holdNext ("files");

    XServer server (1440, 900);
    ASSERT_TRUE (server.display.isNotEmpty());

    auto environment = programEnvironment (user.home.folder().getFullPathName(), server.display, juce::String (standin.baseUrl()));

    auto app = std::make_unique<Child> (juce::StringArray ("--enable-tests"), environment, work.getFolder());

    // "Download RIN File" from the actions of the recording's row, on the
    // page shown after the log-in; the folder chooser's Return takes the
    // folder it opens in. Tried until the service is asked for the file (a
    // click before the list has arrived does nothing).
    ASSERT_TRUE (waitUntil ([&]
    {
        const auto window = waitForWindow (server.display, *app);
        const auto actions = window.getPosition() + juce::Point<int> (1166, 509);
        xdotool (server.display, { "mousemove", juce::String (actions.x), juce::String (actions.y), "click", "1" });
        xdotool (server.display, { "key", "--delay", "100", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return" });

        if (waitUntil ([&] { return focusedWindowName (server.display) == "Select Folder to Download File"; }, 3000))
            xdotool (server.display, { "key", "Return" });

        return waitUntil ([&] { return ! standin.journalFor ("files").empty(); }, 3000);
    })) << app->errorOutput() << server.endNote();

    app->signal (SIGTERM);

    // The bound only catches a process that never ends.
    EXPECT_EQ (app->waitForExit (30000), 0) << app->errorOutput();
    app = nullptr;
    EXPECT_EQ (standin.release ("files"), 1);

    app = std::make_unique<Child> (juce::StringArray ("--enable-tests"), environment, work.getFolder());
    EXPECT_FALSE (waitForWindow (server.display, *app).isEmpty()) << app->errorOutput() << server.endNote();
}

//==============================================================================
namespace
{
    /** A worker that does not heed the signal to exit: it ends with the process. */
    struct WorkerThatNeverStops final : public ProgressReportingThread
    {
        WorkerThatNeverStops() : ProgressReportingThread ("Worker That Never Stops") {}
        ~WorkerThatNeverStops() override { WorkerStop::stop (*this); }

        void run() override
        {
            setStatusMessage ("Working");

            for (;;)
                never.wait (-1);
        }

        juce::WaitableEvent never;
    };

    /** The run and its window, waited for as the program ends, as a page
        waits for its workers when it goes. */
    struct RunThatNeverStops final : public juce::DeletedAtShutdown
    {
        WorkerThatNeverStops worker;
        ProgressWindow window { worker, "Run That Never Stops", true };
    };

    bool cancelTheRunFirst = false;

    /** The program as its main starts it, with a run under a progress window
        launched once the main window is up; its "Cancel" is clicked at once
        when cancelTheRunFirst. */
    int runProgramWithARunThatNeverStops()
    {
        SingleInstance instance;

        if (! instance.becomePrimary())
            return 3;

        SingleInstance::setPrimary (&instance);
        Dialogs::install (std::make_unique<JuceDialogs>());
        serviceRootUrl();
        ApiWrapper::initialiseCurl();
        Application::setSecondsToEnd (5);

        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
        {
            juce::MessageManager::callAsync ([]
            {
                auto* run = new RunThatNeverStops();
                run->window.launch();

                if (auto* cancel = findComponent<juce::Button> (run->window.getAlertWindow(), "Cancel"); cancelTheRunFirst && cancel != nullptr)
                    cancel->triggerClick();
            });

            return new Application();
        };

        const char* arguments[] = { "vellum-publisher", "--enable-tests", nullptr };
        const auto result = juce::JUCEApplicationBase::main (2, arguments);
        SingleInstance::setPrimary (nullptr);
        return result;
    }

    const ChildMode runThatNeverStops ("run-that-never-stops", []
    {
        return runProgramWithARunThatNeverStops();
    });

    const ChildMode cancelledRunThatNeverStops ("cancelled-run-that-never-stops", []
    {
        cancelTheRunFirst = true;
        return runProgramWithARunThatNeverStops();
    });
}

TEST (ApplicationProcess, AQuitWhileAWorkerIgnoresItsStopEndsWithinTheQuitBoundAndTheNextStartIsClean)
{
    auto& standin = ClientStandin::fresh();

    struct Case { const char* name; const char* mode; bool cancelled; };
    const Case cases[] = {
        { "SIGTERM under the run's window", "run-that-never-stops",           false },
        { "SIGTERM after Cancel",           "cancelled-run-that-never-stops", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder home, work;
        XServer server (1440, 900);
        ASSERT_TRUE (server.display.isNotEmpty());

        auto environment = programEnvironment (home.getFolder().getFullPathName(), server.display, juce::String (standin.baseUrl()));
        const auto command = ChildMode::commandFor (c.mode);
        Child app (juce::StringArray (command[1]), environment, work.getFolder(), {}, command[0]);
        ASSERT_FALSE (waitForWindowMatching (server.display, { "--name", "^Run That Never Stops$" }, app).isEmpty())
            << app.errorOutput() << server.endNote();

        // Cancel cannot end the run: once a stop's bound has passed, the
        // worker is named, and the window still answers.
        if (c.cancelled)
        {
            ASSERT_TRUE (waitUntil ([&] { return app.errorOutput().contains ("still waiting for Worker That Never Stops"); }))
                << app.errorOutput();
        }

        // The quit's bound of 5 s ends it, and as much again for a loaded
        // machine to deliver the signal; the note says what it waited for.
        app.signal (SIGTERM);
        EXPECT_EQ (app.waitForExit (10000), 0) << app.errorOutput();
        EXPECT_TRUE (app.errorOutput().contains ("did not stop in time")) << app.errorOutput();
        EXPECT_TRUE (app.errorOutput().contains ("It was waiting for Worker That Never Stops to stop.")) << app.errorOutput();

        // The next start becomes the running instance, with nothing to say.
        Child next (juce::StringArray ("--enable-tests"), environment, work.getFolder());
        EXPECT_FALSE (waitForWindow (server.display, next).isEmpty()) << next.errorOutput() << server.endNote();
        next.signal (SIGTERM);
        EXPECT_EQ (next.waitForExit(), 0) << next.errorOutput();
        EXPECT_EQ (next.errorOutput(), "");
    }
}

//==============================================================================
TEST (ApplicationProcess, TheCloseButtonWhileTheListLoadsEndsTheProgramWithinTheQuitBound)
{
    auto& standin = ClientStandin::fresh();
    TemporaryHome home;
    TemporaryFolder work;

    // A kept session: the list of entries loads under its progress window
    // at the start, and the service holds it there.
    standin.addAccount ("close@vellum.test", "secret", "Close", "Button");
    const auto session = standin.openSession ("close@vellum.test");
    ASSERT_TRUE (storeSessionFile (session.userId, session.token, true));
    standin.holdNext ("GET recordings");

    XServer server (1440, 900);
    ASSERT_TRUE (server.display.isNotEmpty());

    auto environment = programEnvironment (home.folder().getFullPathName(), server.display, juce::String (standin.baseUrl()));

    Child app (juce::StringArray ("--enable-tests"), environment, work.getFolder());
    ASSERT_TRUE (standin.waitForCall ("GET recordings")) << app.errorOutput();
    ASSERT_FALSE (waitForWindowMatching (server.display, { "--name", "^Fetching Entries\\.\\.\\.$" }, app).isEmpty())
        << app.errorOutput() << server.endNote();

    // The close button, at the right end of the window's own title bar.
    const auto window = waitForWindow (server.display, app);
    const auto closeButton = window.getTopRight() + juce::Point<int> (-24, 16);
    ASSERT_TRUE (xdotool (server.display, { "mousemove", juce::String (closeButton.x), juce::String (closeButton.y),
                                            "click", "1" }));

    // The quit ends the process within its bound of 5 s: the run is
    // cancelled, not waited for, so the program's own deadline, which would
    // say so, is not what ends it.
    EXPECT_EQ (app.waitForExit (5000), 0) << app.errorOutput();
    EXPECT_FALSE (app.errorOutput().contains ("did not stop in time")) << app.errorOutput();
    standin.release ("GET recordings");
}

//==============================================================================
TEST (ApplicationProcess, TheHelpPagesBrowserEndsWithTheProgramOnSigtermAndOnSigkill)
{
    auto& standin = ClientStandin::fresh();
    standin.addAccount ("help@vellum.test", "secret", "Help", "Page");

    for (const int signalNumber : { SIGTERM, SIGKILL })
    {
        SCOPED_TRACE (signalNumber == SIGTERM ? "SIGTERM" : "SIGKILL");
        TemporaryHome home;
        TemporaryFolder work;

        // A kept session, so that the log-in form goes away by itself.
        const auto session = standin.openSession ("help@vellum.test");
        ASSERT_TRUE (storeSessionFile (session.userId, session.token, true));

        XServer server (1440, 900);
        ASSERT_TRUE (server.display.isNotEmpty());

        auto environment = programEnvironment (home.folder().getFullPathName(), server.display, juce::String (standin.baseUrl()));

        Child app (juce::StringArray ("--enable-tests"), environment, work.getFolder());

        // "Help", the last navigation button: clicked until its browser runs
        // (a click before the pages are made or the form has gone does nothing).
        auto browserProcesses = [&]
        {
            juce::Array<int> found;

            for (auto pid : descendantsOf (app.pid))
                if (commandLineOf (pid).contains ("--vellum-browser-child"))
                {
                    found.add (pid);
                    found.addArray (descendantsOf (pid));
                }

            return found;
        };

        juce::Array<int> processes;
        ASSERT_TRUE (waitUntil ([&]
        {
            const auto window = waitForWindow (server.display, app);
            const auto help = window.getPosition() + juce::Point<int> (95, 35 + 165 + 7 * 60 + 25);
            xdotool (server.display, { "mousemove", juce::String (help.x), juce::String (help.y), "click", "1" });

            // The browser has started its own processes too.
            waitUntil ([&] { processes = browserProcesses(); return processes.size() > 1; }, 3000);
            return processes.size() > 1;
        })) << app.errorOutput() << server.endNote();

        app.signal (signalNumber);

        if (signalNumber == SIGTERM)
            EXPECT_EQ (app.waitForExit(), 0) << app.errorOutput();
        else
            app.waitForExit();

        for (auto pid : processes)
        {
            SCOPED_TRACE (commandLineOf (pid));
            EXPECT_TRUE (waitUntil ([&] { return ! isProcessRunning (pid); }));
        }
    }
}

//==============================================================================
namespace
{
    /** A display name that no X server answers: a number whose socket does not exist. */
    juce::String displayThatDoesNotExist()
    {
        for (int number = 4000;; ++number)
            if (! juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists())
                return ":" + juce::String (number);
    }
}

TEST (ApplicationProcess, WithoutAnXDisplayItSaysSoAndEndsWithStatus1)
{
    auto& standin = ClientStandin::fresh();
    TemporaryFolder home, work;
    const auto display = displayThatDoesNotExist();

    auto environment = programEnvironment (home.getFolder().getFullPathName(), display, juce::String (standin.baseUrl()));

    Child program (juce::StringArray ("--enable-tests"), environment, work.getFolder());
    EXPECT_EQ (program.waitForExit(), 1);
    EXPECT_TRUE (program.errorOutput().contains ("cannot open the X display \"" + display + "\"")) << program.errorOutput();
}

TEST (ApplicationProcess, AnXServerThatGoesAwayEndsTheProgramWithStatus1)
{
    auto& standin = ClientStandin::fresh();

    for (const bool windowFirst : { true, false })
    {
        SCOPED_TRACE (windowFirst ? "once its window shows" : "while it starts");
        TemporaryFolder home, work;
        XServer server (1280, 1024);
        ASSERT_TRUE (server.display.isNotEmpty());

        auto environment = programEnvironment (home.getFolder().getFullPathName(), server.display, juce::String (standin.baseUrl()));

        Child program (juce::StringArray ("--enable-tests"), environment, work.getFolder());

        if (windowFirst)
        {
            ASSERT_FALSE (waitForWindow (server.display, program).isEmpty()) << program.errorOutput() << server.endNote();
        }

        server.stop();

        // Gone before the program reached it, or while it ran: either way it
        // says which display it lost and ends with status 1, never a crash.
        EXPECT_EQ (program.waitForExit(), 1) << program.errorOutput();
        EXPECT_TRUE (program.errorOutput().contains ("X display \"" + server.display + "\"")) << program.errorOutput();

        if (windowFirst)
        {
            EXPECT_TRUE (program.errorOutput().contains ("was lost")) << program.errorOutput();
        }
    }
}
