#pragma once

#include "support/ExternalTool.h"
#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  Keys as a user presses them: xdotool sends them through the X server of
    the test program (XTEST), to the window that holds the keyboard focus, so
    that they take the program's whole path, key state included. */
namespace RealKeys
{
    /** Runs xdotool with the arguments ("key", "Escape"; "type", "text";
        "keydown", "Return"); true when it ran. The keys are handled once the
        message loop has run. */
    inline bool send (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);
        return runExternalTool (command).succeeded();
    }

    inline bool press (const juce::String& keys)  { return send ({ "key", "--clearmodifiers", keys }); }

    /** A click of the first button at the middle of a component, as the
        user's mouse makes it. */
    inline bool click (juce::Component& component)
    {
        const auto centre = component.getScreenBounds().getCentre();
        return send ({ "mousemove", juce::String (centre.x), juce::String (centre.y), "click", "1" });
    }
    inline bool type (const juce::String& text)   { return send ({ "type", "--delay", "20", text }); }

    /** The component holding the keyboard focus, once the condition holds for it. */
    inline bool waitForFocus (const std::function<bool (juce::Component*)>& isWanted)
    {
        return pumpUntil ([&] { return isWanted (juce::Component::getCurrentlyFocusedComponent()); });
    }

    /** True once the list shows the row, so that keys can reach it: a file
        list counts the files as its thread reads them, but shows them only
        when the message saying so has come, a batch later on a busy machine. */
    inline bool listShowsRow (const juce::ListBox& list, int row)
    {
        return list.getRowContainingPosition (list.getWidth() / 2, list.getRowPosition (row, true).getCentreY()) == row;
    }

    inline bool waitForFocusOn (juce::Component& component)
    {
        return waitForFocus ([&] (juce::Component* focused) { return focused == &component; });
    }
}
