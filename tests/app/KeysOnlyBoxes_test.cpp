/*
 * Drives the editor by real key presses and checks its boxes as a keyboard-only user meets them.
 * Each test writes fixture files, opens the program on one, and installs a WhileModal handler that
 * inspects and answers each box that goes modal while it lives. The handler's captured lists and
 * counters record the order of boxes and anything wrong with them, and the checks afterwards
 * compare these with the expected order, the files on disk and where the focus ended. One test
 * walks the album box's Tab cycle, one logs out and back in, and one scrolls a long message with
 * paging keys.
 */
#include "KeysOnlyUser.h"
#include "documents/RinWriter.h"
#include "editor/EditorContainer.h"
#include "look/LightTheme.h"
#include "look/MessageBoxWindow.h"
#include "support/RinFixtures.h"
#include "support/WhileModal.h"

#include <gtest/gtest.h>

using namespace KeysOnlyUser;

namespace
{
    /** Types at the end of the artist's name, as the user does. */
    bool editArtist (EditorWindow& w)
    {
        // The field is given the keys directly, and waitForFocusOn confirms it before any key is
        // sent, so End and the typed text land in it.
        auto& artist = requireComponent<juce::TextEditor> (*w.page, "Artist Name");
        artist.grabKeyboardFocus();

        // The chain stops at the first step that fails, so false means the focus, a key or the
        // text never arrived; callers rely on this edit to raise the "File has been modified"
        // question.
        return RealKeys::waitForFocusOn (artist) && RealKeys::press ("End") && RealKeys::type (" Edited")
               && pumpUntil ([&] { return artist.getText().endsWith (" Edited"); });
    }
}

