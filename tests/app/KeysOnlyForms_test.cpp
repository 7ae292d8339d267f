/*
 * Drives the "Prepare Credits" forms by real keys with scripted messages. FormWindow writes
 * song.rin, opens it, reaches the form holding a control by clicking its tab, presses keys on a
 * control that holds the keys, and saves, reporting success by the title of the newest scripted
 * message. The tests step date boxes with arrows and check the saved file, check that an actions
 * box acts only on a choice made in its menu, and move the keys between the list of loaded files
 * and the form with F6.
 */
#include "KeysOnlyUser.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "editor/EditorContainer.h"
#include "editor/ParticipantEditorContainer.h"
#include "editor/RecentProjectButton.h"
#include "publishing/RecordingEntry.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/WhileModal.h"

#include <gtest/gtest.h>

using namespace KeysOnlyUser;

namespace
{
    /** The program with a file of the user's open on "Prepare Credits"; its
        messages are scripted, and its keys are real. */
    struct FormWindow
    {
        // Keeps the written file so the tests can read back what Save wrote.
        bool start (const Recording& record) { return program.start (file = program.write ("song.rin", record)); }

        /** The form that holds a control: the recording details, or the
            participant of that place, its tab shown. */
        juce::Component& form (int participant)
        {
            // Clicking the tab makes its controls showing before one is returned.
            click (requireComponent<juce::Button> (*program.page, participant < 0 ? "Recording Details" : "Participants"));

            if (participant < 0)
                return *program.page;

            auto* list = findAllComponents<ParticipantEditorContainer> (*program.page).getFirst();
            // The editor for that participant's place in the first participant list.
            return *list->getEditor (participant);
        }

        /** A key pressed on a control that holds the keys. */
        bool press (juce::Component& control, const juce::String& key)
        {
            control.grabKeyboardFocus();
            // Posted messages are run so the key's effect is done before the next step.
            return RealKeys::waitForFocusOn (control) && RealKeys::press (key) && pumpPostedMessages();
        }

        bool save()
        {
            // Counted before the click so only a new message counts: with 2 shown, it waits for a
            // third and checks it is "Success!".
            const auto shown = dialogs->messages().size();
            click (requireComponent<juce::Button> (*program.page, "Save RIN"));
            return dialogs->waitForMessages (shown + 1) && dialogs->messages().back().title == "Success!";
        }

        // Declared before program, so it is constructed before it and destroyed after it.
        ScriptedDialogs::Installation dialogs;
        EditorWindow program;
        juce::File file;
    };
}

TEST (KeysOnly, ArrowsOnTheMonthAndDayBoxesStepFromWhatTheyShowAndTheFileHoldsWhatTheRowShows)
{
    struct Row
    {
        const char* name;
        const char* prefix;   // the ids of its boxes, before " Month" and " Day"
        int participant;      // -1: the recording details
        juce::String (*dateOf) (const Recording&);
    };

    const Row rows[] = {
        { "mastering date", "Date Mastered", -1, [] (const Recording& r) { return r.details.dateMastered; } },
        { "release date",   "Release Date",  -1, [] (const Recording& r) { return r.details.releaseDate; } },
        { "birth date",     "Birth",          0, [] (const Recording& r) { return r.participants[0].birthDate; } },
        { "started role",   "Started",        0, [] (const Recording& r) { return r.participants[0].participationDate; } },
    };

    struct Case
    {
        const char* date;
        const char* box;
        const char* key;
        const char* written;
    };

    // Inside the range an arrow steps the month or day; at an end (December Down, January Up, day
    // 01 Up) the value stays; stepping the month keeps the day, and a month-only date stays
    // month-only.
    const Case cases[] = {
        { "2019-03",    "Month", "Down", "2019-04" },
        { "2019-03",    "Month", "Up",   "2019-02" },
        { "2019-12",    "Month", "Down", "2019-12" },
        { "2019-01",    "Month", "Up",   "2019-01" },
        { "2018-05-07", "Month", "Down", "2018-06-07" },
        { "2018-05-07", "Month", "Up",   "2018-04-07" },
        { "2018-05-07", "Day",   "Down", "2018-05-08" },
        { "2018-05-07", "Day",   "Up",   "2018-05-06" },
        { "2018-05-01", "Day",   "Up",   "2018-05-01" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " on the " + c.box + " box of " + c.date);

        // All four rows start from the same date, so one case checks every row.
        auto record = RinFixtures::typicalRecording();
        record.details.dateMastered = c.date;
        record.details.releaseDate = c.date;
        record.participants.getReference (0).birthDate = c.date;
        record.participants.getReference (0).participationDate = c.date;

        FormWindow w;
        ASSERT_TRUE (w.start (record)) << focusedName();

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            // A box's id is the row's prefix plus the box, e.g. "Release Date Month".
            auto& box = requireComponent<juce::ComboBox> (w.form (row.participant), juce::String (row.prefix) + " " + c.box);
            ASSERT_TRUE (w.press (box, c.key));
        }

        ASSERT_TRUE (w.save());
        // The saved file is read back, so the check is on what the file holds.
        const auto written = readRinFile (w.file);

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            EXPECT_EQ (row.dateOf (written), juce::String (c.written));
        }
    }
}

