#pragma once

#include "look/BrdlColourButton.h"
#include "look/BrdlLabel.h"
#include "look/VellumTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The overlay in which a release's description is written. It covers the
    file selection; its box sits in the part of it that the page's viewport
    shows. "Save" tells its listener first, then closes; "CANCEL" clears the
    text and closes without telling anyone. */
class DescriptionComponent : public juce::Component
{
public:
    explicit DescriptionComponent (juce::Button::Listener* saveListener);

    /** Shows the overlay for one release with the description stored for it. */
    void showFor (const juce::String& title, const juce::String& artist, const juce::String& description);

    void discardAndClose();

    /** The height of the part of the overlay in view that shows its box whole. */
    static constexpr int roomForBox = 450;

    juce::String getText() const                    { return editor.getText(); }
    const juce::Button& getSaveButton() const noexcept { return saveButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The release being described. */
    juce::String releaseTitle;
    juce::String releaseArtist;

private:
    juce::Rectangle<int> visibleArea() const;
    juce::Rectangle<int> boxBounds() const;

    BrdlLabel titleLabel;
    VellumTextEditor editor { true };
    BrdlColourButton saveButton { "Save", juce::Colour (0xff29abe2), false, juce::Colours::white };
    BrdlColourButton cancelButton { "CANCEL", juce::Colour (0xff616161), false, juce::Colours::white };
    juce::Rectangle<int> laidOutBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DescriptionComponent)
};
