#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/*  Acts on the program's modal windows as a user does, from inside their
    modal loops: a question or chooser that the program runs with a loop of
    its own keeps the test's code waiting until it closes, so what the user
    does meanwhile is done from here, on the message thread, as each window
    comes up and holds the keys. */
class WhileModal final : private juce::Timer
{
public:
    /** Called with each modal window that holds the keyboard focus (the X
        server's too), once per window; it acts on it (keys sent through the X server, say). */
    using Handler = std::function<void (juce::Component& window)>;

    explicit WhileModal (Handler handlerToUse) : handler (std::move (handlerToUse)) { startTimer (20); }
    ~WhileModal() override { stopTimer(); }

    /** Every modal window handled so far, by name (its title), in order. */
    const juce::StringArray& getHandled() const noexcept { return handled; }

private:
    void timerCallback() override
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();

        // Keys sent before the X server gives the window the focus would go
        // to another window.
        if (modal == nullptr || ! modal->hasKeyboardFocus (true)
            || modal->getPeer() == nullptr || ! modal->getPeer()->isFocused())
            return;

        for (auto& seen : windowsSeen)
            if (seen == modal)
                return;

        windowsSeen.emplace_back (modal);
        handled.add (modal->getName());

        // Not again while the handler runs a loop of its own.
        stopTimer();
        handler (*modal);
        startTimer (20);
    }

    Handler handler;
    std::vector<juce::Component::SafePointer<juce::Component>> windowsSeen;
    juce::StringArray handled;
};
