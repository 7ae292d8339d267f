#include "app/MainComponent.h"
#include "editor/RoleBoxes.h"
#include "model/RoleVocabulary.h"

#include "AppTestHelpers.h"
#include "documents/FileLocations.h"
#include "documents/RinWriter.h"
#include "documents/SessionConfig.h"
#include "look/BrdlPopoverComponent.h"
#include "look/BrdlViewportChild.h"
#include "look/SvgWithLabel.h"
#include "service/ServiceAddress.h"
#include "service/UserSession.h"
#include "support/ClientStandin.h"
#include "support/LayoutChecks.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/ProcessTree.h"
#include "support/ProgressWindows.h"
#include "support/RinFixtures.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    /** How many of the messages are the one given. */
    size_t countOf (const std::vector<ScriptedDialogs::Message>& messages, const ScriptedDialogs::Message& message)
    {
        // std::count compares with the message type's own equality, so a message counts only if it
        // matches the given one in every field the equality checks.
        return (size_t) std::count (messages.begin(), messages.end(), message);
    }

    /** A main component talking to a fresh stand-in in a fresh home. */
    struct MainComponentFixture : public ::testing::Test
    {
        // Each fixture is built before its test body runs, so every test starts from the same
        // maintenance state.
        MainComponentFixture()
        {
            // This keeps whether the maintenance message was already shown from carrying into the
            // next test, which would hide the single message
            // MaintenanceShowsTheBannerAndOneMessagePerRun expects.
            MainComponent::resetMaintenanceMessageForTesting();
        }

        /** A signed-in account whose session is kept, as after "Keep me logged in". */
        StandinClient::Session storeSession()
        {
            standin.addAccount ("demo@vellum.test", "secret", "Dee", "Mo");
            const auto session = standin.openSession ("demo@vellum.test");

            // The third argument asks for the session to be kept; the session is stored before any
            // MainComponent is built, so the window finds it when it starts.
            EXPECT_TRUE (storeSessionFile (session.userId, session.token, true));
            return session;
        }

        /** Waits for the log-in that a stored session makes on its own, for
            the list it loads and for that list's window to go. A log-in of the
            test's own beside it would load the list a second time whenever the
            check answers late. */
        bool waitForStoredLogIn (MainComponent& main)
        {
            // Waiting for exactly one "users" request and one recordings list, with the list page
            // no longer busy, means the stored log-in has finished its work before the test goes
            // on.
            return waitForFirstPage (main)
                   && pumpUntil ([&] { return ! main.getLoginView().isVisible()
                                                  && standin.journalFor ("users").size() == 1
                                                  && standin.journalFor ("GET recordings").size() == 1
                                                  && ! main.getEntriesPage().isBusy(); })
                   && waitUntilNoProgressWindow()
                   && pumpPostedMessages();
        }

        StandinClient& standin = ClientStandin::fresh();
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
    };
}

//==============================================================================
TEST (MainComponentSizing, WindowSizeFollowsTheDisplaysUserArea)
{
    // The rows show that up to 1440 wide the window is 100 narrower than the display, from 1441 it
    // is 200 narrower, and 1920 gives 1500; heights here are always 100 less; a 50 by 50 area
    // gives a zero size.
    struct Case { int width, height, expectedWidth, expectedHeight; };
    const Case cases[] = {
        { 1440,  900, 1340,  800 },
        { 1441,  900, 1241,  800 },
        { 1920,  900, 1500,  800 },
        { 1440, 1100, 1340, 1000 },
        { 1441, 1100, 1241, 1000 },
        { 1920, 1100, 1500, 1000 },
        {   50,   50,    0,    0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " by " + juce::String (c.height));
        // Only the rectangle's width and height vary here; its origin is 0, 0 in every case.
        const auto size = MainComponent::initialSizeFor ({ 0, 0, c.width, c.height });
        EXPECT_EQ (size.x, c.expectedWidth);
        EXPECT_EQ (size.y, c.expectedHeight);
    }
}

