/*
 * Draws the box that asks for a new profile's name and places its one-line field and its OK and
 * Cancel buttons. Return in the field clicks OK and Escape clicks Cancel, so keys and mouse take
 * the same path. Cancel only hides the box; what OK does is left to whoever listens to the button
 * from getOkButton.
 */
#include "editor/ProfilePopover.h"
#include "look/EmbeddedFonts.h"
#include "look/FocusInView.h"
#include "look/ThemePalette.h"

ProfilePopover::ProfilePopover()
{
    okButton.setComponentID ("Profile OK");
    cancelButton.setComponentID ("Profile Cancel");
    nameField.setComponentID ("Enter Profile Name");
    nameField.addListener (this);

    addAndMakeVisible (okButton);
    addAndMakeVisible (nameField);
    addAndMakeVisible (cancelButton);
    // Cancel only hides the box; the typed name stays in the field.
    cancelButton.onClick = [this] { setVisible (false); };

    keepKeysInBox (*this);
}

ProfilePopover::~ProfilePopover() = default;

void ProfilePopover::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::white());
    g.setColour (ThemePalette::dark());
    g.drawRect (getLocalBounds(), 1);
    g.setColour (ThemePalette::text());
    g.setFont (getMontserratSemiBoldFont().withHeight (16.0f));
    // The title takes at most the top 80 pixels and wraps onto at most two lines.
    g.drawFittedText ("Enter Profile Name", 0, 0, getWidth(), juce::jmin (getHeight(), 80), juce::Justification::centred, 2);
}

void ProfilePopover::resized()
{
    auto w = getWidth();
    auto h = getHeight();
    nameField.setBounds (w / 2 - 175 / 2, h / 2 - 25 / 2, 175, 25);

    // At the 250 by 175 size the form uses, the field sits at (38, 75, 175, 25), bandTop is 175 -
    // 60 + 10 = 125, and OK and Cancel are each 90 wide, at x 25 and 250 - 25 - 90 = 135.
    auto bandTop = h - juce::jmin (h, 60) + 10;
    auto okWidth = juce::jmax (0, juce::jmin (w - 50, 90));
    auto cancelWidth = juce::jmax (0, juce::jmin (w - 50 - okWidth, 90));
    okButton.setBounds (25, bandTop, okWidth, 40);
    cancelButton.setBounds (w - 25 - cancelWidth, bandTop, cancelWidth, 40);
}

void ProfilePopover::visibilityChanged()
{
    // isShowing also needs every parent to be visible, and focus can only go to a showing
    // component.
    if (isVisible() && isShowing())
        nameField.grabKeyboardFocus();
}

void ProfilePopover::textEditorReturnKeyPressed (juce::TextEditor&) { okButton.triggerClick(); }
void ProfilePopover::textEditorEscapeKeyPressed (juce::TextEditor&) { cancelButton.triggerClick(); }
