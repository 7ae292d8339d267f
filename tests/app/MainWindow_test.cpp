#include "app/MainWindow.h"

#include "AppTestHelpers.h"
#include "app/JuceDialogs.h"
#include "app/MainComponent.h"
#include "app/TerminationSignals.h"
#include "documents/RinFormat.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "editor/EditorPageHarness.h"
#include "editor/RecentProjectButton.h"
#include "support/ClientStandin.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/RinFixtures.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryFolder.h"
#include "support/TemporaryHome.h"
#include "support/RealKeys.h"
#include "support/WhileModal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace
{
    /** Shows the editor page and types its artist and song names, as a user
        would: a record that a save accepts. */
    void showEditorAndEdit (MainWindow& window)
    {
        auto* content = window.getMainComponent();
        click (*content->getNavigationButton ("Prepare Credits"));
        ASSERT_EQ (content->getPageViewport().getViewedComponent(), &content->getEditorPage());

        for (auto [id, text] : { std::pair<const char*, const char*> { "Artist Name", "Edited Artist" }, { "Song Name", "Edited Song" } })
        {
            auto* field = findComponent<juce::TextEditor> (content->getEditorPage(), id);
            ASSERT_NE (field, nullptr);
            field->selectAll();
            field->insertTextAtCaret (text);
        }
    }

    /** A window of its own whose quit is only counted, showing a file on
        the editor page (for tables of cases within one fixture). */
    struct WindowShowingFile
    {
        explicit WindowShowingFile (const juce::File& song)
        {
            window.onQuit = [this] { ++quits; };
            EXPECT_TRUE (waitForFirstPage (*window.getMainComponent()));
            showEditorAndEdit (window);
            EXPECT_TRUE (page.loadRinFile (song));
        }

        MainWindow window { "Vellum Publisher" };
        EditorContainer& page = window.getMainComponent()->getEditorPage();
        int quits = 0;
    };

    /** A main window whose quit is only counted. */
    struct WindowFixture : public ::testing::Test
    {
        WindowFixture()
        {
            window.onQuit = [this] { ++quits; };
            EXPECT_TRUE (waitForFirstPage (*window.getMainComponent()));
        }

        void showEditorPage()
        {
            showEditorAndEdit (window);
        }

        /** "My Song.rin" of a typical recording, open on the editor page. */
        juce::File openSongInEditor()
        {
            const auto song = folder.getFolder().getChildFile ("My Song.rin");
            EXPECT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));
            showEditorPage();
            EXPECT_TRUE (window.getMainComponent()->getEditorPage().loadRinFile (song));
            return song;
        }

        StandinClient& standin = ClientStandin::fresh();
        TemporaryHome home;
        TemporaryFolder folder;
        ScriptedDialogs::Installation dialogs;
        MainWindow window { "Vellum Publisher" };
        int quits = 0;
    };

    // Asked about the record of a window that shows no file yet.
    const juce::String question = "Save changes to the record you are editing?";

}

//==============================================================================
TEST_F (WindowFixture, TakesItsContentsSizeWithTitleBarBorderAndLimits)
{
    auto* content = window.getMainComponent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (window.getName(), "Vellum Publisher");
    EXPECT_EQ (window.getTitleBarHeight(), 33);
    EXPECT_EQ (window.getBorderThickness(), juce::BorderSize<int> (2));
    EXPECT_FALSE (window.isUsingNativeTitleBar());
    EXPECT_EQ (window.getWidth(), content->getWidth() + 4);
    EXPECT_EQ (window.getHeight(), content->getHeight() + 4 + 33);

    auto* limits = window.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), window.getWidth() / 2);
    EXPECT_EQ (limits->getMinimumHeight(), window.getHeight() / 2);
    EXPECT_EQ (limits->getMaximumWidth(), 10000);
}

