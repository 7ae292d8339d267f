/*
 * Holds the help browser only while the container is actually showing. Both visibility and
 * hierarchy changes run followVisibility, which creates a HelpBrowser when shown and destroys it
 * when hidden. Each HelpBrowser starts a BrowserChildProcess with three callbacks: the child's
 * window id, embedded through XEmbedComponent; each loaded address, kept in loadedUrl; and clicked
 * links, passed to the dialogs.
 */
#include "app/HelpContainer.h"
#include "ui/Dialogs.h"
#include "service/ServiceAddress.h"

HelpContainer::HelpContainer()
{
    setComponentID ("Help");
    setOpaque (true);
}

HelpContainer::~HelpContainer() = default;

void HelpContainer::visibilityChanged()      { followVisibility(); }
void HelpContainer::parentHierarchyChanged() { followVisibility(); }

void HelpContainer::followVisibility()
{
    // A browser that is not shown is ended, not kept: even a page at rest
    // keeps a browser's processes busy, and a page can run scripts for good.
    if (! isShowing())
    {
        browser = nullptr;
        return;
    }

    if (browser != nullptr)
        return;

    // Default arguments start it at getHelpPageUrl on the service's own root, so each showing
    // loads the help page afresh.
    browser = std::make_unique<HelpBrowser>();
    browser->setComponentID ("Help Browser");
    addAndMakeVisible (*browser);
    // The new browser has no size until laid out; without this it would stay zero-sized until the
    // next resize.
    resized();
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

//==============================================================================
HelpContainer::HelpBrowser::HelpBrowser (const juce::String& startUrl, const juce::String& siteRoot)
    : child (startUrl, siteRoot.isNotEmpty() ? siteRoot : serviceRootUrl(),
             { [this] (unsigned long windowId)  { embed (windowId); },
               [this] (const juce::String& url) { loadedUrl = url; },
               [] (const juce::String& url)     { openClickedLink (url); } })
{
    setOpaque (true);
}

HelpContainer::HelpBrowser::~HelpBrowser()
{
    // The window goes while its process still runs; the process then ends.
    embedded = nullptr;
}

void HelpContainer::HelpBrowser::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void HelpContainer::HelpBrowser::resized()
{
    if (embedded != nullptr)
        embedded->setBounds (getLocalBounds());
}

void HelpContainer::HelpBrowser::embed (unsigned long windowId)
{
    // Only the first non-zero window id is embedded; later ids are ignored.
    if (embedded != nullptr || windowId == 0)
        return;

    // The embedded window may take keyboard focus but may not resize this component.
    embedded = std::make_unique<juce::XEmbedComponent> (windowId, true, false);
    addAndMakeVisible (*embedded);
    resized();
}

void HelpContainer::HelpBrowser::openClickedLink (const juce::String& url)
{
    const juce::URL link (url);

    // Links that fail Dialogs::isOpenableLink are dropped silently.
    if (Dialogs::isOpenableLink (link))
        Dialogs::get().openLink (link);
}