TEST (MainComponentSizing, NavigationColumnGrowsFifteenPixelsPerHundred)
{
    struct Case { int width, column; };
    // The column stays at 180 below 1300, then adds 15 for each whole hundred: 1500 gives 180 + 2
    // × 15 = 225 and 1599 still 225; from 1600 it stays at 240.
    const Case cases[] = { { 0, 180 }, { 1250, 180 }, { 1299, 180 }, { 1300, 195 }, { 1500, 225 },
                           { 1599, 225 }, { 1600, 240 }, { 2000, 240 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        EXPECT_EQ (MainComponent::navigationWidthFor (c.width), c.column);
    }
}

TEST (MainComponentMaintenance, RecheckIsDueOnlyAfterFiveMinutesAcrossTheCounterWrap)
{
    struct Case { const char* name; juce::uint32 now, last; bool due; };
    // Five minutes is 300000 ms and the gap must be larger: 400000 − 100000 = 300000 is not due,
    // 400001 is. With last at 0xffffff00, which is 256 below the counter's wrap, a now of 100 is
    // 356 ms later and not due, while 300000 is 300256 ms later and due.
    const Case cases[] = {
        { "never checked, counter low",   1000,        0,           false },
        { "never checked, counter high",  300001,      0,           true  },
        { "exactly five minutes",         400000,      100000,      false },
        { "one millisecond more",         400001,      100000,      true  },
        { "wrapped, shortly after",       100,         0xffffff00u, false },
        { "wrapped, long after",          300000,      0xffffff00u, true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (MainComponent::isMaintenanceCheckDue (c.now, c.last), c.due);
    }
}

TEST (MainComponentHeader, BaseNameDropsOnlyTheLastExtension)
{
    struct Case { juce::String path, name; };
    // Only the text after the last dot goes: "take.2.rin" keeps "take.2"; a name that is only
    // ".rin" stays whole, one without a dot is unchanged, and no file gives an empty name.
    const Case cases[] = {
        { "/music/My Song.rin",      "My Song" },
        { "/music/take.2.rin",       "take.2" },
        { "/music/.rin",             ".rin" },
        { "/music/plain",            "plain" },
        { {},                        {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        // An empty path stands for a default juce::File, which is what the header is given when no
        // file is open.
        EXPECT_EQ (MainComponent::headerNameFor (c.path.isEmpty() ? juce::File() : juce::File (c.path)), c.name);
    }
}

//==============================================================================
TEST_F (MainComponentFixture, NavigationShowsItsButtonsInDisplayOrderWithTheSelectionBar)
{
    // A 1500-wide window gives the 225-wide navigation column from the sizing rule above.
    MainComponent main (nullptr);
    main.setSize (1500, 1000);
    ASSERT_TRUE (waitForFirstPage (main));

    const juce::StringArray order { "Published Credits", "Prepare Credits", "Upload Credits", "Recompilations",
                                    "Export PDF", "Settings", "Search", "Help" };
    // The first button's top; each next one is 60 lower, a 50-high button plus a 10 gap.
    int y = 165;

    for (const auto& text : order)
    {
        SCOPED_TRACE (text);
        auto* button = main.getNavigationButton (text);
        ASSERT_NE (button, nullptr);
        // Every button spans the whole column width, 225, from x 0.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (0, y, 225, 50));
        y += 60;
    }

    // The header takes what the column leaves: 1500 − 225 = 1275 wide and 65 high.
    EXPECT_EQ (main.getHeader().getBounds(), juce::Rectangle<int> (225, 0, 1275, 65));
    // The pages sit under the header and fill the rest of the height: 1000 − 65 = 935.
    EXPECT_EQ (main.getPageViewport().getBounds(), juce::Rectangle<int> (225, 65, 1275, 935));
    // The banner is a 225 square at the foot of the column: 1000 − 225 = 775.
    EXPECT_EQ (main.getMaintenanceBanner().getBounds(), juce::Rectangle<int> (0, 775, 225, 225));
    EXPECT_EQ (main.getLoginView().getBounds(), main.getLocalBounds());
    EXPECT_TRUE (main.getLoginView().isVisible());

    // The triggered click selects the first page behind the login view.
    ASSERT_TRUE (pumpUntil ([&] { return main.getPageViewport().getViewedComponent() == &main.getEntriesPage(); }));
    // The first page is shown even while the login view still covers the whole window.
    EXPECT_EQ (main.getPageViewport().getViewedComponent(), &main.getEntriesPage());
    EXPECT_TRUE (main.getNavigationButton ("Published Credits")->isSelectionBarVisible());

    struct Case { const char* button; const char* pageId; };
    const Case pages[] = { { "Upload Credits", "Upload Credits" }, { "Export PDF", "Export PDF" },
                           { "Recompilations", "Recompilations" }, { "Settings", "Settings" }, { "Help", "Help" },
                           { "Published Credits", "Published Credits" } };

    for (const auto& c : pages)
    {
        SCOPED_TRACE (c.button);
        // Each click must change the page, the header's heading and the selection bar together.
        click (*main.getNavigationButton (c.button));

        auto* shown = main.getPageViewport().getViewedComponent();
        ASSERT_NE (shown, nullptr);
        // Whatever page is shown is given the viewport's full width of 1275.
        EXPECT_EQ (shown->getWidth(), 1275);
        EXPECT_EQ (main.getHeader().getPageHeading(), c.button);

        // Exactly one button, the one last clicked, shows the selection bar.
        for (const auto& text : order)
            EXPECT_EQ (main.getNavigationButton (text)->isSelectionBarVisible(), text == c.button) << text;
    }

    // None of these clicks shows the editor page, since "Prepare Credits" is not among them.
    EXPECT_FALSE (main.isEditorPageShown());
}

TEST_F (MainComponentFixture, SearchOpensTheServicesHomePageAndKeepsThePage)
{
    MainComponent main (nullptr);
    main.setSize (1400, 900);
    ASSERT_TRUE (waitForFirstPage (main));

    // Search opens a link in the browser and leaves the current page and the header's file name
    // area as they were.
    click (*main.getNavigationButton ("Search"));

    EXPECT_EQ (dialogs->openedLinks(), juce::StringArray (serviceRootUrl()));
    EXPECT_EQ (main.getPageViewport().getViewedComponent(), &main.getEntriesPage());
    EXPECT_FALSE (main.getHeader().isFileNameAreaVisible());
    EXPECT_TRUE (dialogs->messages().empty());

    // No browser could be started: the message names the maker's web address.
    dialogs->refuseLinks();
    // triggerClick posts the click, so the message is awaited by pumping the loop rather than read
    // at once.
    main.getNavigationButton ("Search")->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == 1; }));
    EXPECT_EQ (dialogs->messages()[0],
               (ScriptedDialogs::Message { juce::MessageBoxIconType::WarningIcon, "Could not launch Browser",
                                           "A web browser window could not be opened. Please visit " + makerWebAddress()
                                               + " in your web browser." }));
}

TEST_F (MainComponentFixture, VersionReply426ShowsTheNoticeThenTheMaintenanceCheckRuns)
{
    // The HTTP status is 200; the 426 inside the body is what asks for the update notice, with its
    // text and link.
    standin.setVersionReply (200, R"({"response":426,"response_text":"Version 2.1 is out.","link":"https://downloads.example/vellum"})");

    MainComponent main (nullptr);
    // The version check answers first; the notice is shown from its reply.
    ASSERT_TRUE (pumpUntil ([&] { return main.getUpdateNotice().isVisible(); }));
    EXPECT_EQ (main.getUpdateNotice().getMessage(), "Version 2.1 is out.");
    EXPECT_EQ (main.getUpdateNotice().getLink().toString (true), "https://downloads.example/vellum");

    // The maintenance check is sent only after the version reply has been handled.
    ASSERT_TRUE (pumpUntil ([&] { return ! standin.journalFor ("maintenance").empty(); }));
    EXPECT_EQ (main.getMaintenanceBanner().getText(), "");
    EXPECT_TRUE (dialogs->messages().empty());
}

TEST_F (MainComponentFixture, MaintenanceShowsTheBannerAndOneMessagePerRun)
{
    // A 500 status from the maintenance request is what sets the banner and the message below.
    standin.setMaintenanceStatus (500);

    {
        MainComponent main (nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return main.getMaintenanceBanner().getText().isNotEmpty(); }));
        EXPECT_EQ (main.getMaintenanceBanner().getText(), "Maintenance Mode is Active");
        EXPECT_FALSE (main.getUpdateNotice().isVisible());

        // A later check that finds maintenance again shows no second message;
        // one that finds it over empties the banner.
        main.setMillisecondCounter ([] { return (juce::uint32) 2000000000; });
        // Changing pages is what starts a recheck when one is due.
        main.getNavigationButton ("Help")->triggerClick();
        // At least two checks have run and none is pending, so the second finding of maintenance
        // has been handled.
        ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("maintenance").size() >= 2
                                                          && ! main.isMaintenanceCheckPending(); }));

        // A reply saying maintenance is over must empty the banner.
        standin.setMaintenanceStatus (200, R"({"response":200,"maintenance":false})");
        // 400000000 ms after the previous counter value, well past five minutes, so this page
        // change starts another check.
        main.setMillisecondCounter ([] { return (juce::uint32) 2400000000u; });
        main.getNavigationButton ("Settings")->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return main.getMaintenanceBanner().getText().isEmpty(); }));
    }

    // The messages are counted after the component is gone, so every message from the three checks
    // is included.
    const auto messages = dialogs->messages();
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0].title, "Maintenance mode is active");
    EXPECT_TRUE (messages[0].text.startsWith ("Our server is temporarily undergoing maintenance. \n\n"));
    EXPECT_TRUE (messages[0].text.endsWith ("back to normal ASAP.\n"));
}

