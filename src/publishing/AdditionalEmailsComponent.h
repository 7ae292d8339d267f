#pragma once

#include "look/VellumTextEditor.h"

/** The e-mail addresses that receive the notices about an upload. */
class AdditionalEmailsComponent : public juce::Component
{
public:
    AdditionalEmailsComponent();

    /** The addresses as the service takes them: one JSON object with the key
        "emails" and the typed text, spaces removed, as its string value. */
    juce::String buildEmailsJson() const;

    void clear()                            { editor.clear(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    VellumTextEditor editor { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdditionalEmailsComponent)
};
