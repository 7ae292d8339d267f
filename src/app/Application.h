#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The application object: starts the background self-tests, opens the main
    window and quits cleanly when the window closes. */
class Application final : public juce::JUCEApplication
{
public:
    Application();
    ~Application() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    /** True when the arguments hold "--enable-tests" as a whole argument. */
    static bool selfTestsSuppressed (const juce::StringArray& arguments);

    /** The first step of initialise: empties a stored session that was not
        marked to persist. A failure is shown once as a warning. */
    static void clearUnpersistedSession();

private:
    class MainWindow;

    std::unique_ptr<juce::Thread> selfTestThread;
    std::unique_ptr<MainWindow> mainWindow;
};
