#include "KeysOnlyUser.h"
#include "app/Application.h"
#include "app/JuceDialogs.h"
#include "app/MainWindow.h"
#include "look/MessageBoxWindow.h"
#include "support/ClientStandin.h"
#include "support/RealKeys.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"
#include "support/WhileModal.h"
#include "documents/RinWriter.h"
#include "editor/EditorContainer.h"
#include "support/RinFixtures.h"

#include <gtest/gtest.h>

using namespace KeysOnlyUser;

TEST (KeysOnly, TheUserLogsInFromTheKeyboardAtStart)
{
    auto& standin = ClientStandin::fresh();
    standin.addAccount ("keys@vellum.test", "key-pass", "Kay", "Board");
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;

    Application application;
    application.start ({ "--enable-tests" });
    auto& main = *application.getMainWindow()->getMainComponent();
    auto& login = main.getLoginView();

    // Typing starts in the e-mail field, without a click.
    ASSERT_TRUE (RealKeys::waitForFocus ([&] (juce::Component* focused)
    {
        return focused != nullptr && focused->getComponentID() == "EMAIL" && login.isParentOf (focused);
    }));

    ASSERT_TRUE (RealKeys::type ("keys@vellum.test"));
    ASSERT_TRUE (RealKeys::press ("Tab"));
    ASSERT_TRUE (RealKeys::waitForFocus ([&] (juce::Component* focused) { return focused != nullptr && focused->getComponentID() == "PASSWORD"; }));
    ASSERT_TRUE (RealKeys::type ("key-pass"));
    ASSERT_TRUE (RealKeys::press ("Return"));

    ASSERT_TRUE (pumpUntil ([&] { return ! login.isVisible(); }));
    EXPECT_EQ (main.getHeader().getUserName(), "Kay Board");
    ASSERT_EQ (standin.journalFor ("account/login").size(), 1u);
    ASSERT_NE (standin.journalFor ("account/login")[0].part ("email"), nullptr);
    EXPECT_EQ (standin.journalFor ("account/login")[0].part ("email")->data, "keys@vellum.test");

    // The keys are on the first control of the page shown after the log-in.
    EXPECT_TRUE (pumpUntil ([&] { return focusIsIn (main.getEntriesPage()); }));
    EXPECT_TRUE (dialogs->messages().empty());

    application.shutdown();
}

TEST (KeysOnly, TheUserMovesThroughThePagesAndAnswersABoxWithKeys)
{
    // The boxes are the program's own windows.
    KeptSession user;
    ProgramDialogs dialogs;
    Application application;
    ASSERT_TRUE (user.start (application)) << focusedName();
    auto& window = *application.getMainWindow();
    auto& main = *window.getMainComponent();

    // Down the navigation column to "Export PDF", which Return opens.
    auto& export_ = *main.getNavigationButton ("Export PDF");
    ASSERT_TRUE (tabTo (window, export_));
    ASSERT_TRUE (RealKeys::press ("Return"));
    ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getPageHeading() == "Export PDF"; }));
    auto& page = *main.getPageViewport().getViewedComponent();
    ASSERT_TRUE (pumpUntil ([&] { return focusIsIn (page); }));

    // Through the page to its export button; with no file chosen, it says so.
    auto& exportAll = requireComponent<juce::Button> (page, "EXPORT ALL REPORTS");
    ASSERT_TRUE (tabTo (window, exportAll));
    ASSERT_TRUE (RealKeys::press ("Return"));

    juce::Component::SafePointer<juce::Component> box;
    ASSERT_TRUE (pumpUntil ([&] { box = dynamic_cast<MessageBoxWindow*> (juce::Component::getCurrentlyModalComponent());
                                  return box != nullptr && box->hasKeyboardFocus (true); }));
    EXPECT_EQ (box->getName(), "No RIN File Selected");

    // Escape answers it, and the keys are back on the button.
    ASSERT_TRUE (RealKeys::press ("Escape"));
    ASSERT_TRUE (pumpUntil ([&] { return box == nullptr; }));
    EXPECT_TRUE (RealKeys::waitForFocusOn (exportAll));
    EXPECT_EQ (main.getHeader().getPageHeading(), "Export PDF");

    application.shutdown();
}

