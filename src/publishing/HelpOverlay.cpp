/*
 * Draws a dark, see-through layer with a white rounded card in the middle, holding a heading and
 * four paragraphs of help. Below them sits an EXIT button that hides the overlay. Every position
 * is an offset from the centre, so the card stays centred at any size.
 */
#include "publishing/HelpOverlay.h"

#include "look/EmbeddedFonts.h"
#include "look/FocusInView.h"
#include "look/ThemePalette.h"

HelpOverlay::HelpOverlay()
{
    keepKeysInBox (*this);
    exitButton.setComponentID ("EXIT");
    // Only hides the overlay, so its owner can show it again later.
    exitButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (exitButton);
}

HelpOverlay::~HelpOverlay() = default;

void HelpOverlay::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (juce::Colour (0xcc000000));
    g.setColour (juce::Colours::white);
    // The card is 425×450 around the centre. For a 1000×800 overlay it spans x 288 to 713 and y
    // 175 to 625.
    g.fillRoundedRectangle ((float) (w / 2 - 212), (float) (h / 2 - 225), 425.0f, 450.0f, 30.0f);

    g.setColour (ThemePalette::text());
    g.setFont (getMontserratSemiBoldFont().withHeight (24.0f));
    g.drawFittedText ("UNDERSTANDING RECOMPILATIONS", w / 2 - 192, h / 2 - 205, 385, 60,
                      juce::Justification::centred, 1);

    const juce::StringArray paragraphs {
        "The Recompliations option is for rare cases where the exact same recording exists on more than one album. "
        "A new master or remaster would not be the same recording.",
        "When a recording is already published to Vellum, and it needs to be added to another release that is not "
        "yet on Vellum, the Recompliations option is used.",
        "Enter the details for the album, EP or other release in the Recompilations tab, then enter the URL for each "
        "individual recording that already exists on the database.",
        "Some releases will include a combination of recordings that currently exist and ones that do not currently "
        "exist on Vellum. In that case, upload each of the new recordings without a release name, then list their "
        "URLs along with the previously existing URLs."
    };

    g.setFont (getMontserratRegularFont().withHeight (16.0f));
    // drawFittedText may squeeze or cut the joined paragraphs to fit at most 20 lines in a box 385
    // wide and 350 high.
    g.drawFittedText (paragraphs.joinIntoString ("\n\n"), w / 2 - 192, h / 2 - 145, 385, 350,
                      juce::Justification::centredLeft, 20);
}

void HelpOverlay::resized()
{
    // The button is 100 wide and centred, and it ends 20 above the card's lower edge.
    exitButton.setBounds (getWidth() / 2 - 50, getHeight() / 2 + 175, 100, 30);
}
