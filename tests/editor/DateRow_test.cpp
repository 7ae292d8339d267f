#include "EditorPageHarness.h"

#include "documents/RinReader.h"
#include "editor/ParticipantEditorContainer.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

namespace
{
    using DateNote = ComboBoxesWithLabel<BrdlComboBox>::Note;

    /** One date row of the page: where a record keeps its date, and where
        the page shows it. */
    struct DateRowKind
    {
        const char* name;
        juce::String (*dateOf) (const Recording&);
        const char* boxPrefix;      // the ids of its boxes, before " Year", " Month" and " Day"
        const char* noteId;
        int participant;            // the form that holds it, or -1 for the recording details
    };

    const DateRowKind dateRows[] = {
        { "mastering date",  [] (const Recording& r) { return r.details.dateMastered; },                "Date Mastered", "Date Mastered Note", -1 },
        { "release date",    [] (const Recording& r) { return r.details.releaseDate; },                 "Release Date",  "Release Date Note",  -1 },
        { "birth date",      [] (const Recording& r) { return r.participants[0].birthDate; },           "Birth",         "Birth Date Note",    0 },
        { "started role",    [] (const Recording& r) { return r.participants[0].participationDate; },   "Started",       "Started Role Note",  0 },
        { "session date",    [] (const Recording& r) { return r.participants[1].participationDate; },   "Started",       "Started Role Note",  1 },
    };

    /** A record holding the date in every kind of date row: the mastering
        and release dates, a singer's birth date and start in the role, and
        the date of a studio session. */
    Recording recordDated (const juce::String& date)
    {
        auto record = makeTrack ("Artist", "Dated Song", "Dated Album", "1");
        record.details.dateMastered = date;
        record.details.releaseDate = date;
        record.participants.getReference (0).birthDate = date;
        record.participants.getReference (0).participationDate = date;

        Participant studio;
        studio.name = "Room A";
        studio.index = 2;
        studio.role = { "Studio", "Tracking" };
        studio.participationDate = date;
        record.participants.add (studio);
        return record;
    }

    /** The page with a dated file loaded, showing the tab of the row. */
    struct DatedPage
    {
        explicit DatedPage (const juce::String& date)
            : file (writeTrack (home.folder(), "dated.rin", recordDated (date)))
        {
            dialogs->answerOpenChooser ({ file });
            h.click ("Load RIN(s)");
        }

        /** The component that holds a row's boxes, its tab shown. */
        juce::Component& formOf (const DateRowKind& row)
        {
            if (row.participant < 0)
            {
                h.click ("Recording Details");
                return h.page;
            }

            h.click ("Participants");
            auto* list = h.findFirst<ParticipantEditorContainer>();
            auto* form = list != nullptr ? list->getEditor (row.participant) : nullptr;

            if (form == nullptr)
                throw std::runtime_error ("no participant form");

            return *form;
        }

        juce::ComboBox& box (const DateRowKind& row, const char* part)
        {
            return requireComponent<juce::ComboBox> (formOf (row), juce::String (row.boxPrefix) + " " + part);
        }

        const DateNote& note (const DateRowKind& row)
        {
            return requireComponent<DateNote> (formOf (row), row.noteId);
        }

        /** What the row's note says of the date: its first line. The second
            says what the user can do about it. */
        juce::String noteOf (const DateRowKind& row)
        {
            return note (row).getText().upToFirstOccurrenceOf ("\n", false, false);
        }

        /** Chooses an item of a box as a user does, by its text. */
        void choose (const DateRowKind& row, const char* part, const juce::String& text)
        {
            auto& target = box (row, part);

            for (int i = 0; i < target.getNumItems(); ++i)
            {
                if (target.getItemText (i) == text)
                {
                    target.setSelectedId (target.getItemId (i), juce::sendNotificationAsync);
                    h.pump();
                    return;
                }
            }

            ADD_FAILURE() << row.name << ": no item " << text << " in the " << part << " box";
        }

        /** A key pressed on a box that holds the keyboard focus. */
        void press (const DateRowKind& row, const char* part, int keyCode)
        {
            auto& target = box (row, part);
            target.grabKeyboardFocus();
            target.keyPressed (juce::KeyPress (keyCode));
            h.pump();
        }

        void save()
        {
            const auto shown = dialogs->messages().size();
            h.click ("Save RIN");
            ASSERT_TRUE (dialogs->waitForMessages (shown + 1));
            ASSERT_EQ (dialogs->messages().back().title, "Success!") << dialogs->messages().back().text;
        }

        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        EditorPageHarness h;
        juce::File file;
    };
}

