#include "app/HelpContainer.h"
#include "documents/Dialogs.h"
#include "service/ServiceAddress.h"

HelpContainer::HelpContainer()
{
    setComponentID ("Help");
    setOpaque (true);
}

HelpContainer::~HelpContainer() = default;

void HelpContainer::visibilityChanged()      { createBrowserWhenShown(); }
void HelpContainer::parentHierarchyChanged() { createBrowserWhenShown(); }

void HelpContainer::createBrowserWhenShown()
{
    if (browser != nullptr || ! isShowing())
        return;

    browser = std::make_unique<HelpBrowser>();
    browser->setComponentID ("Help Browser");
    addAndMakeVisible (*browser);
    resized();
    browser->goToURL (getHelpPageUrl());
}

void HelpContainer::resized()
{
    if (browser != nullptr)
        browser->setBounds (getLocalBounds());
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

void HelpContainer::HelpBrowser::pageFinishedLoading (const juce::String&)
{
    finishedLoading = true;
}

void HelpContainer::HelpBrowser::newWindowAttemptingToLoad (const juce::String& newURL)
{
    const juce::URL link (newURL);

    if (Dialogs::isOpenableLink (link))
        Dialogs::get().openLink (link);
}