TEST_F (WindowFixture, TitleBarIsBlackWithTheThemesGreyAndWhiteButtons)
{
    // The buttons of a window without focus are dimmed, and an X server with
    // no window manager may never give the window focus: look at them as an
    // active window shows them.
    for (auto* button : { window.getCloseButton(), window.getMinimiseButton(), window.getMaximiseButton() })
        if (button != nullptr)
            button->setEnabled (true);

    const auto shot = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    const auto titleMiddle = 2 + window.getTitleBarHeight() / 2;
    EXPECT_EQ (shot.getPixelAt (12, titleMiddle), juce::Colour (0xff000000));
    EXPECT_EQ (shot.getPixelAt (window.getWidth() / 2 - 200, titleMiddle), juce::Colour (0xff000000));

    juce::Button* buttons[] = { window.getCloseButton(), window.getMinimiseButton(), window.getMaximiseButton() };

    for (auto* button : buttons)
    {
        ASSERT_NE (button, nullptr);
        SCOPED_TRACE (button->getBounds().toString().toStdString());
        const auto area = button->getBounds() + window.getLocalPoint (button->getParentComponent(), juce::Point<int>());
        int white = 0, coloured = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = shot.getPixelAt (x, y);
                white += pixel.getBrightness() > 0.9f && pixel.getSaturation() < 0.1f ? 1 : 0;
                coloured += pixel.getSaturation() > 0.3f ? 1 : 0;
            }
        }

        EXPECT_GT (white, 0);
        EXPECT_EQ (coloured, 0);
    }
}

TEST_F (WindowFixture, EveryPageFillsTheViewportWhateverPageWasShownBefore)
{
    // The upload page is taller than the window and brings a scroll bar; the
    // pages shown after it must not keep the width left beside that bar.
    auto* content = window.getMainComponent();
    auto& viewport = content->getPageViewport();
    ASSERT_TRUE (viewport.isShowing());

    for (const auto* text : { "Upload Credits", "Export PDF", "Recompilations", "Settings", "Upload Credits",
                              "Published Credits", "Settings" })
    {
        SCOPED_TRACE (text);
        content->getNavigationButton (text)->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return content->getHeader().getPageHeading() == text; }));

        auto* page = viewport.getViewedComponent();
        ASSERT_NE (page, nullptr);
        const auto overflows = page->getHeight() > viewport.getHeight();
        EXPECT_EQ (page->getWidth(), viewport.getWidth() - (overflows ? viewport.getScrollBarThickness() : 0));
    }
}

TEST (MainWindowStart, AClickBeforeThePagesAreMadeKeepsItsPage)
{
    ClientStandin::fresh();
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;

    // The pages are made after the first paint; a user can click before that.
    MainWindow window ("Vellum Publisher");
    auto* content = window.getMainComponent();
    ASSERT_FALSE (content->arePagesBuilt());

    click (*content->getNavigationButton ("Settings"));
    pumpPostedMessages();

    ASSERT_TRUE (content->arePagesBuilt());
    EXPECT_EQ (content->getPageViewport().getViewedComponent()->getComponentID(), "Settings");
    EXPECT_EQ (content->getHeader().getPageHeading(), "Settings");
}

TEST (MainWindowEnd, AWindowClosedWithTheFocusInItsHeaderDoesNotHandItToItsHalfDeletedContent)
{
    ClientStandin::fresh();
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;

    // The header goes while its content is deleted; its focused button hands
    // the focus up to the window, which must not pass it down again into a
    // content whose later members are gone (a build with the sanitizers
    // reports the call; a normal one may crash in it).
    auto window = std::make_unique<MainWindow> ("Vellum Publisher");
    ASSERT_TRUE (waitForFirstPage (*window->getMainComponent()));

    // Past the log-in card, under which nothing takes the keys.
    window->getMainComponent()->getLoginView().setVisible (false);
    auto* account = window->getMainComponent()->getHeader().findChildWithID ("Account");
    ASSERT_NE (account, nullptr);
    account->grabKeyboardFocus();
    ASSERT_TRUE (account->hasKeyboardFocus (false));

    window = nullptr;
    pumpPostedMessages();
}

TEST_F (WindowFixture, NoQuestionBeforeTheEditorPageWasShown)
{
    window.closeButtonPressed();
    EXPECT_TRUE (dialogs->questions().empty());
    EXPECT_EQ (quits, 1);
}

