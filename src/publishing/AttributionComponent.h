#pragma once

#include "look/BrdlColourButton.h"
#include "look/BrdlLabel.h"
#include "look/BrdlViewportChild.h"
#include "look/EditorWithLabel.h"
#include "look/VellumTextEditor.h"
#include "service/ImageAttribution.h"

/** The overlay that takes an image attribution and its link. Its "OK" and
    "CANCEL" tell the listener given at construction (the page) first; then
    "OK" closes and clears the fields, and "CANCEL" clears and closes. */
class AttributionComponent : public BrdlViewportChild
{
public:
    explicit AttributionComponent (juce::Button::Listener* listener);

    /** The attribution and link typed. */
    ImageAttribution getAttribution() const;

    const juce::Button& getOkButton() const noexcept     { return okButton; }
    const juce::Button& getCancelButton() const noexcept { return cancelButton; }

    void acceptAndClose();
    void discardAndClose();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void clearFields();

    BrdlLabel titleLabel { "Enter Image Attribution: ", false };
    EditorWithLabel<VellumTextEditor> attributionField { "Attribution", 100 };
    EditorWithLabel<VellumTextEditor> linkField { "Attribution Link", 120 };
    BrdlColourButton okButton { "OK", juce::Colour (0xff29abe2), false, juce::Colours::white };
    BrdlColourButton cancelButton { "CANCEL", juce::Colour (0xff616161), false, juce::Colours::white };
    juce::Point<int> laidOutCentre { -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AttributionComponent)
};
