/*
 * Declares the upload options panel. Callers read and set its two public toggle-with-label members
 * directly, and switchOff clears both without telling anyone.
 */
#pragma once

#include "publishing/ToggleButtonWithLabel.h"

/** "Make Private" and "Lock Editing", the two options of an upload. */
class OptionsComponent : public juce::Component
{
public:
    OptionsComponent();

    /** Both toggles off, telling no one. */
    void switchOff();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /* Public so the page can read and set the toggle states. resized places this toggle first, at
       y 50, with lockEditing at y 110. */
    ToggleButtonWithLabel makePrivate { "Make Private",
                                        "The details will be online, however, will not appear on our search engine "
                                        "and external search engines will be discouraged from indexing",
                                        30, 100 };
    ToggleButtonWithLabel lockEditing { "Lock Editing",
                                        "Only you can edit this entry, as long as your subscription remains active",
                                        30, 100 };

private:
    juce::String heading { "Privacy & Security Options" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsComponent)
};