TEST_F (WindowFixture, CloseAsksAboutChangesAndKeepsTheWindowWhenTheSaveDidNotHappen)
{
    struct Case
    {
        const char* name;
        bool savedFirst;           // counted as saved before closing: nothing changed
        bool systemClose;          // the system's close request instead of the close button
        std::optional<Dialogs::Answer> answer;
        int chooser;               // 0 none, 1 a file, 2 a file that cannot be written, 3 dismissed
        int expectedQuits;
        juce::String expectedMessage;
    };

    using Answer = Dialogs::Answer;
    const Case cases[] = {
        { "unchanged record",           true,  false, {},             0, 1, {} },
        { "Don't Save discards",        false, false, Answer::second, 0, 1, {} },
        { "Cancel keeps the window",    false, false, Answer::cancel, 0, 0, {} },
        { "OK saves",                   false, false, Answer::first,  1, 1, "Your file was saved." },
        { "failed save keeps it",       false, false, Answer::first,  2, 0, "could not be saved as \"" + folder.getFolder().getChildFile ("failed save keeps it.rin").getFullPathName() + "\".\n\nReason: File too large." },
        { "dismissed chooser",          false, false, Answer::first,  3, 0, {} },
        { "system close, Don't Save",   false, true,  Answer::second, 0, 1, {} },
        { "system close, Cancel",       false, true,  Answer::cancel, 0, 0, {} },
        { "system close, dismissed",    false, true,  Answer::first,  3, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MainWindow caseWindow ("Vellum Publisher");
        int caseQuits = 0;
        caseWindow.onQuit = [&] { ++caseQuits; };
        ASSERT_TRUE (waitForFirstPage (*caseWindow.getMainComponent()));
        showEditorAndEdit (caseWindow);

        if (c.savedFirst)
        {
            auto& editor = caseWindow.getMainComponent()->getEditorPage();
            editor.getDocument().countAsSaved();
        }

        const auto questionsBefore = dialogs->questions().size();
        const auto messagesBefore = dialogs->messages().size();

        if (c.answer.has_value())
            dialogs->answerQuestion (*c.answer);

        const auto target = folder.getFolder().getChildFile (juce::String (c.name) + ".rin");

        if (c.chooser == 1) dialogs->answerSaveChooser (target);
        if (c.chooser == 2) dialogs->answerSaveChooser (target);
        if (c.chooser == 3) dialogs->answerSaveChooser (juce::File());

        {
            std::optional<ScopedFileSizeLimit> writesFail;

            if (c.chooser == 2)
                writesFail.emplace (10);

            if (c.systemClose)
                caseWindow.userTriedToCloseWindow();
            else
                caseWindow.closeButtonPressed();
        }

        EXPECT_EQ (dialogs->questions().size() - questionsBefore, c.answer.has_value() ? 1u : 0u);
        EXPECT_EQ (caseQuits, c.expectedQuits);

        if (c.answer.has_value())
        {
            EXPECT_EQ (dialogs->questions().back().text, question);
        }

        const auto messages = dialogs->messages();

        if (c.expectedMessage.isNotEmpty())
        {
            ASSERT_EQ (messages.size(), messagesBefore + 1);
            EXPECT_TRUE (messages.back().text.endsWith (c.expectedMessage)) << messages.back().text;
        }
        else
        {
            EXPECT_EQ (messages.size(), messagesBefore);
        }

        if (c.chooser == 1)
        {
            EXPECT_TRUE (target.existsAsFile());
        }

        // A window that stays keeps the edit.
        if (c.expectedQuits == 0)
        {
            EXPECT_EQ (requireComponent<juce::TextEditor> (caseWindow.getMainComponent()->getEditorPage(), "Artist Name").getText(),
                       "Edited Artist");
        }
    }
}

TEST_F (WindowFixture, ARecordCountedAsSavedIsAskedNothingAboutOnLeavingTheEditor)
{
    showEditorPage();
    auto* content = window.getMainComponent();

    // Counted as saved, the record is asked nothing about.
    auto& editor = content->getEditorPage();
    editor.getDocument().countAsSaved();
    EXPECT_EQ (window.askToSaveChanges(), RinDocument::SaveResult::nothingToSave);
    EXPECT_TRUE (dialogs->questions().empty());

    // Leaving the editor page for another page asks nothing either.
    click (*content->getNavigationButton ("Export PDF"));
    EXPECT_TRUE (dialogs->questions().empty());
    EXPECT_EQ (content->getPageViewport().getViewedComponent()->getComponentID(), "Export PDF");
}

TEST_F (WindowFixture, LeavingTheEditorWithUnsavedChangesThatWereNotSavedKeepsTheEditor)
{
    showEditorPage();
    auto* content = window.getMainComponent();

    // "Cancel", and OK with the chooser dismissed, both keep the editor.
    for (auto dismissedSave : { false, true })
    {
        SCOPED_TRACE (dismissedSave ? "OK, chooser dismissed" : "Cancel");
        const auto asked = dialogs->questions().size();
        dialogs->answerQuestion (dismissedSave ? Dialogs::Answer::first : Dialogs::Answer::cancel);

        if (dismissedSave)
            dialogs->answerSaveChooser (juce::File());

        content->getNavigationButton ("Settings")->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->questions().size() == asked + 1 && dialogs->unusedAnswers() == 0; }));

        EXPECT_EQ (dialogs->questions().size(), asked + 1);
        EXPECT_EQ (content->getPageViewport().getViewedComponent(), &content->getEditorPage());
        EXPECT_TRUE (content->getNavigationButton ("Prepare Credits")->getToggleState());
        EXPECT_FALSE (content->getNavigationButton ("Settings")->getToggleState());
        EXPECT_EQ (requireComponent<juce::TextEditor> (content->getEditorPage(), "Artist Name").getText(), "Edited Artist");
    }

    // Selecting the editor again while it is shown asks again; "Don't Save" lets go.
    dialogs->answerQuestion (Dialogs::Answer::second);
    content->getNavigationButton ("Prepare Credits")->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->unusedAnswers() == 0; }));
    EXPECT_EQ (dialogs->questions().size(), 3u);

    content->getNavigationButton ("Settings")->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return content->getPageViewport().getViewedComponent()->getComponentID() == "Settings"; }));
    EXPECT_EQ (dialogs->questions().size(), 3u);
    EXPECT_EQ (content->getPageViewport().getViewedComponent()->getComponentID(), "Settings");
}

