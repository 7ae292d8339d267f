#include "app/HelpContainer.h"

#include "AppTestHelpers.h"
#include "service/ServiceAddress.h"
#include "support/ClientStandin.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

TEST (HelpContainer, BrowserStaysOnTheServicesSiteAndHandsOtherLinksToTheDefaultBrowser)
{
    auto& standin = ClientStandin::fresh();
    ScriptedDialogs::Installation dialogs;
    HelpContainer::HelpBrowser browser;
    const auto root = serviceRootUrl();
    const auto otherPort = "http://127.0.0.1:" + juce::String (standin.port() + 1) + "/help";

    struct Case { juce::String link; bool staysInside; bool handedOver; };

    const Case cases[] = {
        { root + "help", true, false },
        { root + "account?tab=1", true, false },
        { otherPort, false, true },
        { "https://elsewhere.example/page", false, true },
        { "file:///etc/passwd", false, false },
        { "javascript:alert(1)", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link);
        const auto linksBefore = dialogs->openedLinks().size();

        EXPECT_EQ (browser.pageAboutToLoad (c.link), c.staysInside);
        EXPECT_EQ (dialogs->openedLinks().size(), linksBefore + (c.handedOver ? 1 : 0));
    }

    // A new window is never opened inside the program.
    browser.newWindowAttemptingToLoad ("https://elsewhere.example/new");
    EXPECT_EQ (dialogs->openedLinks().strings.getLast(), "https://elsewhere.example/new");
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

    juce::DocumentWindow window ("Help", juce::Colours::white, 0);
    auto* page = new HelpContainer();
    window.setContentOwned (page, false);
    window.setBounds (0, 0, 800, 600);
    window.setVisible (true);

    EXPECT_EQ (HelpContainer::getHelpPageUrl(), serviceRootUrl() + "help");
    ASSERT_NE (page->getBrowser(), nullptr);
    EXPECT_EQ (page->getBrowser()->getBounds(), page->getLocalBounds());

    ASSERT_TRUE (pumpUntil ([&] { return ! standin.journalFor ("help").empty(); }, 20000));

    // The window goes only once the page has loaded: the framework's browser
    // hangs for good when destroyed while its child reports a page event.
    ASSERT_TRUE (pumpUntil ([&] { return page->getBrowser()->hasFinishedLoading(); }));
    ASSERT_TRUE (pumpPostedMessages());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    const auto requests = standin.journalFor ("help");
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].status, 200);
    EXPECT_FALSE (requests[0].hasHeader ("Publisher-User-Token"));
    EXPECT_TRUE (dialogs->openedLinks().isEmpty());
}
