#include "app/Application.h"

#include "model/WorkerStop.h"
#include "app/DisplayConnection.h"
#include "app/EventLoopWaker.h"
#include "app/ExitDeadline.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "ui/Dialogs.h"
#include "documents/FileLocations.h"
#include "documents/SessionConfig.h"
#include "model/TestRunnerThread.h"

#include <iostream>
#include <optional>

namespace
{
    // Set before the self-test thread starts; a process runs the tests once.
    bool selfTestsStarted = false;

    // 0: a quit waits for every worker, however long it takes.
    int secondsToEnd = 0;
}

void Application::setSecondsToEnd (int seconds)
{
    secondsToEnd = seconds;
}

//==============================================================================
Application::Application() = default;
Application::~Application() = default;

const juce::String Application::getApplicationName()    { return "Vellum Publisher"; }
const juce::String Application::getApplicationVersion() { return VELLUM_APP_VERSION; }

bool Application::moreThanOneInstanceAllowed()
{
    // The election happens in main (SingleInstance), before any window exists.
    // JUCE's own would only end a second launch without handing anything over.
    return true;
}

bool Application::selfTestsSuppressed (const juce::StringArray& arguments)
{
    return arguments.contains ("--enable-tests");
}

bool Application::shouldStartSelfTests (const juce::StringArray& arguments, bool alreadyStarted)
{
    return ! alreadyStarted && ! selfTestsSuppressed (arguments);
}

//==============================================================================
void Application::initialise (const juce::String&)
{
    // A lost display ends the program without its windows; the session it
    // was not asked to keep is emptied as a normal end would.
    const auto opened = DisplayConnection::open ([]
    {
        try
        {
            if (sessionConfigFile().existsAsFile())
                SessionConfig::clearUnpersistedSession();
        }
        catch (const std::exception& error)
        {
            std::cerr << "Vellum Publisher: " << error.what() << std::endl;
        }
    });

    if (! opened)
    {
        std::cerr << "Vellum Publisher: cannot open the X display \"" << DisplayConnection::name()
                  << "\"; the program needs a running X server (see DISPLAY)." << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    start (getCommandLineParameterArray());
}

void Application::start (const juce::StringArray& arguments)
{
    clearUnpersistedSession();

    // The vocabulary self-tests run quietly in the background.
    if (shouldStartSelfTests (arguments, selfTestsStarted))
    {
        selfTestsStarted = true;
        selfTestThread = std::make_unique<ApplicationTests::TestRunnerThread> ("All Tests");
        selfTestThread->startThread();
    }

    // Before the window can be seen, so that a quit asked for as soon as it
    // appears still takes the program's own path.
    terminationSignals = std::make_unique<TerminationSignals> ([this] { requestQuit(); });
    quitWaker = std::make_unique<EventLoopWaker>();

    mainWindow = nullptr;
    mainWindow = std::make_unique<MainWindow> (getApplicationName());

    if (auto* guard = SingleInstance::getPrimary())
        guard->startListening ([this] (const juce::StringArray& arguments)
        {
            // Opened a moment later, with whatever other launches hand over
            // meanwhile: a burst of launches opens one file, not each in turn.
            handedOver.add (arguments);

            if (! isTimerRunning())
                startTimer (20);
        });

    openRinFromArguments (arguments);
}

void Application::clearUnpersistedSession()
{
    // A session that was not meant to persist is normally emptied at shutdown;
    // doing it again here means a crash can never leave its token behind.
    // Without a session file there is nothing to empty, and creating one here
    // would only delay the first window.
    if (! sessionConfigFile().existsAsFile())
        return;

    try
    {
        SessionConfig::clearUnpersistedSession();
    }
    catch (const std::exception& error)
    {
        showWarningMessage ("An error occurred", error.what());
    }
}

void Application::shutdown()
{
    // The next start may become the running instance at once, while this
    // one still stops its workers.
    if (auto* guard = SingleInstance::getPrimary())
        guard->release();

    stopTimer();
    handedOver.clear();
    quitWaker = nullptr;
    terminationSignals = nullptr;

    // The window goes at once; its workers may still take a moment to stop.
    if (mainWindow != nullptr)
        mainWindow->setVisible (false);

    mainWindow = nullptr;

    if (selfTestThread != nullptr)
    {
        // The runner stops between tests when asked, so waiting for it is short.
        WorkerStop::stop (*selfTestThread);
        selfTestThread = nullptr;
    }
}

//==============================================================================
void Application::systemRequestedQuit()
{
    // Every close path ends here once the questions about unsaved work have
    // been answered: from now on a worker that does not stop must not keep
    // the process alive, and the note says what the end waited for.
    if (secondsToEnd > 0)
        ExitDeadline::start (secondsToEnd, getApplicationReturnValue(),
                             "Vellum Publisher: a background task did not stop in time after quitting; "
                             "the program ended without waiting for it.\n",
                             &WorkerStop::awaited());

    auto& modalManager = *juce::ModalComponentManager::getInstance();

    for (auto i = modalManager.getNumModalComponents(); --i >= 0;)
        if (auto* modal = modalManager.getModalComponent (i))
            modal->exitModalState (0);

    quit();

    if (quitWaker != nullptr)
        quitWaker->wake();
}

void Application::requestQuit()
{
    if (mainWindow != nullptr)
        mainWindow->requestQuit();
    else
        systemRequestedQuit();
}

//==============================================================================
void Application::anotherInstanceStarted (const juce::String& commandLine)
{
    if (commandLine.isEmpty())
        return;

    juce::StringArray arguments;
    arguments.addTokens (commandLine, true);
    arguments.trim();
    arguments.removeEmptyStrings();

    for (auto& argument : arguments)
        argument = argument.unquoted();

    anotherInstanceStartedWith (arguments);
}

void Application::anotherInstanceStartedWith (const juce::StringArray& arguments)
{
    handedOver.add (arguments);
    openHandedOverFiles();
}

void Application::openHandedOverFiles()
{
    // A dialog that is open belongs to an action under way (a save choosing
    // its file, a question about changes), and so does a box of the window
    // (a rename, an album); a file opened inside it would replace the
    // content that action works on.
    const auto* content = mainWindow != nullptr ? mainWindow->getMainComponent() : nullptr;

    if (isAnyDialogOpen() || (content != nullptr && content->isBoxOpen()))
    {
        startTimer (100);
        return;
    }

    stopTimer();

    // Each file opened replaces the one before, so only the last file named
    // is opened.
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
    juce::StringArray last;

    for (const auto& arguments : handedOver)
        if (findRinFile (arguments, workingDirectory) != juce::File())
            last = arguments;

    handedOver.clear();
    openRinFromArguments (last);
}

void Application::timerCallback()
{
    openHandedOverFiles();
}

void Application::openRinFromArguments (const juce::StringArray& arguments)
{
    const auto file = findRinFile (arguments, juce::File::getCurrentWorkingDirectory());

    if (file == juce::File() || mainWindow == nullptr)
        return;

    auto* content = mainWindow->getMainComponent();

    if (content == nullptr)
        return;

    // Asked about unsaved changes first: kept, they keep the file closed.
    if (content->openRinFile (file))
        mainWindow->toFront (true);
}

juce::String Application::localPathOfFileUri (const juce::String& text)
{
    if (! text.startsWithIgnoreCase ("file://"))
        return {};

    // Only this machine's files: no host, or "localhost".
    auto rest = text.substring (7);
    const auto slash = rest.indexOfChar ('/');

    if (slash < 0)
        return {};

    const auto host = rest.substring (0, slash);

    if (host.isNotEmpty() && ! host.equalsIgnoreCase ("localhost"))
        return {};

    // Percent-decoding only: a "+" in a file address is a plus sign.
    // The path is held in a variable of its own: the raw text below points into it.
    const auto path = rest.substring (slash);
    const auto* text8 = path.toRawUTF8();
    juce::MemoryOutputStream bytes;

    for (auto* c = text8; *c != 0; ++c)
    {
        const auto high = *c == '%' ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) c[1]) : -1;
        const auto low  = high >= 0 ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) c[2]) : -1;

        if (low >= 0)
        {
            bytes.writeByte ((char) ((high << 4) | low));
            c += 2;
        }
        else
        {
            bytes.writeByte (*c);
        }
    }

    return bytes.toUTF8();
}