TEST_F (MainComponentFixture, MaintenanceRecheckFollowsTheInjectedClock)
{
    MainComponent main (nullptr);
    juce::uint32 now = 10;
    // The counter is read through this lambda, so changing now moves the window's clock without
    // waiting.
    main.setMillisecondCounter ([&] { return now; });

    // The start-up checks: the version check, then one maintenance check.
    ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("maintenance").size() == 1
                                                      && ! main.isMaintenanceCheckPending(); }));

    struct Step { const char* page; juce::uint32 now; size_t checks; };
    // Each step changes page at a set counter value and expects the total number of checks; a
    // check sets the start of the next five minutes, at 10, then 300011, then 0xfffffff0.
    const Step steps[] = {
        { "Help",            200000,      1 },   // less than five minutes after the check at 10
        { "Settings",        300010,      1 },   // exactly five minutes
        { "Export PDF",      300011,      2 },   // a check is due
        { "Help",            500000,      2 },
        { "Upload Credits",  0xfffffff0u, 3 },   // far later
        { "Settings",        200,         3 },   // the counter wrapped: only 216 ms later
        { "Help",            300300,      4 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.page) + " at " + juce::String (step.now));
        // Set before the click, since the click is what reads the counter.
        now = step.now;
        click (*main.getNavigationButton (step.page));
        // The exact count proves that a page change which is not due sends no check.
        ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("maintenance").size() == step.checks
                                                          && ! main.isMaintenanceCheckPending(); }));
    }
}

TEST_F (MainComponentFixture, LogOutAndMaintenanceResultsThatOverlapAreBothHandled)
{
    // A stored session makes the window log in on its own, so the log-out below has a session to
    // end.
    const auto session = storeSession();

    MainComponent main (nullptr);
    juce::uint32 now = 10;
    // The start-up check is stamped at 10, so the jump to 3000000000 below makes the next one due.
    main.setMillisecondCounter ([&] { return now; });
    ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("maintenance").size() == 1
                                                      && ! main.isMaintenanceCheckPending(); }));
    ASSERT_TRUE (waitForStoredLogIn (main));

    // Both replies are held until both requests are under way, then let go
    // together, so that both workers end together.
    standin.setMaintenanceStatus (500);
    standin.holdNext ("maintenance");
    standin.holdNext ("account/logout");
    // 3000000000 − 10 is far past five minutes, so the Help click starts a second check.
    now = 3000000000u;

    click (*main.getNavigationButton ("Help"));
    main.getHeader().getLogoutButton().triggerClick();
    // The count of 2 waits for the second maintenance request, not the start-up one.
    ASSERT_TRUE (standin.waitForCall ("maintenance", 2));
    ASSERT_TRUE (standin.waitForCall ("account/logout"));
    // release returns how many held requests it let go: one maintenance and one log-out.
    EXPECT_EQ (standin.release(), 2);

    // The result is kept and asserted only after the expectations below, so a failure still
    // reports which of the two effects is missing.
    const auto bothHandled = pumpUntil ([&] { return main.getLoginView().isVisible()
                                                 && main.getMaintenanceBanner().getText().isNotEmpty(); });
    EXPECT_EQ (standin.journalFor ("account/logout").size(), 1u);
    EXPECT_EQ (standin.journalFor ("maintenance").size(), 2u);
    EXPECT_TRUE (main.getLoginView().isVisible());
    EXPECT_EQ (main.getMaintenanceBanner().getText(), "Maintenance Mode is Active");
    ASSERT_TRUE (bothHandled);

    // A SessionConfig built after the log-out reads the stored session back: id and token empty
    // and no longer kept.
    SessionConfig config;
    EXPECT_EQ (config.getSessionId(), "");
    EXPECT_EQ (config.getSessionToken(), "");
    EXPECT_FALSE (config.getShouldPersist());
    // The one message expected is the maintenance one, from the second check.
    ASSERT_TRUE (dialogs->waitForMessages (1));
}

