#include "app/Application.h"
#include "documents/Dialogs.h"
#include "documents/SessionConfig.h"
#include "model/TestRunnerThread.h"

//==============================================================================
/** A plain document window until the full frame exists. */
class Application::MainWindow final : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& name)
        : DocumentWindow (name, juce::Colours::white, DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (false);
        setResizable (true, true);
        centreWithSize (1024, 720);
        setVisible (true);
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

//==============================================================================
Application::Application() = default;
Application::~Application() = default;

const juce::String Application::getApplicationName()    { return "Vellum Publisher"; }
const juce::String Application::getApplicationVersion() { return VELLUM_APP_VERSION; }
bool Application::moreThanOneInstanceAllowed()          { return false; }

bool Application::selfTestsSuppressed (const juce::StringArray& arguments)
{
    return arguments.contains ("--enable-tests");
}

void Application::initialise (const juce::String&)
{
    clearUnpersistedSession();

    // The vocabulary self-tests run quietly in the background at every start.
    if (! selfTestsSuppressed (getCommandLineParameterArray()))
    {
        selfTestThread = std::make_unique<ApplicationTests::TestRunnerThread> ("All Tests");
        selfTestThread->startThread();
    }

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void Application::clearUnpersistedSession()
{
    // A session that was not meant to persist is normally emptied at shutdown;
    // doing it again here means a crash can never leave its token behind.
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
    mainWindow = nullptr;
    selfTestThread = nullptr;
}

void Application::systemRequestedQuit()
{
    quit();
}

void Application::anotherInstanceStarted (const juce::String&)
{
}
