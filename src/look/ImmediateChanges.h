#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Calls a function at once, on the message thread, each time a widget sets
    its value: a text editor its text, a box its chosen id. JUCE's own
    listeners hear of a change later, from the message loop, so a form that
    keeps the record it shows would lag behind it until then, and an action
    that comes first (a quit right after a key) would miss the last edit.

    It takes the place of the value the widget sets on every change, which
    JUCE lets a widget share. A widget that sets its value before the change
    shows (a box's text set in code through juce::ComboBox itself) is
    followed once more from the message loop, so that what is read then is
    the change done. Message thread only. */
class ImmediateChanges : private juce::AsyncUpdater
{
public:
    /** Follows widgetValue from now on; each change calls changed with the
        value set, which the widget may not show yet. */
    ImmediateChanges (juce::Value& widgetValue, std::function<void (const juce::var& valueSet)> changed);
    ~ImmediateChanges() override;

    /** Keeps changes from calling anything while it lives: the widget sets
        its value before the change shows (a text set in code), and calls
        once it does. */
    class Quiet
    {
    public:
        explicit Quiet (ImmediateChanges& owner) : changes (owner) { ++changes.quietDepth; }
        ~Quiet() { --changes.quietDepth; }

    private:
        ImmediateChanges& changes;
        JUCE_DECLARE_NON_COPYABLE (Quiet)
    };

private:
    class Source;

    void changedNow (const juce::var& valueSet);
    void handleAsyncUpdate() override;

    std::function<void (const juce::var&)> callback;
    Source* source = nullptr;
    juce::Value shared;
    int quietDepth = 0;

    JUCE_DECLARE_NON_COPYABLE (ImmediateChanges)
};