TEST_F (WindowFixture, RenameBoxDisablesTheWindowAndRenamesTheCurrentFileOnOk)
{
    const auto song = folder.getFolder().getChildFile ("My Song.rin");
    ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));

    auto* content = window.getMainComponent();
    click (*content->getNavigationButton ("Prepare Credits"));
    ASSERT_EQ (content->getPageViewport().getViewedComponent(), &content->getEditorPage());
    ASSERT_TRUE (content->getEditorPage().loadRinFile (song));
    // The main component shows the rename button when it paints; a snapshot
    // paints it at once, whenever the X server gets round to the window.
    content->createComponentSnapshot (content->getLocalBounds());
    EXPECT_TRUE (content->getHeader().getRenameButton().isVisible());

    auto& box = content->getRenameBox();
    auto& nameEditor = requireComponent<juce::TextEditor> (box, "Rename File");

    // How the name typed becomes a file name is the document's rule.
    struct Case { const char* name; bool ok; const char* typed; const char* before; const char* after; };
    const Case cases[] = {
        { "Cancel",             false, "Final Mix",       "My Song",   "My Song" },
        { "OK",                 true,  "Final Mix",       "My Song",   "Final Mix" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        content->getHeader().getRenameButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return box.isVisible(); }));
        EXPECT_EQ (nameEditor.getText(), c.before);
        EXPECT_FALSE (content->getPageViewport().isEnabled());
        EXPECT_FALSE (content->getNavigationButton ("Settings")->isEnabled());
        EXPECT_FALSE (content->getHeader().isEnabled());

        nameEditor.selectAll();
        nameEditor.insertTextAtCaret (c.typed);
        (c.ok ? box.getOkButton() : box.getCancelButton()).triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return ! box.isVisible() && content->getPageViewport().isEnabled(); }));

        EXPECT_FALSE (box.isVisible());
        EXPECT_TRUE (content->getPageViewport().isEnabled());
        EXPECT_TRUE (content->getNavigationButton ("Settings")->isEnabled());
        EXPECT_EQ (folder.getFolder().getChildFile (juce::String (c.after) + ".rin").existsAsFile(), true);
        EXPECT_EQ (folder.getFolder().findChildFiles (juce::File::findFiles, false).size(), 1);

        // The header keeps the file's name, the new one, and its pencil.
        content->createComponentSnapshot (content->getLocalBounds());
        EXPECT_TRUE (content->getHeader().isFileNameAreaVisible());
        EXPECT_EQ (content->getHeader().getFileName(), c.after);
        EXPECT_TRUE (content->getHeader().getRenameButton().isVisible());
    }

    EXPECT_TRUE (dialogs->questions().empty());
}

