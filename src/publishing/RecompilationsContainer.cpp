/*
 * Fills the page with the release form and keeps a help overlay over the whole page, which the
 * form's help button brings up. The page only ever grows to fit the form.
 */
#include "publishing/RecompilationsContainer.h"

#include "look/ThemePalette.h"

RecompilationsContainer::RecompilationsContainer()
{
    setComponentID ("Recompilations");
    setOpaque (true);
    setLookAndFeel (&theme);

    addAndMakeVisible (content);
    addChildComponent (helpOverlay);

    content.getHelpButton().onClick = [this]
    {
        helpOverlay.setVisible (true);
        helpOverlay.toFront (false);
    };
}

RecompilationsContainer::~RecompilationsContainer()
{
    // The look and feel is the member theme, so it is detached here, before that member is
    // destroyed.
    setLookAndFeel (nullptr);
}

void RecompilationsContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void RecompilationsContainer::resized()
{
    // The form sits 50 pixels in from every edge, so the page needs its height plus 100. For
    // example, three track rows need 34 * 3 + 300 + 100 = 502, and the page is never made shorter.
    const auto needed = content.getNeededHeight() + 100;

    if (getHeight() < needed)
        setSize (getWidth(), needed);

    content.setBounds (50, 50, juce::jmax (0, getWidth() - 100), content.getNeededHeight());
    helpOverlay.setBounds (getLocalBounds());
}
