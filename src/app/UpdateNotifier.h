#pragma once

#include "look/BrdlColourButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The notice "An Update Is Available" that the main component lays over its
    whole area when the service reports a newer version: the window behind is
    dimmed, and a white panel shows the service's text with the buttons
    "Get New Version" and "Close". While it shows, the keys stay on its
    buttons: Tab moves between them, Return presses the focused one and
    Escape closes the notice as "Close" does. Message thread only. */
class UpdateNotifier final : public juce::Component
{
public:
    UpdateNotifier();
    ~UpdateNotifier() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** Gives the keyboard focus to "Get New Version". */
    void focusFirstButton();

    //==============================================================================
    /** The service's text, shown under the title. */
    void setMessage (const juce::String& newMessage);
    const juce::String& getMessage() const noexcept { return message; }

    /** Where "Get New Version" leads. Taken by value and moved in: JUCE's copy
        assignment of a URL copies its empty post data with a null memcpy. */
    void setLink (juce::URL newLink)          { link = std::move (newLink); }
    const juce::URL& getLink() const noexcept { return link; }

    /** What "Get New Version" does: opens the link in the browser when it is
        an https link, else tells the user where to find the new version. */
    void openLink();

    static constexpr const char* title = "An Update Is Available";

private:
    BrdlColourButton getNewVersionButton;
    BrdlColourButton closeButton;
    juce::String message;
    juce::String shownMessage;   // the message cut to what a paint can lay out
    juce::URL link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateNotifier)
};
