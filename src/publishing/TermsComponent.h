#pragma once

#include "look/VellumTextEditor.h"

/** The terms of use and the three statements that a user must switch on
    before an upload. Each click of a statement reaches the listener given at
    construction (the page). */
class TermsComponent : public juce::Component
{
public:
    explicit TermsComponent (juce::Button::Listener* consentListener);

    bool allConsentsGiven() const;

    /** All three statements off, telling no one. */
    void withdrawConsents();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    static int heightFor (const juce::ToggleButton& toggle, int width);

    juce::ToggleButton termsToggle { "I have read and agree to the Vellum Terms" };
    juce::ToggleButton thirdPartiesToggle { "For the purposes of royalty collection, music industry analysis, disambiguation, "
                                            "information publishing and display, I acknowledge full understanding that this "
                                            "service will use and provide all submitted information to third parties" };
    juce::ToggleButton consentToggle { "I have the consent of every individual listed in this upload to provide the "
                                       "information about them that is contained therein" };
    VellumTextEditor termsText { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TermsComponent)
};