TEST_F (WindowFixture, TheKeysGoBackWhereTheyWereWhenTheRenameBoxCloses)
{
    openSongInEditor();
    auto* content = window.getMainComponent();

    // Past the log-in card, under which nothing takes the keys.
    content->getLoginView().setVisible (false);
    auto& box = content->getRenameBox();
    auto& nameEditor = requireComponent<juce::TextEditor> (box, "Rename File");
    auto& artist = requireComponent<juce::TextEditor> (content->getEditorPage(), "Artist Name");
    content->createComponentSnapshot (content->getLocalBounds());
    window.toFront (true);
    ASSERT_TRUE (pumpUntil ([&] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); }));

    // Where the keys are as the box's own close ends: taken there, so that the
    // X server handing the focus to the window later cannot blur the result.
    std::optional<juce::Component*> focusedAtClose;
    auto& cancel = box.getCancelButton();
    const auto closeBox = box.onCancel;
    box.onCancel = [&]
    {
        closeBox();
        focusedAtClose = juce::Component::getCurrentlyFocusedComponent();
    };

    struct Case { const char* name; juce::Component* focusedBefore; bool escape; };
    const Case cases[] = {
        { "Escape, the artist field had the keys", &artist, true },
        { "Cancel, the artist field had the keys", &artist, false },
        { "Escape, nothing had the keys",          nullptr, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        focusedAtClose.reset();

        if (c.focusedBefore != nullptr)
        {
            c.focusedBefore->grabKeyboardFocus();
            ASSERT_TRUE (pumpUntil ([&] { return c.focusedBefore->hasKeyboardFocus (false); }));
        }
        else
        {
            juce::Component::unfocusAllComponents();
        }

        content->getHeader().getRenameButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return box.isVisible(); }));
        nameEditor.grabKeyboardFocus();
        ASSERT_TRUE (pumpUntil ([&] { return nameEditor.hasKeyboardFocus (false); }));

        // Delivered as the window delivers a key: to the focused control first.
        if (c.escape)
            window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            cancel.triggerClick();

        ASSERT_TRUE (pumpUntil ([&] { return focusedAtClose.has_value(); }));
        EXPECT_FALSE (box.isVisible());
        EXPECT_TRUE (content->getPageViewport().isEnabled());

        // No control the user did not pick holds the keys, so the next key
        // cannot press a button (such as "Search") out of sight; with none
        // picked, the window itself may hold them.
        if (c.focusedBefore != nullptr)
            EXPECT_EQ (*focusedAtClose, c.focusedBefore);
        else
            EXPECT_TRUE (*focusedAtClose == nullptr || *focusedAtClose == &window);
    }

    cancel.onClick = closeBox;
    EXPECT_TRUE (dialogs->questions().empty());
    EXPECT_TRUE (dialogs->openedLinks().isEmpty());
}

TEST_F (WindowFixture, RenameLeavesTheFileHoldingWhatTheFormShows)
{
    struct Case
    {
        const char* name;
        Dialogs::Answer answer;
        bool renames;
        const char* onDisk;     // the artist in the record's file afterwards
        const char* shown;
        bool stillChanged;      // the next file asks again
    };

    const Case cases[] {
        { "OK saves the edit first",                   Dialogs::Answer::first,  true,  "Edited Artist", "Edited Artist", false },
        { "Don't Save gives the edit up",              Dialogs::Answer::second, true,  "Ada Lane",      "Ada Lane",      false },
        { "Cancel renames nothing and keeps the edit", Dialogs::Answer::cancel, false, "Ada Lane",      "Edited Artist", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder files;
        const auto song = files.getFolder().getChildFile ("My Song.rin");
        const auto other = files.getFolder().getChildFile ("Other.rin");
        auto record = RinFixtures::typicalRecording();
        record.details.artistName = "Ada Lane";
        ASSERT_TRUE (RinWriter (record).writeToFile (song));
        ASSERT_TRUE (RinWriter (record).writeToFile (other));

        MainWindow caseWindow ("Vellum Publisher");
        auto* content = caseWindow.getMainComponent();
        ASSERT_TRUE (waitForFirstPage (*content));
        click (*content->getNavigationButton ("Prepare Credits"));
        ASSERT_TRUE (pumpUntil ([&] { return content->isEditorPageShown(); }));

        auto& page = content->getEditorPage();
        ASSERT_TRUE (page.loadRinFile (other));
        ASSERT_TRUE (page.loadRinFile (song));
        auto& artist = requireComponent<juce::TextEditor> (page, "Artist Name");
        artist.selectAll();
        artist.insertTextAtCaret ("Edited Artist");

        content->createComponentSnapshot (content->getLocalBounds());
        auto& box = content->getRenameBox();
        content->getHeader().getRenameButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return box.isVisible(); }));

        auto& nameEditor = requireComponent<juce::TextEditor> (box, "Rename File");
        nameEditor.selectAll();
        nameEditor.insertTextAtCaret ("Final Mix");
        const auto questionsBefore = dialogs->questions().size();
        dialogs->answerQuestion (c.answer);
        box.getOkButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->unusedAnswers() == 0 && ! box.isVisible()
                                             && content->getPageViewport().isEnabled(); }));

        const auto renamed = files.getFolder().getChildFile ("Final Mix.rin");
        EXPECT_EQ (dialogs->questions().size(), questionsBefore + 1);
        EXPECT_EQ (song.exists(), ! c.renames);
        EXPECT_EQ (renamed.exists(), c.renames);
        EXPECT_EQ (page.getCurrentFile(), c.renames ? renamed : song);
        EXPECT_EQ (readRinFile (page.getCurrentFile()).details.artistName, c.onDisk);
        EXPECT_EQ (artist.getText(), c.shown);

        // What the form shows is what the file holds: the next file opens
        // without a question. Still unsaved, it is asked about again.
        if (c.stillChanged)
            dialogs->answerQuestion (Dialogs::Answer::cancel);

        for (auto* row : findAllComponents<RecentProjectButton> (page))
            if (row->getName() == "Other.rin")
                row->triggerClick();

        ASSERT_TRUE (pumpUntil ([&] { return dialogs->unusedAnswers() == 0 && (c.stillChanged || page.getCurrentFile() == other); }));
        EXPECT_EQ (dialogs->questions().size(), questionsBefore + (c.stillChanged ? 2 : 1));
        EXPECT_EQ (page.getCurrentFile(), c.stillChanged ? song : other);
    }
}

