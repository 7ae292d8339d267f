#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Lets asynchronous callbacks (text changes, combo-box values, clicks) arrive. */
inline void pumpMessages()
{
    pumpPostedMessages();
}