TEST_F (MainComponentFixture, LoginSucceededAsksFirstTimeAndReloadsPublishedCredits)
{
    MainComponent main (nullptr);
    ASSERT_TRUE (waitForFirstPage (main));

    // A search left by the previous user of the window.
    auto& published = main.getEntriesPage();
    // The search box and button are found by component ID on the list page.
    auto* search = dynamic_cast<juce::TextEditor*> (published.findChildWithID ("Search Text"));
    ASSERT_NE (search, nullptr);
    // Searching for "Drive" sends a recordings request whose target ends in /search/Drive.
    search->setText ("Drive");
    dynamic_cast<juce::Button*> (published.findChildWithID ("Search"))->triggerClick();
    // Waiting until the page is not busy keeps the next request from overlapping this one.
    ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("GET recordings").size() == 1 && ! published.isBusy(); }));
    ASSERT_TRUE (juce::String (standin.journalFor ("GET recordings")[0].target).endsWith ("/search/Drive"));

    // The log-in view starts the session before it tells the frame.
    standin.addAccount ("demo@vellum.test", "secret", "Dee", "Mo");
    const auto session = standin.openSession ("demo@vellum.test");
    // UserSession is a single shared instance; the requests sent after log-in read their
    // credentials from it.
    UserSession::getInstance().start (session.userId, session.token);
    // Called directly, as the log-in view does once the session has started.
    main.loginSucceeded();
    EXPECT_FALSE (main.getLoginView().isVisible());

    // Sent on a worker of its own, never on the message thread, in the session.
    ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("users").size() == 1; }));
    // The first-time request carries the session's id and token in these two headers.
    const auto firstTime = standin.journalFor ("users");
    EXPECT_EQ (firstTime[0].target, "/api/users/first-time");
    EXPECT_EQ (firstTime[0].header ("Publisher-User-Id"), session.userId);
    EXPECT_EQ (firstTime[0].header ("Publisher-User-Token"), session.token);

    // The previous user's search text is cleared and the box can be typed in again.
    EXPECT_EQ (search->getText(), "");
    EXPECT_FALSE (search->isReadOnly());
    // A second recordings request is the reload after log-in; its target has no /search/ part, so
    // the old search is not reused.
    ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("GET recordings").size() == 2; }));
    EXPECT_FALSE (juce::String (standin.journalFor ("GET recordings")[1].target).contains ("/search/"));
    EXPECT_EQ (main.getPageViewport().getViewedComponent(), &main.getEntriesPage());
}

TEST_F (MainComponentFixture, AFailedLogOutStillLogsOutHereAndSaysTheServiceWasNotTold)
{
    const auto session = storeSession();

    MainComponent main (nullptr);
    ASSERT_TRUE (waitForStoredLogIn (main));

    // Only the next log-out call fails, with a 500 and a body whose response_message ends up in
    // the dialog.
    standin.failNext ("account/logout", 1, 500, R"({"response_code":500,"response_message":"Server Error"})");
    main.getHeader().getLogoutButton().triggerClick();
    // The request was sent once; the progress window and posted messages are then let go before
    // checking.
    ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("account/logout").size() == 1; }));
    ASSERT_TRUE (waitUntilNoProgressWindow());
    ASSERT_TRUE (pumpPostedMessages());

    // Even though the service failed, the login view is shown again and the stored token is
    // emptied.
    EXPECT_TRUE (main.getLoginView().isVisible());
    SessionConfig config;
    EXPECT_TRUE (config.getSessionToken().isEmpty());
    ASSERT_FALSE (dialogs->messages().empty());
    // The dialog text ends in the response_message taken from the failing reply.
    EXPECT_EQ (dialogs->messages().back().text,
               "You are logged out on this computer, but the service could not be told: Server Error");
}

TEST_F (MainComponentFixture, ALogOutClickedAgainBeforeTheAnswerIsReadSendsNothingMore)
{
    // The session is stored so that the window logs in on its own and the log-out button has work
    // to do.
    storeSession();

    MainComponent main (nullptr);
    ASSERT_TRUE (waitForStoredLogIn (main));

    // The click as the pointer delivers it, at once.
    auto& logOut = main.getHeader().getLogoutButton();
    // Holding the reply keeps the log-out in flight until the test releases it.
    standin.holdNext ("account/logout");
    logOut.onClick();
    ASSERT_TRUE (standin.waitForCall ("account/logout"));
    // Exactly one held request is let go.
    EXPECT_EQ (standin.release ("account/logout"), 1);

    // The answer came and the worker has ended; the loop has not yet handed
    // the answer over when the next click comes.
    ASSERT_TRUE (waitWithoutMessages ([] { return ! hasThreadNamed ("Account Action"); }));
    // A second click at this point must send nothing, since the first log-out's answer has come
    // but not yet been handled.
    logOut.onClick();

    ASSERT_TRUE (pumpUntil ([&] { return main.getLoginView().isVisible(); }));
    ASSERT_TRUE (waitUntilNoProgressWindow());
    ASSERT_TRUE (pumpPostedMessages());
    // One log-out request in all, no dialog, and the shared session's token is empty.
    EXPECT_EQ (standin.journalFor ("account/logout").size(), 1u);
    EXPECT_TRUE (dialogs->messages().empty());
    EXPECT_TRUE (UserSession::getInstance().getCredentials().token.isEmpty());
}

