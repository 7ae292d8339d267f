#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The first component in the tree under root (root included) with that ID,
    cast to the type asked for; null when there is none. */
template <typename ComponentType = juce::Component>
ComponentType* findById (juce::Component& root, const juce::String& id)
{
    if (root.getComponentID() == id)
        if (auto* found = dynamic_cast<ComponentType*> (&root))
            return found;

    for (auto* child : root.getChildren())
        if (auto* found = findById<ComponentType> (*child, id))
            return found;

    return nullptr;
}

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

/** Types text into an editor through its own input path. */
inline void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    editor.grabKeyboardFocus();
    editor.moveCaretToEnd();
    editor.insertTextAtCaret (text);
}