TEST (KeysOnly, OneBoxAtATimeHoldsTheKeysAndASavesSuccessComesAfterTheQuestionsOfWhatAskedForTheSave)
{
    // name labels the trace, ask performs the user's keys, and boxesSeen is the expected order of
    // box names.
    struct Case
    {
        const char* name;
        std::function<bool (EditorWindow&)> ask;
        juce::StringArray boxesSeen;
    };

    // Both cases start with the question about the modified file and end with "Success!", so the
    // save's message must follow every question the action raised.
    const Case cases[] = {
        { "rename onto the name of another file",
          [] (EditorWindow& w)
          {
              auto& box = w.main->getRenameBox();
              // Tab to the rename button, open it with Return and wait until the focus is inside
              // the rename box; then select all and type "other", the name of the second file, so
              // the rename collides with other.rin.
              return tabTo (*w.window, w.main->getHeader().getRenameButton(), 200, true) && RealKeys::press ("Return")
                     && RealKeys::waitForFocus ([&] (juce::Component* c) { return c != nullptr && box.isParentOf (c); })
                     && RealKeys::press ("ctrl+a") && RealKeys::type ("other") && RealKeys::press ("Return");
          },
          { "File has been modified", "File already exists", "Success!" } },
        { "Load RIN(s)",
          [] (EditorWindow& w)
          {
              // This opens a file chooser, which the handler answers with Escape.
              return tabTo (*w.window, requireComponent<juce::Button> (*w.page, "Load RIN(s)"), 200, true)
                     && RealKeys::press ("Return");
          },
          { "File has been modified", "Select RIN File(s)", "Success!" } },
    };

    // Each case builds fresh dialogs, window and files, so no box or file from one case reaches
    // the next.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProgramDialogs dialogs;
        EditorWindow w;
        // The second file gets another title so its bytes differ from the song's.
        auto otherRecord = RinFixtures::typicalRecording();
        otherRecord.details.title = "Other Song";
        const auto song = w.write ("song.rin", RinFixtures::typicalRecording());
        const auto other = w.write ("other.rin", otherRecord);
        // Taken before anything is asked; compared inside the handler for each box and once more
        // at the end.
        const auto otherBytes = bytesOf (other);

        ASSERT_TRUE (w.start (song)) << focusedName();
        ASSERT_TRUE (editArtist (w));
        // Each box as the user meets it: the only one on the screen, holding
        // the keys. Return answers it, except the question about replacing
        // the other file and the chooser, which Escape answers.
        juce::StringArray seen;
        // Counts boxes that were the only visible box and were the box that went modal; it must
        // equal the number of expected boxes.
        int alone = 0;
        bool otherKept = true;

        // The handler runs once for each box, so seen grows in the order the boxes appeared.
        WhileModal boxes ([&] (juce::Component& box)
        {
            // Posted messages run first, so anything queued before the box showed has happened
            // before the screen is read.
            pumpPostedMessages();
            const auto shown = visibleBoxes();

            // A second visible box, or a visible box other than the modal one, is reported, but
            // the handler still answers so the test can go on.
            if (shown.size() == 1 && shown.getFirst() == &box)
                ++alone;
            else
                ADD_FAILURE() << "boxes shown at once: " << namesOf (shown);

            // The one the user sees is the one drawn on top.
            auto* top = shown.isEmpty() ? &box : shown.getLast();
            // If nothing is visible, the modal box itself is named, so seen still gets one entry
            // per box.
            seen.add (top->getName());

            // Nothing was replaced before the user was asked.
            otherKept = otherKept && bytesOf (other) == otherBytes;

            // Escape declines replacing other.rin and cancels the chooser; Return accepts every
            // other box, including the question about the modified file.
            const auto replaces = top->getName() == "File already exists";
            const auto chooses = dynamic_cast<juce::FileChooserDialogBox*> (top) != nullptr;
            RealKeys::press (replaces || chooses ? "Escape" : "Return");
        });

        ASSERT_TRUE (c.ask (w));
        // Waits until at least as many boxes as expected were seen and none is modal; on timeout
        // the names seen so far are printed.
        EXPECT_TRUE (pumpUntil ([&] { return seen.size() >= c.boxesSeen.size() && noModalWindow(); }))
            << seen.joinIntoString (", ");
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_TRUE (visibleBoxes().isEmpty()) << namesOf (visibleBoxes());
        // Joined with ", " so a mismatch prints the whole order, e.g. "File has been modified,
        // File already exists, Success!".
        EXPECT_EQ (seen.joinIntoString (", "), c.boxesSeen.joinIntoString (", "));
        // Equal to the expected count only if every box was alone when it went modal.
        EXPECT_EQ (alone, c.boxesSeen.size());
        EXPECT_TRUE (otherKept);

        // The other file is as it was; the open one was saved where it was.
        EXPECT_TRUE (bytesOf (other) == otherBytes);
        EXPECT_TRUE (song.existsAsFile());
        EXPECT_TRUE (song.loadFileAsString().contains ("Edited"));
    }
}

