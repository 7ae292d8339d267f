#include "app/HelpContainer.h"

#include "AppTestHelpers.h"
#include "service/ServiceAddress.h"
#include "support/ClientStandin.h"
#include "support/ExternalTool.h"
#include "support/ProcessTree.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace
{
    /** A window showing the help page, on the stand-in's help page. */
    struct ShownHelpPage
    {
        ShownHelpPage()
        {
            page = new HelpContainer();
            window.setContentOwned (page, false);
            window.setBounds (0, 0, 800, 600);
            window.setVisible (true);
        }

        juce::DocumentWindow window { "Help", juce::Colours::white, 0 };
        HelpContainer* page = nullptr;
    };
}

TEST (HelpContainer, TheBrowserStaysOnTheServicesSiteAndHandsOverOnlyWhatTheUserClicked)
{
    ClientStandin::fresh();
    const juce::URL root (serviceRootUrl());
    const auto otherPort = "http://127.0.0.1:" + juce::String (root.getPort() + 1) + "/help";

    struct Case { juce::String link; bool newWindow; bool clicked; bool follows; bool handedOver; };

    const Case cases[] = {
        { serviceRootUrl() + "help",           false, false, true,  false },
        { serviceRootUrl() + "account?tab=1",  false, true,  true,  false },
        // A new window is never opened inside the program, even of its own site.
        { serviceRootUrl() + "account",        true,  true,  false, true  },
        { serviceRootUrl() + "account",        true,  false, false, false },
        { otherPort,                           false, true,  false, true  },
        { otherPort,                           false, false, false, false },
        { "https://elsewhere.example/page",    false, true,  false, true  },
        // A page that sends itself elsewhere, on load or by a timer, opens nothing.
        { "https://elsewhere.example/page",    false, false, false, false },
        { "https://elsewhere.example/new",     true,  false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link + (c.newWindow ? " (new window)" : "") + (c.clicked ? " (clicked)" : ""));
        const auto decision = BrowserChildProcess::decide (juce::URL (c.link), root, c.newWindow, c.clicked);
        EXPECT_EQ (decision.follow, c.follows);
        EXPECT_EQ (decision.handOver, c.handedOver);
    }

    // What is handed over opens in the default browser only when it is a web link.
    ScriptedDialogs::Installation dialogs;

    for (const auto* link : { "https://elsewhere.example/page", "file:///etc/passwd", "javascript:alert(1)" })
        HelpContainer::HelpBrowser::openClickedLink (link);

    EXPECT_EQ (dialogs->openedLinks(), juce::StringArray ("https://elsewhere.example/page"));
}

TEST (HelpContainer, MakesNoBrowserUntilShown)
{
    ClientStandin::fresh();
    HelpContainer page;
    page.setSize (800, 600);
    EXPECT_EQ (page.getBrowser(), nullptr);
}

TEST (HelpContainer, ShowsTheServicesHelpPageOnceWhenShown)
{
    auto& standin = ClientStandin::fresh();
    ScriptedDialogs::Installation dialogs;
    ShownHelpPage shown;
    auto* page = shown.page;

    EXPECT_EQ (HelpContainer::getHelpPageUrl(), serviceRootUrl() + "help");
    ASSERT_NE (page->getBrowser(), nullptr);
    EXPECT_EQ (page->getBrowser()->getBounds(), page->getLocalBounds());

    ASSERT_TRUE (pumpUntil ([&] { return ! standin.journalFor ("help").empty(); }, 20000));
    ASSERT_TRUE (pumpUntil ([&] { return page->getBrowser()->hasFinishedLoading(); }));
    EXPECT_TRUE (page->getBrowser()->isWindowEmbedded());

    // The page is loaded only by the browser made when it was shown: once
    // what the load posted has been handled, that browser is still the one.
    const auto* browser = page->getBrowser();
    const auto browserProcess = browser->getChildProcessId();
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (page->getBrowser(), browser);
    EXPECT_EQ (page->getBrowser()->getChildProcessId(), browserProcess);

    const auto requests = standin.journalFor ("help");
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].status, 200);
    EXPECT_FALSE (requests[0].hasHeader ("Publisher-User-Token"));
    EXPECT_TRUE (dialogs->openedLinks().isEmpty());
}

