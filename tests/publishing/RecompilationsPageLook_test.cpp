/*
 * Renders the recompilations page in the light theme at 1000 × 600 with two track rows, and
 * samples pixels of the form, its buttons and the help overlay against the expected colours.
 */
#include "publishing/RecompilationsContainer.h"

#include "look/LightTheme.h"
#include "support/PixelSamples.h"
#include "support/ScriptedDialogs.h"

TEST (RecompilationsPageLook, FormAndHelpOverlaySitWhereTheyBelong)
{
    ScopedDefaultTheme<LightTheme> theme;
    ScriptedDialogs::Installation dialogs;

    RecompilationsContainer page;
    page.setSize (1000, 600);
    // A second row makes the form 34 taller, and the samples below are placed for two rows, e.g.
    // the submit button at 50 + 750 + 3 = 803, 50 + 303 + 3 = 356.
    page.getContent().addTrackRow (2, {});

    // The accent as a colour button shows it while it does not have the focus.
    const juce::Colour accentButton (0xff3cb0e2);

    // Two rows: the form is 34 * 2 + 300 high and ends at 418.
    expectPixels (page, {
        { "page background", { 20, 20 }, juce::Colour (0xffe9e9e9) },
        { "form surface", { 70, 60 }, juce::Colours::white },
        { "bar under the buttons", { 500, 126 }, juce::Colour (0xff333434) },
        { "\"EDIT RELEASE FROM URL\"", { 103, 78 }, accentButton },
        { "\"SUBMIT RELEASE\"", { 50 + 750 + 3, 50 + 303 + 3 }, accentButton },
        { "form ends below its button", { 500, 425 }, juce::Colour (0xffe9e9e9) },
    });

    // The overlay is shown directly, without the Help button; its samples sit around the page
    // centre (500, 300): the card at y 115 and EXIT at 453, 478.
    page.getHelpOverlay().setVisible (true);

    expectPixels (page, {
        { "page dimmed by black at alpha cc", { 20, 20 }, juce::Colour (0xff2f2f2f) },
        { "help card", { 500, 300 - 225 + 40 }, juce::Colours::white },
        { "\"EXIT\"", { 500 - 50 + 3, 300 + 175 + 3 }, accentButton },
    });
}
