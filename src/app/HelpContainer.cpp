#include "app/HelpContainer.h"
#include "documents/Dialogs.h"
#include "service/ServiceAddress.h"

HelpContainer::HelpContainer()
{
    setComponentID ("Help");
    setOpaque (true);
    browser.setComponentID ("Help Browser");
    addAndMakeVisible (browser);
    browser.goToURL (getHelpPageUrl());
}

HelpContainer::~HelpContainer() = default;

void HelpContainer::resized()
{
    browser.setBounds (getLocalBounds());
}

juce::String HelpContainer::getHelpPageUrl()
{
    return serviceRootUrl() + "help";
}

bool HelpContainer::isOnServiceSite (const juce::URL& link)
{
    const juce::URL root (serviceRootUrl());

    return link.getScheme().equalsIgnoreCase (root.getScheme())
        && link.getDomain().equalsIgnoreCase (root.getDomain())
        && link.getPort() == root.getPort();
}

//==============================================================================
HelpContainer::HelpBrowser::HelpBrowser()
    : juce::WebBrowserComponent (juce::WebBrowserComponent::Options {}.withKeepPageLoadedWhenBrowserIsHidden())
{
}

bool HelpContainer::HelpBrowser::pageAboutToLoad (const juce::String& newURL)
{
    const juce::URL link (newURL);

    if (isOnServiceSite (link))
        return true;

    // Pages of other sites are never shown inside the program.
    if (Dialogs::isOpenableLink (link))
        Dialogs::get().openLink (link);

    return false;
}

void HelpContainer::HelpBrowser::newWindowAttemptingToLoad (const juce::String& newURL)
{
    const juce::URL link (newURL);

    if (Dialogs::isOpenableLink (link))
        Dialogs::get().openLink (link);
}
