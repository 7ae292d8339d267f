/*
 * Shows one text editor for the addresses that get notices about an upload, under a drawn title
 * and hint, and turns its text into the one-key JSON object the service takes.
 */
#include "publishing/AdditionalEmailsComponent.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"
#include "publishing/JsonObjectText.h"

AdditionalEmailsComponent::AdditionalEmailsComponent()
{
    editor.setComponentID ("Additional Emails for Notices");
    addAndMakeVisible (editor);
}

juce::String AdditionalEmailsComponent::buildEmailsJson() const
{
    // The service splits the value at commas itself; only the spaces typed
    // around the addresses are dropped.
    return jsonObjectText ("emails", editor.getText().removeCharacters (" "), false);
}

void AdditionalEmailsComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();

    g.fillAll (juce::Colours::white);
    g.setColour (ThemePalette::text());
    g.drawRect (getLocalBounds(), 1);

    g.setFont (getMontserratBoldFont().withHeight (18.0f));
    // The title and hint share the editor's 50-pixel side margins, so all three start at x 50 and
    // end 50 pixels from the right edge.
    g.drawText ("Additional Emails for Notices", 50, 25, w - 100, 20, juce::Justification::centredLeft, false);

    g.setFont (getMontserratRegularFont().withHeight (16.0f));
    g.drawText ("Enter each email (comma-separated) to receive notices, requests, and other information for this upload",
                50, 45, w - 100, 20, juce::Justification::centredLeft, false);
}

void AdditionalEmailsComponent::resized()
{
    // The editor starts at y 75, just below the hint line, which is drawn from y 45 to 65.
    editor.setBounds (50, 75, getWidth() - 100, 35);
}
