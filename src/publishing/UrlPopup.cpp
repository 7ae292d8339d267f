/*
 * A dark prompt for a release link: Cancel empties and hides it, while OK, also triggered by
 * Return, is left to whoever listens to getOkButton.
 */
#include "publishing/UrlPopup.h"

#include "look/EmbeddedFonts.h"
#include "look/FocusInView.h"
#include "look/ThemePalette.h"

UrlPopup::UrlPopup()
{
    keepKeysInBox (*this);
    editor.setComponentID ("Release URL");
    okButton.setComponentID ("OK");
    cancelButton.setComponentID ("Cancel");

    cancelButton.onClick = [this]
    {
        // Cleared first so a reopened popup starts empty.
        editor.clear();
        setVisible (false);
    };

    // Return in the link's field confirms it, as "OK" does.
    editor.onReturnKey = [this] { okButton.triggerClick(); };

    addAndMakeVisible (editor);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
}

UrlPopup::~UrlPopup() = default;

void UrlPopup::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::dark());
    g.setColour (juce::Colours::white);
    g.setFont (getMontserratSemiBoldFont().withHeight (20.0f));
    // The heading fills the top 100 pixels, or less on a shorter popup; the reminder sits in the
    // band from 100 to 150.
    g.drawFittedText ("Enter the Vellum URL:", 0, 0, getWidth(), juce::jmin (getHeight(), 100),
                      juce::Justification::centred, 1);
    g.setFont (getMontserratRegularFont().withHeight (16.0f));
    g.drawFittedText ("The URL must link to an Album / EP!", 0, 100, getWidth(), 50,
                      juce::Justification::centred, 1);
}

void UrlPopup::resized()
{
    editor.setBounds (getLocalBounds().withSizeKeepingCentre (200, 25));
    okButton.setBounds (20, getHeight() - 55, 110, 35);
    // Cancel mirrors OK: 130 from the right leaves the same 20-pixel margin for its 110-pixel
    // width.
    cancelButton.setBounds (getWidth() - 130, getHeight() - 55, 110, 35);
}