TEST_F (MainComponentFixture, ALogOutThatCannotEmptyTheSessionFileSaysWhy)
{
    const auto session = storeSession();

    MainComponent main (nullptr);
    ASSERT_TRUE (waitForStoredLogIn (main));

    {
        // Making the session file's folder read-only means emptying the session file fails during
        // the log-out.
        ScopedReadOnlyFolder protect (sessionConfigFile().getParentDirectory());
        main.getHeader().getLogoutButton().triggerClick();
        // The window still logs out on screen; the folder becomes writable again when this scope
        // ends.
        ASSERT_TRUE (pumpUntil ([&] { return main.getLoginView().isVisible(); }));
    }

    // The list the log-in loads may report on its own (its time is short on
    // a busy machine): the log-out's message is looked for among them.
    const ScriptedDialogs::Message expected { juce::MessageBoxIconType::WarningIcon, "An error occurred",
                                              "Could not write session file\n\nReason: Permission denied." };
    // On failure the stream prints every message seen, to show which ones arrived instead.
    EXPECT_TRUE (pumpUntil ([&] { return countOf (dialogs->messages(), expected) == 1; })) << ::testing::PrintToString (dialogs->messages());
}

//==============================================================================
TEST_F (MainComponentFixture, LaptopScreensShowEveryControlWholeAndApart)
{
    using LayoutChecks::isShownIn;

    // The user's name draws its own shortened text.
    auto shownText = [] (juce::Label& label)
    {
        // For the user name label the text it really draws, which may be shortened, is what is
        // checked; any other label's own text is used.
        if (auto* name = dynamic_cast<Header::NameLabel*> (&label))
            return name->getShownText();

        return label.getText();
    };

    // No two controls or texts over each other, and every text and chosen
    // value whole.
    auto expectApartAndWhole = [&] (juce::Component& root)
    {
        // Both checks walk the given component and its children.
        LayoutChecks::expectNoOverlaps (root);
        LayoutChecks::expectWholeTexts (root, shownText);
    };

    // The window as a whole: the header (with the page's heading, the file's
    // name and a long user name) and the navigation column with the banner.
    auto expectFrameApart = [&] (MainComponent& main)
    {
        SCOPED_TRACE ("frame of " + main.getHeader().getPageHeading());
        LayoutChecks::expectNoOverlaps (main.getHeader());
        LayoutChecks::expectWholeTexts (main.getHeader(), shownText);

        auto& banner = main.getMaintenanceBanner();
        // Each navigation button is checked against the banner so that none is hidden under it.
        for (auto* button : findAllComponents<DarkNavigationButton> (main))
            EXPECT_FALSE (button->getBounds().intersects (banner.getBounds())) << button->getButtonText();
        // The banner's text must fit in the banner's own bounds.
        LayoutChecks::expectTextFits (banner, banner.getText());
    };

    // Nothing on the page scrolls sideways, and every control lies across
    // its whole width inside the component that holds it, so that the user
    // sees every one whole.
    auto expectNothingCutAtTheSides = [] (juce::Component& root)
    {
        // Only viewports that are really shown on the page are checked for sideways scrolling.
        for (auto* viewport : findAllComponents<juce::Viewport> (root))
        {
            if (isShownIn (root, viewport))
            {
                EXPECT_FALSE (viewport->canScrollHorizontally()) << viewport->getViewedComponent()->getComponentID();
            }
        }

        // (The drawings inside an icon keep coordinates of their own.)
        for (auto* control : findAllComponents<juce::Component> (root))
        {
            // Hidden or empty controls are skipped, and so are Drawables, whose coordinates are
            // their own.
            if (isShownIn (root, control) && control->getWidth() > 0 && control->getHeight() > 0
                && dynamic_cast<juce::Drawable*> (control) == nullptr)
            {
                // The control's left edge is at 0 or more and its right edge at most its parent's
                // width; the stream prints its ID, bounds and parent on failure.
                EXPECT_TRUE (control->getX() >= 0 && control->getRight() <= control->getParentWidth())
                    << control->getComponentID() << " at " << control->getBounds().toString() << " in "
                    << control->getParentComponent()->getComponentID() << " " << control->getParentWidth() << " wide";
            }
        }
    };

    // One RIN file, written from the typical recording, is loaded into the editor below.
    const auto song = home.folder().getChildFile ("Song.rin");
    ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));

    // Two common laptop screens; each gives its own window size from initialSizeFor.
    for (const auto screen : { juce::Rectangle<int> (1366, 768), juce::Rectangle<int> (1280, 720) })
    {
        SCOPED_TRACE (screen.toString());
        MainComponent main (nullptr);
        const auto size = MainComponent::initialSizeFor (screen);
        // The window is sized as on start-up for that screen, so every check below holds for that
        // size.
        main.setSize (size.x, size.y);
        // The login view is hidden so the pages under it can be read and clicked.
        main.getLoginView().setVisible (false);
        ASSERT_TRUE (waitForFirstPage (main));
        const auto h = main.getHeight();

        // All eight navigation buttons whole, 60 apart, with the logo above
        // them and the footer logo's strip of 50 below them.
        const juce::StringArray order { "Published Credits", "Prepare Credits", "Upload Credits", "Recompilations",
                                        "Export PDF", "Settings", "Search", "Help" };
        // The first button's top stays at least 70 from the window's top, which leaves room for
        // the logo.
        const auto top = main.getNavigationButton (order[0])->getY();
        EXPECT_GE (top, 70);

        for (int i = 0; i < order.size(); ++i)
        {
            SCOPED_TRACE (order[i]);
            // Each button is at top + 60 × i and 180 wide, the column's narrowest width from the
            // sizing rule.
            EXPECT_EQ (main.getNavigationButton (order[i])->getBounds(), juce::Rectangle<int> (0, top + 60 * i, 180, 50));
        }

        // The Help button ends at least 50 above the window's foot, leaving the footer logo's
        // strip clear.
        EXPECT_LE (main.getNavigationButton ("Help")->getBottom(), h - 50);

        EXPECT_FALSE (main.getPageViewport().canScrollHorizontally());

        // The footer logo stands in its strip: strokes on the dark column,
        // left of the column's shadow.
        const auto image = main.createComponentSnapshot ({ 0, h - 50, 150, 50 });
        // Counts the pixels in a 150 by 50 strip whose colour differs from the one tested against;
        // more than 100 of them means the logo was drawn there.
        auto logoPixels = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 150; ++x)
                logoPixels += image.getPixelAt (x, y) != juce::Colour (0xff3a3a3a) ? 1 : 0;
        EXPECT_GT (logoPixels, 100);

        // The recording details: the batch buttons' captions whole and clear
        // of the fields.
        main.getNavigationButton ("Prepare Credits")->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return main.isEditorPageShown(); }));
        auto& page = main.getEditorPage();
        // The RIN must load on the editor page before its fields can be checked.
        ASSERT_TRUE (page.loadRinFile (song));
        ASSERT_TRUE (pumpPostedMessages());

        // These two buttons are checked against every visible sibling under the same parent;
        // hidden ones are skipped.
        for (const auto* id : { "WRITE RELEASE DETAILS TO ALL LOADED RINS", "WRITE FORMAT DETAILS TO ALL LOADED RINS" })
        {
            SCOPED_TRACE (id);
            auto& button = requireComponent<juce::Button> (page, id);
            for (auto* sibling : button.getParentComponent()->getChildren())
            {
                if (sibling == &button || ! sibling->isVisible())
                    continue;

                EXPECT_FALSE (sibling->getBounds().intersects (button.getBounds())) << sibling->getComponentID();
            }
        }

        expectApartAndWhole (page);
        expectNothingCutAtTheSides (page);

        // The participants, with a new one whose date boxes show their
        // hints, and the equipment.
        click (requireComponent<juce::Button> (page, "Participants"));
        // Adding a participant gives a new form, whose date boxes are checked next.
        requireComponent<SvgWithLabel> (page, "Add Participant").onClick();
        ASSERT_TRUE (pumpPostedMessages());
        ASSERT_NE (findComponent<juce::ComboBox> (page, "Birth Year"), nullptr);
        // The newest form's "Birth Year" box is the last one found and must be shown.
        EXPECT_TRUE (isShownIn (page, findAllComponents<juce::ComboBox> (page, "Birth Year").getLast()));
        // Every category, with its longest role or instrument name, is read
        // whole in its boxes.
        auto& role = *findAllComponents<RoleBoxes> (page).getLast();
        // For each category the longest name is found, by length; with equal lengths the first
        // found is kept.
        for (const auto& category : roleCategoryNames())
        {
            juce::String longest;
            for (const auto& name : userFacingListForCategory (category))
                if (name.length() > longest.length())
                    longest = name;

            SCOPED_TRACE (category + ": " + longest);
            // Setting the role with the longest name must keep that name and show it whole.
            role.setRole ({ category, longest });
            ASSERT_TRUE (pumpPostedMessages());
            EXPECT_EQ (role.getRole().role, longest);
            LayoutChecks::expectWholeTexts (role);
        }

        // An ordinary role is set back before the page as a whole is checked again.
        role.setRole ({ "Engineer", "Mixing Engineer" });
        ASSERT_TRUE (pumpPostedMessages());
        expectApartAndWhole (page);
        expectNothingCutAtTheSides (page);

        click (requireComponent<juce::Button> (page, "Equipment"));
        EXPECT_TRUE (isShownIn (page, findComponent (page, "Equipment Name")));
        expectApartAndWhole (page);
        expectNothingCutAtTheSides (page);

        click (requireComponent<juce::Button> (page, "Recording Details"));

        // The album box is seen whole without scrolling.
        requireComponent<juce::Button> (page, "Create Album from RIN...").triggerClick();
        // Clicking the button opens the album box; its visibility is awaited because it may not
        // appear at once.
        ASSERT_TRUE (pumpUntil ([&] { return findComponent (page, "Create Album") != nullptr
                                                          && findComponent (page, "Create Album")->isVisible(); }));
        auto& album = requireComponent<BrdlPopoverComponent> (page, "Create Album");
        // The album box must lie in the view of its nearest viewport without scrolling.
        auto* viewport = findEnclosingViewport (album);
        ASSERT_NE (viewport, nullptr);
        // Its popover bounds must lie in the viewport's view area.
        EXPECT_TRUE (viewport->getViewArea().contains (album.getPopoverBounds())) << album.getPopoverBounds().toString();

        // Every child of the box lies inside the box's own popover bounds.
        for (auto* child : album.getChildren())
            EXPECT_TRUE (album.getPopoverBounds().contains (child->getBounds())) << child->getComponentID();

        expectApartAndWhole (album);
        // A second click on the same button closes the box again before the other pages are
        // visited.
        requireComponent<juce::Button> (page, "Create Album from RIN...").triggerClick();
        ASSERT_TRUE (pumpPostedMessages());

        // Every other page's captions are whole too.
        for (const auto* text : { "Published Credits", "Upload Credits", "Recompilations", "Export PDF", "Settings" })
        {
            SCOPED_TRACE (text);
            // The header's heading is awaited, as the page change is posted by triggerClick.
            main.getNavigationButton (text)->triggerClick();
            ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getPageHeading() == text; }));
            expectApartAndWhole (*main.getPageViewport().getViewedComponent());
            expectNothingCutAtTheSides (*main.getPageViewport().getViewedComponent());
            expectFrameApart (main);
        }

        // The upload page with three files, then its verification box with
        // its error shown.
        main.getNavigationButton ("Upload Credits")->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getPageHeading() == "Upload Credits"; }));
        auto& upload = *main.getPageViewport().getViewedComponent();
        juce::Array<juce::File> rins;
        for (const auto* name : { "Night Drive.rin", "Harbour Lights.rin", "Last Ferry.rin" })
        {
            rins.add (home.folder().getChildFile (name));
            ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (rins.getLast()));
        }
        // The scripted chooser answers the next file dialog with these three files.
        dialogs->answerOpenChooser (rins);
        requireComponent<juce::Button> (upload, "SELECT RINS").triggerClick();
        // The last file's full path is a component ID, so finding it means all three files are
        // shown.
        ASSERT_TRUE (pumpUntil ([&] { return findComponent (upload, rins[2].getFullPathName()) != nullptr; }));
        ASSERT_TRUE (pumpPostedMessages());
        expectApartAndWhole (upload);
        expectNothingCutAtTheSides (upload);

        auto& verification = requireComponent (upload, "Verification");
        // The verification box is shown by hand, then its OK button sets off its error.
        verification.setVisible (true);
        requireComponent<juce::Button> (verification, "OK").triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return requireComponent (verification, "Verification Error").isVisible(); }));
        expectApartAndWhole (verification);
        // The box is hidden again before the next page.
        verification.setVisible (false);

        // The export list with more files than the page shows at once: no
        // sideways scroll bar.
        main.getNavigationButton ("Export PDF")->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getPageHeading() == "Export PDF"; }));
        auto& reports = *main.getPageViewport().getViewedComponent();
        juce::Array<juce::File> many;
        for (int i = 0; i < 12; ++i)
        {
            // Twelve files, more than the page shows at once, make the page taller than the
            // viewport.
            many.add (home.folder().getChildFile ("Track " + juce::String (i + 1) + ".rin"));
            ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (many.getLast()));
        }
        dialogs->answerOpenChooser (many);
        requireComponent<juce::Button> (reports, "SELECT RINS").triggerClick();
        // First the page must grow taller than the viewport; only then is sideways scrolling
        // checked.
        ASSERT_TRUE (pumpUntil ([&] { return reports.getHeight() > main.getPageViewport().getHeight(); }));
        // Awaited, as the scroll bar's state follows the new height.
        ASSERT_TRUE (pumpUntil ([&] { return ! main.getPageViewport().canScrollHorizontally(); }));
        expectApartAndWhole (reports);
        expectNothingCutAtTheSides (reports);

        // A long user name, a file's name and the maintenance banner, on
        // every page.
        main.getHeader().setUserName ("Maximiliana Theodora Featherstonehaugh-Wolfeschlegelsteinhausen Montgomery-Fitzwilliam");
        main.getMaintenanceBanner().setText ("Maintenance Mode is Active", juce::dontSendNotification);
        // Called by hand so the header and column lay out again with the long name and the banner.
        main.resized();

        for (const auto* text : { "Published Credits", "Prepare Credits", "Upload Credits", "Recompilations",
                                  "Export PDF", "Settings", "Help" })
        {
            SCOPED_TRACE (text);
            main.getNavigationButton (text)->triggerClick();
            ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getPageHeading() == text; }));
            // The file name is set again on each page, after the page change.
            main.getHeader().setFileName ("A rather long working title for the mix");
            expectFrameApart (main);
            // The label is taken as a NameLabel by static_cast, so it must be one.
            const auto shown = static_cast<Header::NameLabel&> (requireComponent<juce::Label> (main.getHeader(), "User Name")).getShownText();
            // The shown name is either the whole name or a shortened one ending in the mark given
            // here in UTF-8.
            EXPECT_TRUE (shown == main.getHeader().getUserName() || shown.endsWith (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")))) << shown;
        }

        // The boxes over the window: the rename box, the log-in card and the
        // update notice.
        expectApartAndWhole (main.getRenameBox());
        // The login view is made visible only for its check, then hidden again.
        main.getLoginView().setVisible (true);
        expectApartAndWhole (main.getLoginView());
        main.getLoginView().setVisible (false);
        expectApartAndWhole (main.getUpdateNotice());
    }
}

