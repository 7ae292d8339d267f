#pragma once

#include "look/BrdlViewportChild.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The "Help" page: an embedded browser showing the service's "help" page,
    loaded once when the page is first shown and kept while other pages are
    shown. The browser runs in a process of its own, so it is made only when
    the user asks for help, not at every start.
    The browser stays on the service's own site; any other link opens in the
    default browser. */
class HelpContainer : public BrdlViewportChild
{
public:
    HelpContainer();
    ~HelpContainer() override;

    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    /** The address the page shows: the service's root followed by "help". */
    static juce::String getHelpPageUrl();

    /** True when the link is on the service's own scheme, host and port. */
    static bool isOnServiceSite (const juce::URL& link);

    /** The embedded browser: navigations that leave the service's site are
        refused there and handed to the default browser instead. */
    class HelpBrowser : public juce::WebBrowserComponent
    {
    public:
        HelpBrowser();

        bool pageAboutToLoad (const juce::String& newURL) override;
        void newWindowAttemptingToLoad (const juce::String& newURL) override;
        void pageFinishedLoading (const juce::String& url) override;

        /** True once a page has finished loading. Until then the browser's
            child still reports to the window, and the framework's browser can
            hang for good when it is destroyed during such a report. */
        bool hasFinishedLoading() const noexcept { return finishedLoading; }

    private:
        bool finishedLoading = false;
    };

    /** The browser; null until the page was first shown. */
    HelpBrowser* getBrowser() noexcept { return browser.get(); }

private:
    void createBrowserWhenShown();

    std::unique_ptr<HelpBrowser> browser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpContainer)
};