TEST_F (WindowFixture, RenameToARefusedNameIsToldBeforeAnyQuestion)
{
    const auto song = openSongInEditor();
    auto* content = window.getMainComponent();
    auto& page = content->getEditorPage();
    requireComponent<juce::TextEditor> (page, "Artist Name").insertTextAtCaret ("Edited");

    content->createComponentSnapshot (content->getLocalBounds());
    auto& box = content->getRenameBox();

    // Which names are refused is the document's rule; the frame says so
    // before anything is asked.
    for (const auto* typed : { "  ", ".hidden" })
    {
        SCOPED_TRACE (typed);
        const auto messagesBefore = dialogs->messages().size();
        content->getHeader().getRenameButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return box.isVisible(); }));

        auto& nameEditor = requireComponent<juce::TextEditor> (box, "Rename File");
        nameEditor.selectAll();
        nameEditor.insertTextAtCaret (typed);
        box.getOkButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return ! box.isVisible() && content->getPageViewport().isEnabled(); }));

        ASSERT_EQ (dialogs->messages().size(), messagesBefore + 1);
        EXPECT_EQ (dialogs->messages().back().title, "Invalid file name");
        EXPECT_TRUE (dialogs->questions().empty());
        EXPECT_TRUE (song.existsAsFile());
        EXPECT_EQ (page.getCurrentFile(), song);
        EXPECT_EQ (folder.getFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
    }
}

TEST_F (WindowFixture, AQuitRequestAsksAndCancelKeepsTheWindowAndTheEdit)
{
    // A quit from outside the window (a signal, the session ending), asked
    // for with no question open or while the question of another action is.
    using Answer = Dialogs::Answer;
    struct Case { const char* name; bool whileAsking; std::vector<Answer> answers; int quits; };
    const Case cases[] = {
        { "OK is given",                     false, { Answer::first },                  1 },
        { "Don't Save",                      false, { Answer::second },                 1 },
        { "Cancel",                          false, { Answer::cancel },                 0 },
        { "while asking, Don't Save",        true,  { Answer::second },                 1 },
        { "while asking, Cancel twice",      true,  { Answer::cancel, Answer::cancel }, 0 },
        { "while asking, Cancel then OK",    true,  { Answer::cancel, Answer::first },  1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto song = folder.getFolder().getChildFile (juce::String (c.name) + ".rin");
        ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));

        WindowShowingFile shown (song);
        auto& caseWindow = shown.window;
        auto& caseQuits = shown.quits;
        auto& page = shown.page;
        requireComponent<juce::TextEditor> (page, "Artist Name").setText ("Edited Artist", false);

        const auto asked = dialogs->questions().size();

        for (auto answer : c.answers)
            dialogs->answerQuestion (answer);

        if (c.whileAsking)
        {
            // The scripted question hands the request in before it answers.
            dialogs->beforeNextQuestion ([&]
            {
                EXPECT_TRUE (caseWindow.isAskingToSave());
                caseWindow.requestQuit();
            });

            // Asked by the page itself, as a row click or "New RIN" asks.
            page.askToSaveChanges();
            EXPECT_EQ (caseQuits, 0) << "the quit waits for the answer";
        }
        else
        {
            caseWindow.requestQuit();
        }

        ASSERT_TRUE (pumpUntil ([&] { return dialogs->unusedAnswers() == 0 && (caseQuits > 0 || c.quits == 0); }));
        pumpPostedMessages();

        EXPECT_EQ (caseQuits, c.quits);
        EXPECT_EQ (dialogs->questions().size() - asked, c.answers.size());
        EXPECT_EQ (readRinFile (song).details.artistName == "Edited Artist", c.answers.back() == Answer::first);

        if (c.quits == 0)
        {
            EXPECT_EQ (requireComponent<juce::TextEditor> (page, "Artist Name").getText(), "Edited Artist");
        }
    }
}

