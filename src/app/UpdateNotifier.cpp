#include "app/UpdateNotifier.h"

#include "ui/Dialogs.h"
#include "look/DisplayText.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"
#include "service/ServiceAddress.h"
#include "service/ServiceLinks.h"

UpdateNotifier::UpdateNotifier()
    : getNewVersionButton ("Get New Version", ThemePalette::accent(), false, ThemePalette::white()),
      closeButton ("Close", ThemePalette::accent(), false, ThemePalette::white())
{
    addAndMakeVisible (getNewVersionButton);
    addAndMakeVisible (closeButton);

    getNewVersionButton.onClick = [this] { openLink(); };
    closeButton.onClick = [this] { setVisible (false); };

    getNewVersionButton.setComponentID ("Get New Version");
    closeButton.setComponentID ("Close");

    // It covers the whole window: Tab goes round its two buttons only.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    getNewVersionButton.setExplicitFocusOrder (1);
    closeButton.setExplicitFocusOrder (2);
}

void UpdateNotifier::visibilityChanged()
{
    if (isVisible())
        focusFirstButton();
}

void UpdateNotifier::focusFirstButton()
{
    if (isShowing())
        getNewVersionButton.grabKeyboardFocus();
}

bool UpdateNotifier::keyPressed (const juce::KeyPress& key)
{
    // "Close" is always offered, so Escape may always close the notice.
    if (key != juce::KeyPress::escapeKey)
        return false;

    closeButton.triggerClick();
    return true;
}

UpdateNotifier::~UpdateNotifier() = default;

void UpdateNotifier::setMessage (const juce::String& newMessage)
{
    message = newMessage;
    shownMessage = DisplayText::bounded (message);
    repaint();
}

void UpdateNotifier::openLink()
{
    // The link comes from the service's reply: only an https page is opened
    // (or plain http on the loopback stand-in that a local run talks to),
    // and never through a shell.
    const auto address = link.toString (true);
    const auto openable = isAllowedDownloadLink (address);

    if (openable && Dialogs::get().openLink (link))
        return;

    // The whole address, for the user to open by hand: the page that the
    // browser could not show, or the service's own when the reply named no
    // page that may be opened.
    showMessage ("An error occurred",
                 "The page could not be opened. Please visit " + (openable ? address : serviceRootUrl())
                     + " to download the latest version");
}

void UpdateNotifier::paint (juce::Graphics& g)
{
    const auto centreX = getWidth() / 2;
    const auto centreY = getHeight() / 2;

    g.fillAll (juce::Colour (0x7f000000));

    // The panel is as large as the log-in card beneath it, whose corners
    // would otherwise show around it.
    g.setColour (ThemePalette::white());
    g.fillRoundedRectangle (juce::Rectangle<int> (centreX - 225, centreY - 250, 450, 500).toFloat(), 30.0f);

    g.setColour (ThemePalette::text());
    g.setFont (getMontserratBoldFont().withHeight (28.0f));
    g.drawFittedText (title, { centreX - 225, centreY - 225, 450, 125 }, juce::Justification::centredBottom, 1, 0.0f);

    g.setFont (getMontserratRegularFont().withHeight (20.0f));
    g.drawFittedText (shownMessage, { centreX - 225, centreY - 100, 450, 200 }, juce::Justification::centred, 5, 0.0f);
}

void UpdateNotifier::resized()
{
    const auto centreX = getWidth() / 2;
    const auto centreY = getHeight() / 2;

    getNewVersionButton.setBounds (centreX - 175, centreY + 100, 180, 50);
    closeButton.setBounds (centreX + 55, centreY + 100, 120, 50);
}
