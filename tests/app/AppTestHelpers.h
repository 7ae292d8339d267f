#pragma once

#include "support/ComponentSearch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Runs the message loop until the condition holds; false when it still did
    not after the time given. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

/** Types text into an editor through its own input path, in place of its
    selection or at its caret. */
inline void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    editor.insertTextAtCaret (text);
}
