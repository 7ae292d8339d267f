#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lets asynchronous callbacks (text changes, combo-box values, clicks) arrive. */
inline void pumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