// Opens the album box by keys, checks that its Tab cycle stays inside it and shows each control,
// then either creates the album through the folder chooser or cancels it, and finally checks the
// focus is back on the opening button.
TEST (KeysOnly, TheAlbumBoxTakesTheKeysKeepsThemAndIsCreatedOrCancelledByKeys)
{
    struct Case
    {
        const char* name;
        bool create;
    };

    // Both cases share the setup up to the Tab walk; only the final answer differs.
    for (const Case& c : { Case { "created", true }, Case { "cancelled", false } })
    {
        SCOPED_TRACE (c.name);
        ProgramDialogs dialogs;
        EditorWindow w;
        const auto song = w.write ("song.rin", RinFixtures::typicalRecording());
        // The folder exists before the box opens, so its path can be typed into the chooser and
        // navigated to.
        const auto albumFolder = w.user.home.folder().getChildFile ("Album");
        ASSERT_TRUE (albumFolder.createDirectory());
        ASSERT_TRUE (w.start (song)) << focusedName();
        auto& albumButton = requireComponent<juce::Button> (*w.page, "Create Album from RIN...");
        ASSERT_TRUE (tabTo (*w.window, albumButton));
        ASSERT_TRUE (RealKeys::press ("Return"));

        // The box shows and holds the keys, on its first control.
        ASSERT_TRUE (pumpUntil ([&] { auto* shown = findComponent (*w.page, "Create Album");
                                      return shown != nullptr && shown->isShowing(); }));
        // Looked up only after it is showing, by its name in the page.
        auto& box = requireComponent (*w.page, "Create Album");
        auto& artist = requireComponent<juce::TextEditor> (box, "Album Artist Name");
        ASSERT_TRUE (RealKeys::waitForFocusOn (artist)) << focusedName();
        ASSERT_TRUE (pumpPostedMessages());
        keepSnapshot (*w.main, "album-box-with-the-keys.png");

        // Tab goes round its own controls, each in sight, and back.
        juce::StringArray stops;

        // At most 20 Tab presses; the walk ends when the focus returns to the artist field, so a
        // cycle longer than 20 stops fails the last-stop check.
        for (int i = 0; i < 20; ++i)
        {
            auto* before = juce::Component::getCurrentlyFocusedComponent();
            ASSERT_TRUE (RealKeys::press ("Tab"));
            // Waiting for a change proves each Tab moved the focus; a Tab that does nothing fails
            // here instead of looping.
            ASSERT_TRUE (pumpUntil ([&] { return juce::Component::getCurrentlyFocusedComponent() != before; }));
            auto* now = juce::Component::getCurrentlyFocusedComponent();
            ASSERT_NE (now, nullptr);
            ASSERT_TRUE (box.isParentOf (now)) << stops.joinIntoString (", ") << " -> " << focusedName();
            // The control's bounds, mapped into the box's coordinates, must lie within the box, so
            // no stop is scrolled or clipped out of sight.
            EXPECT_TRUE (box.getLocalBounds().contains (box.getLocalArea (now, now->getLocalBounds())));
            stops.add (now->getComponentID());

            if (now == &artist)
                break;
        }

        EXPECT_TRUE (stops.contains ("Create") && stops.contains ("Cancel Album")) << stops.joinIntoString (", ");
        // The walk closed its cycle only if its last stop is the control it started on.
        EXPECT_EQ (stops.strings.getLast(), "Album Artist Name") << stops.joinIntoString (", ");

        // Every box after it answered by keys: the folder typed into the
        // chooser, then Return; Return everywhere else.
        juce::StringArray seen;
        // Every box seen later, whether from Create or from Escape, goes through this handler.
        WhileModal boxes ([&] (juce::Component& modal)
        {
            seen.add (modal.getName());

            // In the chooser the typed path plus Return navigates to the folder; the wait checks
            // the browser's root really is albumFolder before the Return below accepts it.
            if (dynamic_cast<juce::FileChooserDialogBox*> (&modal) != nullptr)
            {
                RealKeys::type (albumFolder.getFullPathName());
                RealKeys::press ("Return");
                EXPECT_TRUE (pumpUntil ([&] { return findAllComponents<juce::FileBrowserComponent> (modal).getFirst()->getRoot() == albumFolder; }));
            }

            // The second Return for the chooser, and the only key for every other box.
            RealKeys::press ("Return");
        });

        if (c.create)
        {
            auto& create = requireComponent<juce::Button> (box, "Create");
            ASSERT_TRUE (tabTo (*w.window, create));
            ASSERT_TRUE (RealKeys::press ("Return"));
            // Three boxes: the folder chooser, "Success!" and "Album Created Successfully".
            ASSERT_TRUE (pumpUntil ([&] { return seen.size() == 3 && noModalWindow(); })) << seen.joinIntoString (", ");
            EXPECT_EQ (seen.joinIntoString (", "), "Select a destination folder, Success!, Album Created Successfully");
            // Exactly one file was written into the chosen folder.
            EXPECT_EQ (albumFolder.getNumberOfChildFiles (juce::File::findFiles), 1);
            EXPECT_FALSE (box.isVisible());
        }
        else
        {
            // Escape answers as "Cancel", which asks before the rows go.
            ASSERT_TRUE (RealKeys::press ("Escape"));
            ASSERT_TRUE (pumpUntil ([&] { return ! box.isVisible() && noModalWindow(); }));
            // The only box is the question; the handler's Return answers it, and the box then
            // hides.
            EXPECT_EQ (seen.joinIntoString (", "), "Entered data will be lost");
            EXPECT_EQ (albumFolder.getNumberOfChildFiles (juce::File::findFiles), 0);
        }

        // The keys are back on the button that opened the box.
        EXPECT_TRUE (pumpUntil ([] { return noModalWindow(); }));
        // Checked in both cases, after the last box has gone.
        EXPECT_TRUE (RealKeys::waitForFocusOn (albumButton)) << focusedName();
    }
}