//==============================================================================
TEST_F (MainComponentFixture, CancelledLogOutIsSaidAndKeepsTheUserLoggedIn)
{
    // The stored session lets the window log in on its own before the log-out.
    const auto session = storeSession();

    MainComponent main (nullptr);

    // A list window that had not shown yet would take the click meant for
    // the log-out's.
    ASSERT_TRUE (waitForStoredLogIn (main));

    // The log-out reply is held so the progress window is still open when it is cancelled.
    standin.holdNext ("account/logout");
    main.getHeader().getLogoutButton().triggerClick();
    ASSERT_TRUE (standin.waitForCall ("account/logout"));
    // Cancelling the progress window ends the log-out on this side.
    ASSERT_TRUE (cancelProgressWindow());

    // The list may have reported on its own (its time is short on a busy
    // machine): the cancellation is looked for among the messages.
    const ScriptedDialogs::Message cancelled { juce::MessageBoxIconType::NoIcon, "Cancelled",
                                               "The log-out was cancelled: you are still logged in." };
    EXPECT_TRUE (pumpUntil ([&] { return countOf (dialogs->messages(), cancelled) == 1; })) << ::testing::PrintToString (dialogs->messages());
    // The login view stays hidden: the user is still logged in.
    EXPECT_FALSE (main.getLoginView().isVisible());
    // The stored token is unchanged after the cancel.
    EXPECT_EQ (juce::String (SessionConfig().getSessionToken()), juce::String (session.token));
    EXPECT_EQ (standin.release ("account/logout"), 1);
}