TEST (HelpContainer, AHiddenPageEndsItsBrowserAndAllItsProcessesAndShowsThePageAgainWhenShown)
{
    auto& standin = ClientStandin::fresh();
    ScriptedDialogs::Installation dialogs;
    ShownHelpPage shown;
    auto* page = shown.page;

    // Hidden while still loading, then after loading: neither waits nor hangs.
    ASSERT_NE (page->getBrowser(), nullptr);
    page->setVisible (false);
    EXPECT_EQ (page->getBrowser(), nullptr);
    page->setVisible (true);

    ASSERT_NE (page->getBrowser(), nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return page->getBrowser()->hasFinishedLoading(); }));

    const auto child = page->getBrowser()->getChildProcessId();
    ASSERT_GT (child, 0);
    auto processes = descendantsOf (child);
    processes.add (child);

    page->setVisible (false);
    EXPECT_EQ (page->getBrowser(), nullptr);

    for (auto pid : processes)
    {
        SCOPED_TRACE (pid);
        EXPECT_TRUE (pumpUntil ([&] { return ! isProcessRunning (pid); }));
    }

    // Shown again, the page is loaded again.
    page->setVisible (true);
    ASSERT_NE (page->getBrowser(), nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return page->getBrowser()->hasFinishedLoading(); }));
    EXPECT_GE (standin.journalFor ("help").size(), 2u);
}

TEST (HelpContainer, APageThatKeepsLeavingTheSiteOpensNothingAndAClickOpensOneLinkOnce)
{
    auto& standin = ClientStandin::fresh();
    ScriptedDialogs::Installation dialogs;
    // Never reached: the test fails before any request would go there.
    const std::string elsewhere = "http://127.0.0.1:65001/";

    // A link that fills the page. Its click also opens a window and, a little
    // later, sends the page elsewhere again; then back to "help?done", on
    // the site, so that the test knows every attempt was decided.
    const std::string linkPage = R"(<!DOCTYPE html><html><body style="margin:0">
        <a id="out" href=")" + elsewhere + R"(clicked" style="display:block;height:100vh">Elsewhere</a>
        <script>
          document.getElementById("out").addEventListener("click", function () {
            window.open(")" + elsewhere + R"(popup");
            setTimeout(function () { location.href = ")" + elsewhere + R"(later"; }, 20);
            setTimeout(function () { location.href = "help?done"; }, 300);
          });
        </script></body></html>)";

    // The help page tries to leave fifty times on its own, by navigation and
    // by new windows, then goes to "account" on the site.
    standin.setPageAnswer ("help", R"(<!DOCTYPE html><html><body><script>
          var left = 50;
          function leave() {
            if (left-- > 0) {
              if (left % 2) location.href = ")" + elsewhere + R"(away" + left;
              else window.open(")" + elsewhere + R"(window" + left);
              setTimeout(leave, 5);
            } else {
              location.href = "account";
            }
          }
          if (location.search == "") setTimeout(leave, 5);
        </script></body></html>)");
    standin.setPageAnswer ("account", linkPage);

    ShownHelpPage shown;
    auto* page = shown.page;

    ASSERT_TRUE (pumpUntil ([&] { return page->getBrowser()->getLoadedUrl().endsWith ("/account"); }, 30000));
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (dialogs->openedLinks().isEmpty());

    // One click of the user in the browser's window: exactly one link opens.
    const auto centre = page->getScreenBounds().getCentre();
    ASSERT_TRUE (runExternalTool ({ "xdotool", "mousemove", juce::String (centre.x), juce::String (centre.y),
                                    "click", "1" }).succeeded());

    ASSERT_TRUE (pumpUntil ([&]
    {
        for (const auto& request : standin.journalFor ("help"))
            if (request.query == "done")
                return true;

        return false;
    }, 30000));
    ASSERT_TRUE (pumpPostedMessages());

    ASSERT_EQ (dialogs->openedLinks().size(), 1) << dialogs->openedLinks().joinIntoString (" ");
    EXPECT_TRUE (dialogs->openedLinks()[0].startsWith (elsewhere));
}
