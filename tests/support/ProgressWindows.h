#pragma once

#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The "Cancel" button of the progress window that is showing, or null. */
inline juce::Button* findProgressWindowCancel()
{
    auto& modals = *juce::ModalComponentManager::getInstance();

    for (int i = 0; i < modals.getNumModalComponents(); ++i)
        if (auto* window = dynamic_cast<juce::AlertWindow*> (modals.getModalComponent (i)))
            if (auto* cancel = findComponent<juce::Button> (*window, "Cancel"))
                return cancel;

    return nullptr;
}

/** Waits until no progress window (nor any other modal window) is showing,
    the last one's timer included; false when one stayed. */
inline bool waitUntilNoProgressWindow (int timeoutMs = 20000)
{
    return pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, timeoutMs);
}

/** Waits for a progress window and clicks its "Cancel" as the user would;
    false when none showed within the time. */
inline bool cancelProgressWindow (int timeoutMs = 20000)
{
    if (! pumpUntil ([] { return findProgressWindowCancel() != nullptr; }, timeoutMs))
        return false;

    click (*findProgressWindowCancel());
    return true;
}

/** The text that the progress window showing now tells the user (JUCE
    gives it to the window's description, after the title); empty when none
    shows. */
inline juce::String progressWindowText()
{
    auto& modals = *juce::ModalComponentManager::getInstance();

    for (int i = 0; i < modals.getNumModalComponents(); ++i)
        if (auto* window = dynamic_cast<juce::AlertWindow*> (modals.getModalComponent (i)))
            if (findComponent<juce::Button> (*window, "Cancel") != nullptr)
                return window->getDescription().fromFirstOccurrenceOf (window->getName() + ". ", false, false);

    return {};
}
