/*
 * Draws one row of the loaded-file list: a small track number and the file's caption, under a look
 * set on the button. The constructor sets both labels' fonts and calls setFile and setTrackNumber,
 * which are also the calls that later change what the row shows. resized keeps the left 20 pixels
 * free and gives the rest to the number and the caption.
 */
#include "editor/RecentProjectButton.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

juce::Font RecentProjectButton::RecentProjectTheme::getLabelFont (juce::Label& label)
{
    // The theme is the button's look and feel, so it is what its child labels ask; the index label
    // is recognised by its type.
    if (dynamic_cast<IndexLabel*> (&label) != nullptr)
        return juce::Font ("Arial", 12.0f, juce::Font::bold);

    return getMontserratRegularFont().withHeight (16.0f);
}

//==============================================================================
RecentProjectButton::RecentProjectButton (const juce::String& name, const juce::String& path, int number)
    : LightToggleButton (name)
{
    setLookAndFeel (&theme);
    // A click does not toggle the row; its on state is set from outside.
    setClickingTogglesState (false);

    // The labels measure their own font when laid out; an embedded face keeps
    // that from looking up a system face for every new row.
    getCaption().setFont (getMontserratRegularFont().withHeight (16.0f));
    indexLabel.setFont (getMontserratBoldFont().withHeight (12.0f));
    indexLabel.setColour (juce::Label::textColourId, ThemePalette::accent());
    indexLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (indexLabel);

    // The path becomes the component ID and the tooltip; with no shownText the caption is the file
    // name.
    setFile (name, path);
    setTrackNumber (number);
}

RecentProjectButton::~RecentProjectButton()
{
    // The theme is a member and is destroyed before the Component base, so the button must stop
    // using it first.
    setLookAndFeel (nullptr);
}

void RecentProjectButton::setFile (const juce::String& name, const juce::String& path, const juce::String& shownText)
{
    setName (name);
    setComponentID (path);
    setTooltip (path);
    getCaption().setText (shownText.isNotEmpty() ? shownText : name, juce::dontSendNotification);
}

void RecentProjectButton::setTrackNumber (int number)
{
    trackNumber = number;
    // Track number 0 shows an empty label.
    indexLabel.setText (number != 0 ? juce::String (number) : juce::String(), juce::dontSendNotification);
}

void RecentProjectButton::resized()
{
    const auto w = getWidth();
    const auto h = juce::jmax (0, getHeight() - 2);

    // The first 20 pixels stay free for the close icon of the list.
    indexLabel.setBounds (juce::jmin (20, w), 1, juce::jlimit (0, 22, w - 20), h);
    // For a width of 300 and a height of 30, the number gets (20, 1, 22, 28) and the caption (42,
    // 1, 258, 28); at a width of 10 both start at x 10 with a width of 0.
    getCaption().setBounds (juce::jmin (42, w), 1, juce::jmax (0, w - 42), h);
}
