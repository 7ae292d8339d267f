// The yardstick of the start-up benchmark: an empty JUCE window application,
// built against the same JUCE library and with the same settings as the
// program, doing nothing but open its window.
#include <juce_gui_basics/juce_gui_basics.h>

class EmptyWindowApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override    { return "Empty Window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override          { return true; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<Window>();
    }

    void shutdown() override { window = nullptr; }

private:
    struct Window final : public juce::DocumentWindow
    {
        Window() : juce::DocumentWindow ("Empty Window", juce::Colours::darkgrey, juce::DocumentWindow::allButtons)
        {
            setUsingNativeTitleBar (false);
            setContentOwned (new juce::Component(), false);
            centreWithSize (1024, 720);
            setVisible (true);
        }

        void closeButtonPressed() override { juce::JUCEApplication::quit(); }
    };

    std::unique_ptr<Window> window;
};

START_JUCE_APPLICATION (EmptyWindowApplication)