TEST_F (WindowFixture, AQuitSignalWhileAChooserIsOpenWaitsForItToCloseAndLosesNothing)
{
    // The chooser of an action under way is open when the session ends: the
    // question about the changes comes once it has closed, and the action
    // finishes first.
    // Without changes to ask about, the quit goes on at once.
    struct Case { const char* name; const char* control; bool edited; bool asks; };
    const Case cases[] = {
        { "Import Participants", "Import Participants", true,  true },
        { "Save RIN As...",      "Save RIN As...",      true,  false },
        { "nothing to save",     "Import Participants", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto song = folder.getFolder().getChildFile (juce::String (c.name) + ".rin");
        const auto copy = folder.getFolder().getChildFile (juce::String (c.name) + " copy.rin");
        const auto other = folder.getFolder().getChildFile (juce::String (c.name) + " other.rin");
        ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));
        auto drummerRecord = RinFixtures::typicalRecording();
        Participant drummer;
        drummer.name = "Dee Drums";
        drummer.role = { "Drums", "Drums" };
        drummerRecord.participants = { drummer };
        ASSERT_TRUE (RinWriter (drummerRecord).writeToFile (other));
        const auto participantsBefore = readRinFile (song).participants.size();

        WindowShowingFile shown (song);
        auto& caseWindow = shown.window;
        auto& caseQuits = shown.quits;
        auto& page = shown.page;

        if (c.edited)
            requireComponent<juce::TextEditor> (page, "Artist Name").setText ("Edited Artist", false);

        int signals = 0;
        TerminationSignals quitSignals ([&] { ++signals; caseWindow.requestQuit(); });
        const auto asked = dialogs->questions().size();

        dialogs->whileNextChooserOpen ([&]
        {
            ::raise (SIGTERM);
            EXPECT_TRUE (pumpUntil ([&] { return signals > 0; }));
            pumpPostedMessages();
            EXPECT_EQ (dialogs->questions().size(), asked) << "no question under the open chooser";
            EXPECT_EQ (caseQuits, c.edited ? 0 : 1);
        });

        if (c.asks)
        {
            dialogs->answerOpenChooser ({ other });
            dialogs->answerQuestion (Dialogs::Answer::first);
            click (requireComponent<juce::Button> (page, "Participants"));
        }
        else if (c.edited)
        {
            dialogs->answerSaveChooser (copy);
        }
        else
        {
            dialogs->answerOpenChooser ({});
            click (requireComponent<juce::Button> (page, "Participants"));
        }

        auto& control = requireComponent (page, c.control);

        if (auto* button = dynamic_cast<juce::Button*> (&control))
            click (*button);
        else
            EditorPageHarness::press (control);

        ASSERT_TRUE (pumpUntil ([&] { return caseQuits > 0; }));
        pumpPostedMessages();

        EXPECT_EQ (caseQuits, 1);
        EXPECT_EQ (dialogs->questions().size() - asked, c.asks ? 1u : 0u);

        // What the chooser's action did is in the file the quit left behind.
        if (c.edited)
        {
            const auto kept = readRinFile (c.asks ? song : copy);
            EXPECT_EQ (kept.details.artistName, "Edited Artist");
            ASSERT_EQ (kept.participants.size(), participantsBefore + (c.asks ? 1 : 0));
            EXPECT_EQ (kept.participants.getLast().name == "Dee Drums", c.asks);
        }
    }
}