TEST (KeysOnly, AnArrowOnAnActionsBoxActsOnNothingAndReturnOpensItsMenu)
{
    KeptSession user;
    // Two entries are seeded for this account.
    ASSERT_EQ (user.standin.seedCatalogue ("keys@vellum.test", 2, 1), 2);
    ScriptedDialogs::Installation dialogs;
    Application application;
    ASSERT_TRUE (user.start (application)) << focusedName();
    auto& page = application.getMainWindow()->getMainComponent()->getEntriesPage();

    ASSERT_TRUE (pumpUntil ([&] { return findAllComponents<RecordingEntry::ActionsBox> (page).size() >= 2; }));
    auto& box = *findAllComponents<RecordingEntry::ActionsBox> (page).getFirst();
    box.grabKeyboardFocus();
    ASSERT_TRUE (RealKeys::waitForFocusOn (box));

    // Counts requests that change something: every non-GET request other than account/check.
    auto changes = [&]
    {
        int count = 0;

        for (const auto& request : user.standin.journal())
            count += request.method != "GET" && request.endpoint != "account/check" ? 1 : 0;

        return count;
    };

    // The arrows choose nothing: nothing is sent, asked or said.
    for (auto* key : { "Down", "Down", "Up", "Right", "Left" })
    {
        SCOPED_TRACE (key);
        ASSERT_TRUE (RealKeys::press (key));
        ASSERT_TRUE (pumpPostedMessages());
        ASSERT_TRUE (pumpUntilIdle ([&] { return noModalWindow() && ! page.isBusy(); }));
        EXPECT_EQ (changes(), 0);
        // 0 means nothing is chosen.
        EXPECT_EQ (box.getSelectedId(), 0);
        EXPECT_TRUE (dialogs->messages().empty());
    }

    // Return opens the menu; Escape closes it with nothing chosen.
    ASSERT_TRUE (RealKeys::press ("Return"));
    ASSERT_TRUE (pumpUntil ([&] { return box.isPopupActive(); }));
    ASSERT_TRUE (RealKeys::press ("Escape"));
    ASSERT_TRUE (pumpUntil ([&] { return ! box.isPopupActive(); }));
    ASSERT_TRUE (pumpUntilIdle ([&] { return noModalWindow() && ! page.isBusy(); }));
    EXPECT_EQ (changes(), 0);

    // A choice in the menu, made by Return, acts.
    ASSERT_TRUE (RealKeys::press ("Return"));
    ASSERT_TRUE (pumpUntil ([&] { return box.isPopupActive(); }));
    // One item chosen by keys must send exactly one request, a PUT to recordings, and show a
    // message.
    ASSERT_TRUE (RealKeys::press ("Down") && RealKeys::press ("Return"));
    EXPECT_TRUE (pumpUntil ([&] { return changes() == 1 && ! dialogs->messages().empty(); }));
    EXPECT_EQ (user.standin.journalFor ("PUT recordings").size(), 1u);

    application.shutdown();
}

TEST (KeysOnly, F6TakesTheKeysFromTheListOfLoadedFilesToTheFormAndBack)
{
    FormWindow w;
    ASSERT_TRUE (w.start (RinFixtures::typicalRecording())) << focusedName();

    // Forty files listed, the form some ninety Tab stops away.
    for (int i = 1; i <= 40; ++i)
    {
        // Forty loaded files put the form far down the Tab order, so only F6 reaches it in one
        // key.
        auto record = RinFixtures::typicalRecording();
        record.details.title = "Track " + juce::String (i);
        record.details.trackNumber = juce::String (i);
        const auto file = w.program.user.home.folder().getChildFile ("track" + juce::String (i) + ".rin");
        ASSERT_TRUE (RinWriter (record).writeToFile (file));
        ASSERT_TRUE (w.program.page->loadRinFile (file));
    }

    ASSERT_TRUE (pumpPostedMessages());
    auto& list = requireComponent (*w.program.page, "Loaded RINs");
    // The open file's row is the toggled-on row inside the Loaded RINs list.
    auto isOpenRow = [&] (juce::Component* c)
    {
        auto* row = dynamic_cast<RecentProjectButton*> (c);
        return row != nullptr && list.isParentOf (row) && row->getToggleState();
    };
    RecentProjectButton* openRow = nullptr;

    // If several rows were toggled on, the last one is kept.
    for (auto* row : findAllComponents<RecentProjectButton> (list))
        if (isOpenRow (row))
            openRow = row;

    ASSERT_NE (openRow, nullptr);

    // From the open file's row to the form's first field, and back.
    auto& artist = requireComponent<juce::TextEditor> (*w.program.page, "Artist Name");
    // From the row, F6 goes to the form's first field, the artist name.
    ASSERT_TRUE (w.press (*openRow, "F6"));
    EXPECT_TRUE (RealKeys::waitForFocusOn (artist)) << focusedName();
    ASSERT_TRUE (RealKeys::press ("F6"));
    EXPECT_TRUE (RealKeys::waitForFocus (isOpenRow)) << focusedName();

    // Back to where the user left the form, on another tab too.
    auto& title = requireComponent<juce::TextEditor> (*w.program.page, "Song Name");
    // From Song Name F6 goes to the row, and F6 again returns to Song Name, not to the form's
    // first field.
    ASSERT_TRUE (w.press (title, "F6"));
    EXPECT_TRUE (RealKeys::waitForFocus (isOpenRow)) << focusedName();
    ASSERT_TRUE (RealKeys::press ("F6"));
    EXPECT_TRUE (RealKeys::waitForFocusOn (title)) << focusedName();

    // With the Participants tab shown, F6 from the row must land inside the participant's form.
    auto& participants = w.form (0);
    ASSERT_TRUE (w.press (*openRow, "F6"));
    EXPECT_TRUE (RealKeys::waitForFocus ([&] (juce::Component* c) { return c != nullptr && participants.isParentOf (c); }))
        << focusedName();
}