TEST (KeysOnly, AfterALogOutByKeysTheLogInCardHoldsTheKeysAloneAndTheUserLogsInAgainByKeys)
{
    KeptSession user;
    ProgramDialogs dialogs;
    Application application;
    ASSERT_TRUE (user.start (application)) << focusedName();
    auto& window = *application.getMainWindow();
    auto& main = *window.getMainComponent();
    auto& login = main.getLoginView();

    ASSERT_TRUE (tabTo (window, main.getHeader().getLogoutButton(), 200, true));
    ASSERT_TRUE (RealKeys::press ("Return"));
    ASSERT_TRUE (pumpUntil ([&] { return login.isShowing() && noModalWindow(); }));
    // Exactly one logout request was sent.
    ASSERT_EQ (user.standin.journalFor ("account/logout").size(), 1u);

    // The card takes the keys, and Tab and Shift+Tab keep them on it.
    auto inCard = [&] (juce::Component* focused) { return focused != nullptr && login.isParentOf (focused); };
    // The card's email field must take the keys on its own, without a click.
    ASSERT_TRUE (RealKeys::waitForFocus ([&] (juce::Component* focused)
    {
        return inCard (focused) && focused->getComponentID() == "EMAIL";
    })) << focusedName();

    // Five Tabs then six Shift+Tabs; each must move the focus and keep it inside the card, so
    // wrapping at either end must land in the card too.
    for (auto* key : { "Tab", "Tab", "Tab", "Tab", "Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab" })
    {
        SCOPED_TRACE (key);
        auto* before = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_TRUE (RealKeys::press (key));
        ASSERT_TRUE (pumpUntil ([&] { return juce::Component::getCurrentlyFocusedComponent() != before; })) << focusedName();
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_TRUE (inCard (juce::Component::getCurrentlyFocusedComponent())) << focusedName();
    }

    // Typed and sent from the card, as at the start.
    auto& email = requireComponent<juce::TextEditor> (login, "EMAIL");
    email.grabKeyboardFocus();
    ASSERT_TRUE (RealKeys::waitForFocusOn (email));
    // ctrl+a selects what the field held, so the typed address replaces it.
    ASSERT_TRUE (RealKeys::press ("ctrl+a") && RealKeys::type ("keys@vellum.test"));
    ASSERT_TRUE (RealKeys::press ("Tab"));
    ASSERT_TRUE (RealKeys::waitForFocus ([&] (juce::Component* focused) { return inCard (focused) && focused->getComponentID() == "PASSWORD"; }));
    ASSERT_TRUE (RealKeys::type ("key-pass") && RealKeys::press ("Return"));

    ASSERT_TRUE (pumpUntil ([&] { return ! login.isVisible() && noModalWindow(); }));
    // One login request reached the service.
    EXPECT_EQ (user.standin.journalFor ("account/login").size(), 1u);
    // After login the keys go to the page shown in the viewport.
    EXPECT_TRUE (pumpUntil ([&] { return focusIsIn (*main.getPageViewport().getViewedComponent()); })) << focusedName();

    // Nothing behind the card was worked meanwhile.
    EXPECT_EQ (user.standin.journalFor ("account/logout").size(), 1u);
    // The application is shut down before the session and dialogs are destroyed.
    application.shutdown();
}