//==============================================================================
TEST (DateRows, ADateNotTouchedIsWrittenBackAsItWasReadAndShownAsFarAsTheBoxesCan)
{
    struct Case { const char* date; const char* year; const char* month; const char* day; const char* kept; };
    const Case cases[] = {
        { "1975",       "1975", "",   "",   "" },
        { "2018-05",    "2018", "05", "",   "" },
        { "2018-5-7",   "2018", "05", "07", "" },
        { "2018-05-07", "2018", "05", "07", "" },
        { "",           "",     "",   "",   "" },
        { "05/07/2018", "",     "",   "",   "Kept: 05/07/2018" },
        { "circa 1970", "",     "",   "",   "Kept: circa 1970" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("date \"") + c.date + "\"");
        DatedPage page (c.date);
        const auto read = readRinFile (page.file);

        for (const auto& row : dateRows)
        {
            SCOPED_TRACE (row.name);
            ASSERT_EQ (row.dateOf (read), c.date) << "the file holds the date";
            EXPECT_EQ (page.box (row, "Year").getText(), c.year);
            EXPECT_EQ (page.box (row, "Month").getText(), c.month);
            EXPECT_EQ (page.box (row, "Day").getText(), c.day);
            EXPECT_EQ (page.noteOf (row), c.kept);

            // A kept text stands where the month and day boxes were.
            const auto kept = juce::String (c.kept).isNotEmpty();
            EXPECT_EQ (page.note (row).isVisible(), kept);
            EXPECT_TRUE (page.box (row, "Year").isVisible());
            EXPECT_EQ (page.box (row, "Month").isVisible(), ! kept);
            EXPECT_EQ (page.box (row, "Day").isVisible(), ! kept);

            if (kept)
            {
                EXPECT_EQ (page.note (row).getX(), page.box (row, "Month").getX());
            }
        }

        page.h.click ("Recording Details");
        page.h.type ("Tempo", "123");
        page.save();

        const auto written = readRinFile (page.file);
        EXPECT_EQ (written.details.tempo, "123");

        for (const auto& row : dateRows)
        {
            SCOPED_TRACE (row.name);
            EXPECT_EQ (row.dateOf (written).toStdString(), row.dateOf (read).toStdString());
        }
    }
}

