#pragma once

#include "app/BrowserChildProcess.h"
#include "look/BrdlViewportChild.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The "Help" page: an embedded browser showing the service's "help" page.
    The browser runs in a process of its own, made when the page is shown
    and ended when it is hidden, so that a program that is not showing help
    runs no browser at all.
    The browser stays on the service's own site; a link to anywhere else
    opens in the default browser when the user clicks it. */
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

    /** The embedded browser: its child process shows the page in a window
        embedded here; the links the user clicks off the site are opened
        through the dialogs. */
    class HelpBrowser : public juce::Component
    {
    public:
        explicit HelpBrowser (const juce::String& startUrl = getHelpPageUrl(),
                              const juce::String& siteRoot = {});
        ~HelpBrowser() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        /** True once a page has finished loading. */
        bool hasFinishedLoading() const noexcept { return loadedUrl.isNotEmpty(); }

        /** The address of the page that finished loading last. */
        juce::String getLoadedUrl() const        { return loadedUrl; }

        /** True once the browser's window is embedded. */
        bool isWindowEmbedded() const noexcept   { return embedded != nullptr; }

        /** The process id of the browser's child; 0 when it did not start. */
        int getChildProcessId() const noexcept   { return child.getProcessId(); }

        /** Opens a link that the user clicked in the default browser, when
            it is a web link. */
        static void openClickedLink (const juce::String& url);

    private:
        void embed (unsigned long windowId);

        BrowserChildProcess child;
        std::unique_ptr<juce::XEmbedComponent> embedded;
        juce::String loadedUrl;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpBrowser)
    };

    /** The browser; null while the page is not shown. */
    HelpBrowser* getBrowser() noexcept { return browser.get(); }

private:
    void followVisibility();

    std::unique_ptr<HelpBrowser> browser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpContainer)
};
