#pragma once

#include "look/BrdlButton.h"
#include "look/BrdlTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The small dark pop-up that asks for the link of a published release. OK is
    handled by the page; Cancel empties the text and hides the pop-up. */
class UrlPopup : public juce::Component
{
public:
    UrlPopup();
    ~UrlPopup() override;

    juce::TextEditor& getEditor() noexcept { return editor; }
    juce::Button& getOkButton() noexcept   { return okButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    BrdlTextEditor editor { false };
    BrdlButton okButton { "OK" };
    BrdlButton cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UrlPopup)
};