namespace
{
    /** The file that one argument names: a path (relative ones against the
        working directory) or a local file:// address. Nothing for an option
        or an address of anything else. */
    std::optional<juce::File> fileNamedBy (const juce::String& argument, const juce::File& workingDirectory)
    {
        if (argument.isEmpty() || argument.startsWith ("-"))
            return std::nullopt;

        auto path = argument;

        if (argument.containsIgnoreCase ("://"))
        {
            path = Application::localPathOfFileUri (argument);

            if (path.isEmpty())
                return std::nullopt;
        }

        return juce::File::isAbsolutePath (path) ? juce::File (path) : workingDirectory.getChildFile (path);
    }

    bool isRinFile (const juce::File& file)
    {
        return file.existsAsFile() && file.getFileName().endsWith (".rin");
    }
}

juce::File Application::findRinFile (const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    for (const auto& argument : arguments)
        if (const auto file = fileNamedBy (argument, workingDirectory); file.has_value() && isRinFile (*file))
            return *file;

    return {};
}

juce::String Application::whyNoRinFileIn (const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    if (findRinFile (arguments, workingDirectory) != juce::File())
        return {};

    for (const auto& argument : arguments)
    {
        const auto file = fileNamedBy (argument, workingDirectory);

        if (! file.has_value())
            continue;

        const auto quoted = "\"" + file->getFullPathName() + "\"";

        if (! file->exists())
            return quoted + " does not exist.";

        if (! file->existsAsFile())
            return quoted + " is not a file.";

        return quoted + " is not a RIN file (\".rin\").";
    }

    return {};
}