TEST_F (WindowFixture, AQuitSignalWhileTheProgramsOwnSaveChooserIsOpenSavesOnceWhereTheUserChoseAndEnds)
{
    // The program's own windows for every box and chooser, answered by keys.
    auto scripted = Dialogs::install (std::make_unique<JuceDialogs> (JuceDialogs::Choosers::own));
    showEditorPage();
    auto& page = window.getMainComponent()->getEditorPage();

    int signals = 0;
    TerminationSignals quitSignals ([&] { ++signals; window.requestQuit(); });

    // The signal comes while the chooser holds the keys; the user then types
    // a name and saves. Any other window is answered with Escape.
    WhileModal user ([&] (juce::Component& modal)
    {
        if (modal.getName() == "Save RIN As" && signals == 0)
        {
            ::raise (SIGTERM);
            EXPECT_TRUE (pumpUntil ([&] { return signals > 0; }));
            EXPECT_TRUE (pumpPostedMessages());
            EXPECT_EQ (quits, 0) << "the quit waits for the chooser";
            EXPECT_TRUE (RealKeys::type ("Signalled Song"));
            EXPECT_TRUE (RealKeys::press ("Return"));
        }
        else
        {
            EXPECT_TRUE (RealKeys::press ("Escape"));
        }
    });

    click (requireComponent<juce::Button> (page, "Save RIN As..."));
    ASSERT_TRUE (pumpUntil ([&] { return quits > 0; }));
    ASSERT_TRUE (pumpPostedMessages());

    // One chooser, no question: the file chosen holds the edit, and no other was written.
    EXPECT_EQ (quits, 1);
    EXPECT_EQ (user.getHandled().indexOf ("Save RIN As"), 0);
    EXPECT_EQ (user.getHandled().indexOf ("Save RIN As", false, 1), -1) << "no second chooser: " << user.getHandled().joinIntoString (", ");
    EXPECT_FALSE (user.getHandled().contains ("File has been modified")) << user.getHandled().joinIntoString (", ");

    const auto written = home.folder().findChildFiles (juce::File::findFiles, true, "*.rin");
    ASSERT_EQ (written.size(), 1) << written[0].getFullPathName() << " " << written[1].getFullPathName();
    EXPECT_EQ (written[0].getFileName(), "Signalled Song.rin");
    EXPECT_EQ (readRinFile (written[0]).details.artistName, "Edited Artist");

    EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    Dialogs::install (std::move (scripted));
}

TEST_F (WindowFixture, TwoListedFilesOfOneNameAreToldApartByTheirFoldersWhereverTheyAreNamed)
{
    // Two files called t1.rin from two folders, both written by another tool.
    juce::Array<juce::File> files;

    for (auto* folderName : { "Mixes", "Masters" })
    {
        const auto folderOfFile = folder.getFolder().getChildFile (folderName);
        ASSERT_TRUE (folderOfFile.createDirectory());
        const auto file = folderOfFile.getChildFile ("t1.rin");
        auto record = RinFixtures::typicalRecording();
        record.details.title = folderName;
        ASSERT_TRUE (file.replaceWithText (RinWriter (record).toText().replace (originPartyId, "PADPIDAOTHERTOOL01")));
        files.add (file);
    }

    showEditorPage();
    auto& page = window.getMainComponent()->getEditorPage();
    page.getDocument().countAsSaved();
    const auto shown = dialogs->messages().size();
    dialogs->answerOpenChooser (files);
    click (requireComponent<juce::Button> (page, "Load RIN(s)"));

    // The load's warning names each with its folder.
    ASSERT_TRUE (dialogs->waitForMessages (shown + 1));
    const auto warning = dialogs->messages().back();
    EXPECT_EQ (warning.title, "Warning: Origin Unknown");

    for (const auto& file : files)
    {
        EXPECT_TRUE (warning.text.contains ("t1.rin (in " + file.getParentDirectory().getFullPathName() + ")")) << warning.text;
    }

    // The rows show the folder that tells them apart; the header too.
    juce::StringArray rowTexts;

    for (auto* row : findAllComponents<RecentProjectButton> (page))
        rowTexts.add (row->getCaption().getText());

    rowTexts.sort (false);
    EXPECT_EQ (rowTexts, (juce::StringArray { "t1.rin (Masters)", "t1.rin (Mixes)" }));

    // The header takes the file's name when the window paints.
    auto& main = *window.getMainComponent();
    main.createComponentSnapshot (main.getLocalBounds());
    const auto open = page.getCurrentFile();
    EXPECT_EQ (window.getMainComponent()->getHeader().getFileName(), "t1 (" + open.getParentDirectory().getFileName() + ")");

    // The question about changes names the open file with its folder.
    requireComponent<juce::TextEditor> (page, "Artist Name").setText ("Edited Artist", false);
    dialogs->answerQuestion (Dialogs::Answer::cancel);
    click (requireComponent<juce::Button> (page, "New RIN"));
    ASSERT_FALSE (dialogs->questions().empty());
    EXPECT_EQ (dialogs->questions().back().text,
               "Save changes to \"t1.rin (in " + open.getParentDirectory().getFullPathName() + ")\"?");
}

