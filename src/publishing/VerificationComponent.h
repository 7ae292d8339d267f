#pragma once

#include "look/BrdlColourButton.h"
#include "look/BrdlViewportChild.h"
#include "look/LightTheme.h"

/** The overlay that asks how the credits of an upload were verified. Its
    "OK" with a choice posts CommandMessages::verificationChosen to the page
    and closes it. Every
    closing clears the choice on screen, so each upload needs a new one. */
class VerificationComponent : public BrdlViewportChild
{
public:
    VerificationComponent();
    ~VerificationComponent() override;

    /** "authorizing_agent" or "published_details" once a choice was clicked;
        kept when the overlay closes. */
    juce::String getVerificationType() const        { return verificationType; }

    void confirm();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    /** Square tick boxes with a 1-pixel frame, and the statements' font. */
    class VerificationTheme : public LightTheme
    {
    public:
        juce::Font getLabelFont (juce::Label&) override;
        void drawTickBox (juce::Graphics& g, juce::Component& component,
                          float x, float y, float w, float h,
                          bool ticked, bool isEnabled,
                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    juce::String verificationType;
    juce::ToggleButton authorizingAgentToggle;
    juce::ToggleButton publishedDetailsToggle;
    BrdlColourButton okButton { "OK", juce::Colour (0xff29abe2), false, juce::Colours::white };
    BrdlColourButton cancelButton { "CANCEL", juce::Colour (0xff616161), false, juce::Colours::white };
    VerificationTheme theme;
    juce::Label errorLabel { {}, "You must select your method of verification before uploading" };
    juce::Point<int> laidOutCentre { -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerificationComponent)
};
