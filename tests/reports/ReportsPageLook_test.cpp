/*
 * Lays out the reports page at 1000 by 600 with three list entries, under a scoped light theme and
 * scripted dialogs. It then samples single pixels to check where the page background, the panel,
 * the button bar, both accent buttons and the alternating row shading fall.
 */
#include "reports/ReportsContainer.h"

#include "look/LightTheme.h"
#include "support/PixelSamples.h"
#include "support/ScriptedDialogs.h"

TEST (ReportsPageLook, PanelBarRowsAndButtonsSitWhereTheyBelong)
{
    ScopedDefaultTheme<LightTheme> theme;
    ScriptedDialogs::Installation dialogs;

    ReportsContainer page;
    page.setSize (1000, 600);

    for (auto name : { "one.rin", "two.rin", "three.rin" })
        page.getContent().addListEntry (name, juce::String ("/tmp/") + name);

    // Both layouts run by hand after the entries are added, so the rows exist and sit in place
    // before any pixel is sampled.
    page.resized();
    page.getContent().resized();

    // The accent as a colour button shows it while it does not have the focus.
    const juce::Colour accentButton (0xff3cb0e2);

    expectPixels (page, {
        { "page background", { 20, 20 }, juce::Colour (0xffe9e9e9) },
        { "panel outline", { 50, 300 }, juce::Colour (0xff777777) },
        { "panel surface", { 70, 60 }, juce::Colours::white },
        { "bar under the buttons", { 500, 126 }, juce::Colour (0xff333434) },
        { "\"SELECT RINS\"", { 103, 78 }, accentButton },
        { "\"EXPORT ALL REPORTS\"", { 897, 78 }, accentButton },
        { "first row is shaded", { 500, 50 + 115 + 3 }, juce::Colour (0xffededed) },
        { "second row is not", { 500, 50 + 165 + 3 }, juce::Colours::white },
        { "third row is shaded", { 500, 50 + 215 + 3 }, juce::Colour (0xffededed) },
        { "panel ends below the rows", { 500, 50 + 300 + 5 }, juce::Colour (0xffe9e9e9) },
    });
}