//==============================================================================
namespace
{
    /** True when the whole component lies in the view of every viewport
        that holds it: the user sees it without scrolling. */
    bool isSeenWhole (juce::Component& component)
    {
        // A component that is not showing can't be seen at all, so it counts as not seen whole.
        if (! component.isShowing())
            return false;

        // Each enclosing viewport is checked in turn, going outward; one whose viewed component
        // does not hold the component is skipped.
        for (auto* viewport = findEnclosingViewport (component); viewport != nullptr; viewport = findEnclosingViewport (*viewport))
            if (auto* viewed = viewport->getViewedComponent(); viewed != nullptr && viewed->isParentOf (&component))
                if (! viewport->getViewArea().contains (viewed->getLocalArea (&component, component.getLocalBounds())))
                    return false;

        // No viewport cut off any part of the component.
        return true;
    }
}

TEST_F (MainComponentFixture, ABoxOfAControlOpensInViewWhereverThePageWasScrolled)
{
    // Three RIN files, each with its own release title, give the upload page three releases.
    juce::Array<juce::File> songs;

    for (const auto* name : { "Night Drive.rin", "Harbour Lights.rin", "Last Ferry.rin" })
    {
        auto record = RinFixtures::typicalRecording();
        // Each release title differs, so the three releases are told apart by their files.
        record.details.releaseTitle = juce::String ("Roads of ") + name;
        songs.add (home.folder().getChildFile (name));
        ASSERT_TRUE (RinWriter (record).writeToFile (songs.getLast()));
    }

    // Signed in, as the user is: the first page loads the user's list.
    storeSession();
    // initialSizeFor is given a 1280 by 720 screen, so the page is short enough to scroll.
    MainComponent main (nullptr);
    const auto size = MainComponent::initialSizeFor ({ 1280, 720 });
    main.setSize (size.x, size.y);
    // On the desktop and visible, isShowing is true, which isSeenWhole needs.
    main.addToDesktop (0);
    main.setVisible (true);
    ASSERT_TRUE (waitForStoredLogIn (main));
    auto& viewport = main.getPageViewport();

    // The name box of "Add Profile" on the first participant, with the page
    // scrolled to its foot.
    main.getNavigationButton ("Prepare Credits")->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return main.isEditorPageShown(); }));
    auto& editorPage = main.getEditorPage();
    ASSERT_TRUE (editorPage.loadRinFile (songs[0]));
    click (requireComponent<juce::Button> (editorPage, "Participants"));
    ASSERT_TRUE (pumpPostedMessages());

    // The participants' own list scrolls: down to its last form.
    auto& addProfile = *findAllComponents<juce::Button> (editorPage, "Add Profile").getFirst();
    // The participants' own viewport, the one that holds the "Add Profile" button.
    auto* participants = findEnclosingViewport (addProfile);
    ASSERT_NE (participants, nullptr);
    // The test needs a list taller than its viewport, or scrolling would not move it.
    ASSERT_GT (participants->getViewedComponent()->getHeight(), participants->getHeight());
    // Scrolling to the viewed component's height moves the view as far down as it goes.
    participants->setViewPosition (0, participants->getViewedComponent()->getHeight());
    // The button must be out of view before the click, or opening in view would prove nothing.
    ASSERT_FALSE (isSeenWhole (addProfile));
    // The click opens the name box for the first participant.
    click (addProfile);

    auto& name = *findAllComponents<juce::TextEditor> (editorPage, "Enter Profile Name").getFirst();
    ASSERT_TRUE (pumpUntil ([&] { return name.isShowing(); }));
    // The name box and the button that opened it must both be seen without scrolling.
    EXPECT_TRUE (isSeenWhole (*name.getParentComponent())) << name.getParentComponent()->getScreenBounds().toString();
    EXPECT_TRUE (isSeenWhole (addProfile));
    EXPECT_TRUE (name.hasKeyboardFocus (false));
    // The stream after the check runs only when it fails, so the first message is read only when
    // there is one.
    EXPECT_TRUE (dialogs->messages().empty()) << dialogs->messages()[0].title << ": " << dialogs->messages()[0].text;

    // The description box of the first release, with the upload page
    // scrolled to its foot.
    main.getNavigationButton ("Upload Credits")->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getPageHeading() == "Upload Credits"; }));
    auto& upload = *viewport.getViewedComponent();
    dialogs->answerOpenChooser (songs);
    requireComponent<juce::Button> (upload, "SELECT RINS").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return findComponent (upload, "Release 3") != nullptr; }));
    ASSERT_TRUE (pumpPostedMessages());

    // Scrolling to the page's height shows its foot, leaving "Release 1" out of view.
    viewport.setViewPosition (0, upload.getHeight());
    auto& describe = requireComponent<juce::Button> (requireComponent (upload, "Release 1"), "Add Description");
    // The button must be out of view before the click, as for "Add Profile".
    ASSERT_FALSE (isSeenWhole (describe));
    click (describe);

    auto& text = requireComponent<juce::TextEditor> (upload, "Description Text");
    ASSERT_TRUE (pumpUntil ([&] { return text.isShowing(); }));
    EXPECT_TRUE (isSeenWhole (describe));
    // The description box is at least 150 high, and it and its "Save" button are seen whole.
    EXPECT_GE (text.getHeight(), 150);
    EXPECT_TRUE (isSeenWhole (text));
    EXPECT_TRUE (isSeenWhole (requireComponent (requireComponent (upload, "Description"), "Save")));
    EXPECT_TRUE (text.hasKeyboardFocus (false));

    // Taking the window off the desktop, to match addToDesktop above.
    main.removeFromDesktop();
}