TEST (DateRows, WhatTheUserChoosesIsWrittenAsYearYearAndMonthOrWholeDate)
{
    // Each choice is made in every row of a file whose dates the boxes cannot
    // show, from the year on; leaving a box alone is nullptr.
    struct Case { const char* name; const char* year; const char* month; const char* day; const char* written; };
    const Case cases[] = {
        { "year alone",            "2019", nullptr, nullptr, "2019" },
        { "year and month",        "2019", "3",     nullptr, "2019-03" },
        { "whole date",            "2019", "11",    "7",     "2019-11-07" },
        { "day without its month", "2019", nullptr, "7",     "2019" },
        { "None",                  "None", nullptr, nullptr, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DatedPage page ("circa 1970");

        for (const auto& row : dateRows)
        {
            SCOPED_TRACE (row.name);

            if (c.year != nullptr)
                page.choose (row, "Year", c.year);

            if (c.month != nullptr)
                page.choose (row, "Month", c.month);

            if (c.day != nullptr)
                page.choose (row, "Day", c.day);

            // A year replaces the kept text; "None" says that it goes.
            const auto removes = juce::String (c.year) == "None";
            EXPECT_EQ (page.noteOf (row), removes ? "Removed: circa 1970" : "");
            EXPECT_EQ (page.box (row, "Month").isVisible(), ! removes);
        }

        page.save();
        const auto written = readRinFile (page.file);

        for (const auto& row : dateRows)
        {
            SCOPED_TRACE (row.name);
            EXPECT_EQ (row.dateOf (written), c.written);
        }
    }
}

TEST (DateRows, AChoiceOverAPartialDateKeepsWhatIsStillShown)
{
    // Over a year read alone: a release month chosen; a mastering day chosen
    // and taken back with "None"; a birth month and day whose year is taken
    // back, which leaves no date at all.
    DatedPage page ("2018");
    const auto& mastered = dateRows[0];
    const auto& release = dateRows[1];
    const auto& birth = dateRows[2];

    page.choose (release, "Month", "4");
    page.choose (mastered, "Month", "12");
    page.choose (mastered, "Day", "31");
    page.choose (mastered, "Day", "None");
    page.choose (birth, "Month", "3");
    page.choose (birth, "Day", "7");
    page.choose (birth, "Year", "None");
    page.save();

    const auto written = readRinFile (page.file);
    EXPECT_EQ (written.details.releaseDate, "2018-04");
    EXPECT_EQ (written.details.dateMastered, "2018-12");
    EXPECT_EQ (written.participants[0].birthDate, "");
    EXPECT_EQ (written.participants[0].participationDate, "2018");
}

TEST (DateRows, ArrowKeysNoneAndAChosenYearOverEachKindOfDateWriteWhatTheRowShows)
{
    // The newest year each kind of row offers: the release date's list starts
    // a year ahead.
    const auto thisYear = juce::Time::getCurrentTime().getYear();
    auto newestYear = [&] (const DateRowKind& row) { return juce::String (thisYear + (juce::String (row.name) == "release date" ? 1 : 0)); };

    struct Date { const char* name; const char* text; };
    const Date dates[] = {
        { "kept text",    "05/07/2018" },
        { "partial date", "2019-03" },
        { "whole date",   "2018-05-07" },
    };

    enum class Action { downAndUp, down, none, year };
    struct Case { const char* name; Action action; };
    const Case actions[] = {
        { "Down, then Up",     Action::downAndUp },
        { "Down",              Action::down },
        { "\"None\" chosen", Action::none },
        { "2001 chosen",       Action::year },
    };

    // What each row writes, from the date read and the row's newest year.
    auto expected = [] (const Date& date, Action action, const juce::String& newest) -> juce::String
    {
        const juce::String text (date.text);
        const auto kept = text.contains ("/");

        switch (action)
        {
            case Action::downAndUp: return text;
            case Action::down:      return kept ? newest : juce::String (text.getIntValue() - 1) + text.substring (4);
            case Action::none:      return {};
            case Action::year:      return kept ? juce::String ("2001") : "2001" + text.substring (4);
        }

        return {};
    };

    for (const auto& date : dates)
    {
        for (const auto& action : actions)
        {
            SCOPED_TRACE (juce::String (date.name) + ", " + action.name);
            DatedPage page (date.text);

            for (const auto& row : dateRows)
            {
                SCOPED_TRACE (row.name);

                switch (action.action)
                {
                    case Action::downAndUp:
                        page.press (row, "Year", juce::KeyPress::downKey);
                        EXPECT_NE (page.box (row, "Year").getText(), "") << "Down reaches a year";
                        page.press (row, "Year", juce::KeyPress::upKey);
                        break;

                    case Action::down:
                        page.press (row, "Year", juce::KeyPress::downKey);
                        break;

                    case Action::none:  page.choose (row, "Year", "None"); break;
                    case Action::year:  page.choose (row, "Year", "2001"); break;
                }

                // The row says what a save will write: the kept text while it
                // stands, the date removed once "None" took it.
                const auto keptStands = juce::String (date.text).contains ("/") && action.action == Action::downAndUp;
                EXPECT_EQ (page.noteOf (row), keptStands ? "Kept: " + juce::String (date.text)
                                                       : action.action == Action::none ? "Removed: " + juce::String (date.text)
                                                                                       : juce::String());
                EXPECT_NE (page.box (row, "Year").getText(), "None") << "the arrows never choose \"None\"";

                if (keptStands)
                {
                    EXPECT_TRUE (page.note (row).getText().endsWith ("\nChoose a year to replace it")) << page.note (row).getText();
                }
            }

            page.h.click ("Recording Details");
            page.h.type ("Tempo", "99");
            page.save();
            const auto written = readRinFile (page.file);

            for (const auto& row : dateRows)
            {
                SCOPED_TRACE (row.name);
                EXPECT_EQ (row.dateOf (written).toStdString(), expected (date, action.action, newestYear (row)).toStdString());
            }
        }
    }
}

TEST (DateRows, AnEmptyRowStepsFromNothingToTheNewestYearAndBackAndNeverOntoNone)
{
    DatedPage page ("");
    const auto& birth = dateRows[2];
    auto& year = page.box (birth, "Year");

    page.press (birth, "Year", juce::KeyPress::upKey);
    EXPECT_EQ (year.getSelectedId(), 0) << "Up from nothing chosen stays there";

    page.press (birth, "Year", juce::KeyPress::downKey);
    EXPECT_EQ (year.getText(), juce::String (juce::Time::getCurrentTime().getYear()));
    page.press (birth, "Year", juce::KeyPress::downKey);
    EXPECT_EQ (year.getText(), juce::String (juce::Time::getCurrentTime().getYear() - 1));

    page.press (birth, "Year", juce::KeyPress::upKey);
    page.press (birth, "Year", juce::KeyPress::upKey);
    EXPECT_EQ (year.getSelectedId(), 0);
    EXPECT_EQ (page.noteOf (birth), "");

    // A shown year is never stepped away to nothing.
    page.choose (birth, "Year", "1878");
    page.press (birth, "Year", juce::KeyPress::downKey);
    EXPECT_EQ (year.getText(), "1878") << "the last year stays";
}