TEST (KeysOnly, TheUpdateNoticeTakesTheKeysAndEscapeHandsThemBackToTheLogIn)
{
    auto& standin = ClientStandin::fresh();
    standin.setVersionReply (200, R"({"response":426,"response_text":"Version 2.1 is out.","link":"https://downloads.example/vellum"})");
    standin.holdNext ("version");
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;

    MainComponent main (nullptr);
    main.setSize (1280, 720);
    main.addToDesktop (0);
    main.setVisible (true);
    auto& notice = main.getUpdateNotice();

    // The log-in card has the keys when the notice comes over it (here, in
    // a window of its own, the card is given them as the main window gives
    // them at its start).
    auto onEmail = [&] (juce::Component* focused)
    {
        return focused != nullptr && focused->getComponentID() == "EMAIL" && main.getLoginView().isParentOf (focused);
    };
    main.toFront (true);
    main.getLoginView().focusFirstField();
    ASSERT_TRUE (RealKeys::waitForFocus (onEmail));
    ASSERT_TRUE (standin.waitForCall ("version"));
    standin.release ("version");
    ASSERT_TRUE (pumpUntil ([&] { return notice.isVisible(); }));

    // The notice covers the window and holds the keys: Tab goes round its
    // two buttons, Return presses the focused one.
    auto& getNewVersion = requireComponent<juce::Button> (notice, "Get New Version");
    auto& close = requireComponent<juce::Button> (notice, "Close");
    ASSERT_TRUE (RealKeys::waitForFocusOn (getNewVersion));
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (getNewVersion.hasKeyboardFocus (false)) << "the card took the keys back from the notice over it";
    ASSERT_TRUE (RealKeys::press ("Tab"));
    ASSERT_TRUE (RealKeys::waitForFocusOn (close));
    ASSERT_TRUE (RealKeys::press ("Tab"));
    ASSERT_TRUE (RealKeys::waitForFocusOn (getNewVersion));
    ASSERT_TRUE (RealKeys::press ("shift+Tab"));
    ASSERT_TRUE (RealKeys::waitForFocusOn (close));
    ASSERT_TRUE (RealKeys::press ("shift+Tab"));
    ASSERT_TRUE (RealKeys::waitForFocusOn (getNewVersion));

    ASSERT_TRUE (RealKeys::press ("Return"));
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->openedLinks().size() == 1; }));
    EXPECT_EQ (dialogs->openedLinks()[0], "https://downloads.example/vellum");
    EXPECT_TRUE (notice.isVisible());

    // Escape closes it, and the keys go to the log-in card it covered.
    ASSERT_TRUE (RealKeys::press ("Escape"));
    ASSERT_TRUE (pumpUntil ([&] { return ! notice.isVisible(); }));
    EXPECT_TRUE (RealKeys::waitForFocus (onEmail));

    main.removeFromDesktop();
}

namespace
{
    /** The focused control's surroundings as its parent draws them: the
        control and the ring beside it, whatever scrolls the page. */
    juce::Image markArea (juce::Component& control)
    {
        auto* parent = control.getParentComponent();
        return parent->createComponentSnapshot (control.getBounds().expanded (4).getIntersection (parent->getLocalBounds()),
                                                true, 1.0f);
    }

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return a.getWidth() * a.getHeight();

        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++count;

        return count;
    }
}

TEST (KeysOnly, EveryTabStopOfEveryPageShowsAMarkAndAPageChangeGivesItsFirstControlTheKeys)
{
    KeptSession user;
    auto& standin = user.standin;
    ScriptedDialogs::Installation dialogs;
    Application application;
    ASSERT_TRUE (user.start (application)) << focusedName();
    auto& window = *application.getMainWindow();
    auto& main = *window.getMainComponent();

    for (auto* pageName : { "Published Credits", "Prepare Credits", "Upload Credits", "Recompilations", "Export PDF",
                            "Settings" })
    {
        SCOPED_TRACE (pageName);
        main.getNavigationButton (pageName)->triggerClick();
        // "Published Credits" loads its list again, under a progress window.
        const auto loads = standin.journalFor ("GET recordings").size() + (juce::String (pageName) == "Published Credits" ? 1 : 0);
        ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getPageHeading() == juce::String (pageName)
                                             && standin.journalFor ("GET recordings").size() == loads
                                             && ! main.getEntriesPage().isBusy() && noModalWindow(); }));
        ASSERT_TRUE (pumpPostedMessages());
        auto& page = *main.getPageViewport().getViewedComponent();

        // The page's first control takes the keys.
        ASSERT_TRUE (pumpUntil ([&] { return focusIsIn (page); })) << focusedName();
        auto* first = juce::Component::getCurrentlyFocusedComponent();

        // Once round the window: every stop is a control the user sees,
        // marked so that the mark shows.
        juce::StringArray unmarked;
        auto* stop = first;
        int stops = 0;

        for (; stops < 300; ++stops)
        {
            ASSERT_TRUE (pumpPostedMessages());
            const auto marked = markArea (*stop);
            const auto name = stop->getComponentID().isNotEmpty() ? stop->getComponentID() : juce::String (typeid (*stop).name());

            ASSERT_TRUE (RealKeys::press ("Tab"));
            ASSERT_TRUE (pumpUntil ([&] { return juce::Component::getCurrentlyFocusedComponent() != stop; })) << name;
            ASSERT_TRUE (pumpPostedMessages());

            // The mark: the control looks different with the keys than
            // without them, around more than a sliver of its edge.
            const auto edge = stop->getWidth() + stop->getHeight();

            if (differingPixels (marked, markArea (*stop)) < edge)
                unmarked.add (name);

            stop = juce::Component::getCurrentlyFocusedComponent();
            ASSERT_NE (stop, nullptr);
            ASSERT_TRUE (window.isParentOf (stop)) << name << " -> " << focusedName();

            if (stop == first)
                break;
        }

        EXPECT_LT (stops, 300) << "Tab never came back to the first control";
        EXPECT_TRUE (unmarked.isEmpty()) << "stops without a visible mark: " << unmarked.joinIntoString (", ");
    }

    application.shutdown();
}

