#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The help page's browser runs in a process of its own: this program
    started again with a marker argument, which shows one page of a site in
    a window that the program embeds. The child lets the browser go only
    where the site's own pages are; a link to anywhere else is handed to the
    program, and only when the user clicked it, once per click. It ends with
    the program: when the program closes the pipe to it, ends it, or dies.

    This side starts and watches the child, from the message thread, which
    it never blocks: the child's messages arrive through the message loop. */
class BrowserChildProcess final
{
public:
    struct Callbacks
    {
        /** The X window that shows the page, to be embedded. */
        std::function<void (unsigned long windowId)> windowReady;

        /** A page finished loading. */
        std::function<void (const juce::String& url)> pageLoaded;

        /** The user clicked a link that leads off the site. */
        std::function<void (const juce::String& url)> linkClicked;
    };

    /** Starts the child showing startUrl; the site is the scheme, host and
        port of siteRoot. The program to start is this one unless given. */
    BrowserChildProcess (const juce::String& startUrl, const juce::String& siteRoot,
                         Callbacks callbacks, const juce::File& program = {});

    /** Ends the child at once, without waiting for it. */
    ~BrowserChildProcess();

    /** The child's process id; 0 when it could not be started. */
    int getProcessId() const noexcept { return childPid; }

    /** True when the link has the site's scheme, host and port. */
    static bool isOnSite (const juce::URL& link, const juce::URL& siteRoot);

    /** What the child does with a navigation: whether the browser may follow
        it, and whether it is handed to the program to open elsewhere. */
    struct Decision
    {
        bool follow = false;
        bool handOver = false;
    };

    /** A navigation of the page (or, with newWindow, a request to open a new
        window) to the link. userClicked is true only for the first one that
        a click of the user caused. */
    static Decision decide (const juce::URL& link, const juce::URL& siteRoot, bool newWindow, bool userClicked);

private:
    void readFromChild();
    void stopReading();
    void handleLine (const juce::String& line);

    Callbacks callbacks;
    int childPid = 0;
    int toChild = -1;
    int fromChild = -1;
    bool reading = false;
    juce::MemoryBlock pending;

    JUCE_DECLARE_NON_COPYABLE (BrowserChildProcess)
};

/** When this process is such a child, runs the browser until it ends and
    returns true with its exit code; else returns false at once. */
bool runAsBrowserChildIfAsked (int argc, char* argv[], int& exitCode);