TEST (KeysOnly, AfterEachKindOfBoxTheKeysAreBackOnTheControlThatOpenedIt)
{
    // A box answered by keys: the program's message, its question, its
    // chooser, the rename box over the window and the text prompt of a form.
    struct Case
    {
        const char* name;
        std::function<juce::Component& (EditorWindow&)> opener;
        const char* answer;
        // Only the New RIN case edits first, since its question is asked about a modified file.
        bool edits = false;
    };

    const Case cases[] = {
        { "message after Save RIN", [] (EditorWindow& w) -> juce::Component& { return requireComponent (*w.page, "Save RIN"); }, "Return" },
        { "question before New RIN", [] (EditorWindow& w) -> juce::Component& { return requireComponent (*w.page, "New RIN"); }, "Escape", true },
        { "chooser of Load RIN(s)", [] (EditorWindow& w) -> juce::Component& { return requireComponent (*w.page, "Load RIN(s)"); }, "Escape" },
        { "rename box", [] (EditorWindow& w) -> juce::Component& { return w.main->getHeader().getRenameButton(); }, "Escape" },
        { "prompt for a participant's link",
          [] (EditorWindow& w) -> juce::Component&
          {
              // The participants tab is clicked first so the prompt's button is showing; the first
              // button of that name is used.
              click (requireComponent<juce::Button> (*w.page, "Participants"));
              return *findAllComponents (*w.page, "Load Participant From Vellum URL").getFirst();
          },
          "Escape" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProgramDialogs dialogs;
        EditorWindow w;
        ASSERT_TRUE (w.start (w.write ("song.rin", RinFixtures::typicalRecording()))) << focusedName();

        if (c.edits)
        {
            ASSERT_TRUE (editArtist (w));
        }

        auto& opener = c.opener (w);
        ASSERT_TRUE (opener.isShowing());
        // The opener is given the keys directly; the Return below presses it.
        opener.grabKeyboardFocus();
        ASSERT_TRUE (RealKeys::waitForFocusOn (opener)) << focusedName();

        int answered = 0;
        // Counts keys the handler sent, one per modal box.
        WhileModal boxes ([&] (juce::Component&) { answered += RealKeys::press (c.answer) ? 1 : 0; });

        ASSERT_TRUE (RealKeys::press ("Return"));

        // The rename box lies in the window: Escape in its field closes it.
        auto& renameBox = w.main->getRenameBox();
        // The rename box is not modal, so the handler never sees it; the wait ends on whichever
        // comes first.
        ASSERT_TRUE (pumpUntil ([&] { return renameBox.isVisible() || answered > 0; }));

        if (renameBox.isVisible())
        {
            ASSERT_TRUE (RealKeys::waitForFocus ([&] (juce::Component* f) { return f != nullptr && renameBox.isParentOf (f); }));
            ASSERT_TRUE (RealKeys::press (c.answer));
        }

        // Both modal boxes and the rename box must be gone before the focus is checked.
        ASSERT_TRUE (pumpUntil ([&] { return noModalWindow() && ! w.main->getRenameBox().isVisible(); }));
        ASSERT_TRUE (pumpPostedMessages());

        EXPECT_TRUE (RealKeys::waitForFocusOn (opener)) << focusedName();
    }
}

// Shows a message far taller than its box and checks that Page Down, End, Page Up, Home, Down and
// Up scroll its text, with the keys on the text and on a button, and that Escape still answers it.
TEST (KeysOnly, PageKeysHomeEndAndTheArrowsScrollTheTextOfABoxLongerThanTheBox)
{
    // The program's boxes, in its look.
    ProgramDialogs dialogs;
    LightTheme theme;
    // Set as default so the box is drawn in the program's look; reset to nullptr at the end, since
    // the theme is local.
    juce::LookAndFeel::setDefaultLookAndFeel (&theme);
    juce::StringArray lines { "The participant will be added to these files:" };

    // Sixty numbered paths, "01" to "60" by paddedLeft, make the text taller than the box.
    for (int i = 1; i <= 60; ++i)
        lines.add ("/home/kay/Music/Album/" + juce::String (i).paddedLeft ('0', 2) + " - Track.rin");

    lines.add ("Continue?");

    juce::StringArray failures;
    auto expect = [&] (bool condition, const juce::String& what) { if (! condition) failures.add (what); };

    WhileModal box ([&] (juce::Component& modal)
    {
        // Only the program's MessageBoxWindow has the text view checked; any other box is closed
        // with 0.
        auto* window = dynamic_cast<MessageBoxWindow*> (&modal);

        if (window == nullptr)
        {
            failures.add ("not the program's box");
            return modal.exitModalState (0);
        }

        auto& text = window->getTextView();
        auto* view = findAllComponents<juce::Viewport> (text).getFirst();

        if (view == nullptr)
            return modal.exitModalState (0);

        // top is the current scroll offset; bottom is the largest, content height minus view
        // height, e.g. 1200 - 300 = 900.
        const auto top = [view] { return view->getViewPositionY(); };
        const auto bottom = [view] { return view->getViewedComponent()->getHeight() - view->getViewHeight(); };
        expect (bottom() > 0, "the text is longer than the box");
        expect (top() == 0, "the text starts at its top");

        struct Step { const char* key; std::function<bool (int)> done; const char* what; };
        // Each step's check gets the offset before its key; Down must move by less than 40 pixels,
        // a line rather than a page.
        const Step steps[] = {
            { "Next",  [&] (int was) { return top() > was; },                  "Page Down scrolls down" },
            { "End",   [&] (int)     { return top() == bottom(); },            "End shows the last line" },
            { "Prior", [&] (int was) { return top() < was; },                  "Page Up scrolls up" },
            { "Home",  [&] (int)     { return top() == 0; },                   "Home shows the first line" },
            { "Down",  [&] (int was) { return top() > was && top() < 40; },    "Down scrolls a line" },
            { "Up",    [&] (int)     { return top() == 0; },                   "Up scrolls back a line" },
        };

        // Wherever the box's keys are: on its text, or on a button.
        for (auto* keysOn : { "the text", "the first button" })
        {
            // The text view is cast to a plain component so both branches give the same type.
            auto& control = juce::String (keysOn) == "the text" ? (juce::Component&) text : requireComponent (*window, "OK");
            control.grabKeyboardFocus();
            expect (RealKeys::waitForFocusOn (control), juce::String ("the keys on ") + keysOn);
            int before = 0;

            for (const auto& step : steps)
            {
                // Taken just before Page Up, while End has the text at its last line.
                if (juce::String (step.key) == "Prior")
                    keepSnapshot (*window, "long-box-text-at-its-end.png");

                before = top();
                // Failures are collected rather than asserted, so every step still runs and the
                // box is still answered.
                expect (RealKeys::press (step.key) && pumpUntil ([&] { return step.done (before); }),
                        juce::String (step.what) + " (keys on " + keysOn + ")");
            }
        }

        // The keys stay with the box's buttons: Escape still answers.
        RealKeys::press ("Escape");
    });

    // Escape answers Cancel, so askQuestion returns false.
    const auto answer = Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "Add to Loaded RINs",
                                                    lines.joinIntoString ("\n"), "OK", "Cancel");
    EXPECT_FALSE (answer);
    // Exactly one box went modal.
    EXPECT_EQ (box.getHandled().size(), 1);
    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("; ");
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
