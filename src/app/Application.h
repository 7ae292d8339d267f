#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EventLoopWaker;
class MainWindow;
class TerminationSignals;

/** The application object: starts the background self-tests, opens the main
    window, opens the RIN file named on the command line or handed over by a
    second launch, and quits cleanly when the window closes or the session
    asks it to end. */
class Application final : public juce::JUCEApplication,
                          private juce::Timer
{
public:
    Application();
    ~Application() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    /** What initialise does with the process's arguments: the session clean-up,
        the self-tests, the main window, the quit signals, the hand-over
        listener and the file named on the command line. */
    void start (const juce::StringArray& arguments);

    /** Starts the quit's bound (setSecondsToEnd), dismisses every modal
        component, most recent first, then quits. The window's close paths
        end here once the save question is answered; the process then ends
        without waiting for any input. */
    void systemRequestedQuit() override;

    /** The command line of a second launch, as one text. */
    void anotherInstanceStarted (const juce::String& commandLine) override;

    /** The arguments of a second launch, its relative paths already resolved.
        While a dialog or a box of the window is open they wait until it has
        closed: the action that opened it works on the content that the file
        would replace. */
    void anotherInstanceStartedWith (const juce::StringArray& arguments);

    /** A request to end from outside the window (SIGTERM, SIGINT): the window's
        own close path, with its save question. */
    void requestQuit();

    /** Opens the RIN file that the arguments name on the "Prepare Credits"
        page. Unsaved changes are offered for saving first; "Cancel" keeps
        them and opens nothing. */
    void openRinFromArguments (const juce::StringArray& arguments);

    MainWindow* getMainWindow() const noexcept { return mainWindow.get(); }

    //==============================================================================
    /** True when the arguments hold "--enable-tests" as a whole argument. */
    static bool selfTestsSuppressed (const juce::StringArray& arguments);

    /** Whether this start runs the self-tests: not when suppressed, and at
        most once per process. */
    static bool shouldStartSelfTests (const juce::StringArray& arguments, bool alreadyStarted);

    /** The first argument that names an existing regular file whose name ends
        in ".rin": a path (relative ones against workingDirectory) or a
        file:// address. A default File when there is none. */
    static juce::File findRinFile (const juce::StringArray& arguments, const juce::File& workingDirectory);

    /** Why the arguments open nothing although they name a file: the first
        one that is not an option, as a sentence ("\"/x/song.rin\" does not
        exist."). Empty when a RIN file is found or no file is named. */
    static juce::String whyNoRinFileIn (const juce::StringArray& arguments, const juce::File& workingDirectory);

    /** A file:// address as a local path; an empty text for anything else. */
    static juce::String localPathOfFileUri (const juce::String& text);

    /** The first step of initialise: empties a stored session that was not
        marked to persist. A failure is shown once as a warning. */
    static void clearUnpersistedSession();

    /** Once a quit has begun and its questions are answered
        (systemRequestedQuit), the process ends after at most this many
        seconds, whatever its workers do (ExitDeadline). The program sets it;
        tests that run the application object in their own process do not. */
    static void setSecondsToEnd (int seconds);

private:
    void timerCallback() override;
    void openHandedOverFiles();

    std::unique_ptr<juce::Thread> selfTestThread;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<TerminationSignals> terminationSignals;
    std::unique_ptr<EventLoopWaker> quitWaker;
    juce::Array<juce::StringArray> handedOver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Application)
};