TEST (KeysOnly, TwoFilesAreLoadedThroughTheProgramsOwnChooserByKeys)
{
    KeptSession user;

    // The chooser opens in the home folder, where the two files are.
    juce::Array<juce::File> files;

    for (auto* title : { "First Light", "Second Wind" })
    {
        auto record = RinFixtures::typicalRecording();
        record.details.title = title;
        files.add (user.home.folder().getChildFile (juce::String (title).removeCharacters (" ") + ".rin"));
        ASSERT_TRUE (RinWriter (record).writeToFile (files.getLast()));
    }

    ProgramDialogs dialogs;
    Application application;
    ASSERT_TRUE (user.start (application)) << focusedName();
    auto& window = *application.getMainWindow();
    auto& main = *window.getMainComponent();

    ASSERT_TRUE (tabTo (window, *main.getNavigationButton ("Prepare Credits")));
    ASSERT_TRUE (RealKeys::press ("Return"));
    auto& page = main.getEditorPage();
    ASSERT_TRUE (pumpUntil ([&] { return focusIsIn (page); })) << focusedName();

    // In the chooser: Tab from the name field to the list, Down selects the
    // first file, Shift+Down adds the second, Return opens both.
    bool chose = false;
    juce::String failedStep;
    WhileModal chooser ([&] (juce::Component& modal)
    {
        auto lists = findAllComponents<juce::FileListComponent> (modal);
        const auto step = [&] (const char* name, bool done)
        {
            if (! done)
                failedStep = juce::String (name) + " (focus on " + focusedName() + ")";

            return done;
        };

        // The folder is read on a thread of its own: the keys wait until the
        // user sees the two files (what they choose stays chosen as the rest
        // of the folder comes in).
        if (step ("one list", lists.size() == 1)
            && step ("two rows shown", pumpUntil ([&] { return RealKeys::listShowsRow (*lists[0], 1); })))
        {
            auto& list = *lists[0];
            const auto selected = [&] { return list.getNumSelectedFiles(); };

            chose = step ("Tab", RealKeys::press ("Tab") && RealKeys::waitForFocus ([&] (juce::Component* focused) { return focused == &list; }))
                    && step ("Down", RealKeys::press ("Down") && pumpUntil ([&] { return selected() == 1; }))
                    && step ("Shift+Down", RealKeys::press ("shift+Down") && pumpUntil ([&] { return selected() == 2; }))
                    && step ("Return", RealKeys::press ("Return"));
        }

        // A step that failed leaves the chooser open: closed here, the test
        // fails instead of waiting on it for good.
        if (! chose)
            modal.exitModalState (0);
    });

    ASSERT_TRUE (tabTo (window, requireComponent<juce::Button> (page, "Load RIN(s)")));
    ASSERT_TRUE (RealKeys::press ("Return"));
    ASSERT_TRUE (pumpUntil ([&] { return page.getDocument().getFiles().getListedFiles().size() == 2; }))
        << chooser.getHandled().joinIntoString (", ") << "; failed at: " << failedStep;
    EXPECT_TRUE (chose);

    auto listed = page.getDocument().getFiles().getListedFiles();
    listed.sort();
    files.sort();
    EXPECT_EQ (listed, files);
    EXPECT_TRUE (pumpUntil ([&] { return noModalWindow(); }));

    application.shutdown();
}
