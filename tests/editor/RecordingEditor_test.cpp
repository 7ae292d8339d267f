/*
 * Tests the recording form by pushing RecordingDetails in with setRecordingDetails, letting posted
 * messages run, and reading the values back. They check how the format, rate, depth and date boxes
 * change each other, how the digit-only and duration editors behave, and how the form's values are
 * written into RIN files loaded through a RinDocument. Form wraps one sized editor, and settle
 * runs queued box notifications before any read. BatchWrites attaches a document, writes fixture
 * files to a temporary folder, loads them and only then fills the form. Dialogs are scripted, so
 * questions get set answers and messages are recorded for checking.
 */
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "editor/RecordingEditor.h"
#include "editor/TrackEntry.h"
#include "look/LabelledEditor.h"
#include "look/LightTheme.h"
#include "model/RecordingFormats.h"
#include "service/ServiceAddress.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/RinFixtures.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    // Asynchronous box notifications land before the form is read back, as
    // they would between two user actions.
    void settle()
    {
        // Every test that changes a box and then reads derived state calls this first; without it
        // the read would see the form as it was before the notification.
        pumpPostedMessages();
    }

    // Tests that reuse one Form across table cases, such as the flag and format tables, expect
    // each setRecordingDetails to overwrite whatever the previous case left behind.
    struct Form
    {
        // Gives the editor bounds so its children are laid out before lookups or snapshots; the
        // pixel tests sample coordinates inside this 900-wide area.
        Form()  { editor.setSize (900, RecordingEditor::preferredHeight); }

        // Ids are the strings the editor gives its children, such as "Track Number" or "Album / EP
        // Name".
        juce::TextEditor& field (const juce::String& id) { return requireComponent<juce::TextEditor> (editor, id); }
        juce::ComboBox& box (const juce::String& id)     { return requireComponent<juce::ComboBox> (editor, id); }

        // Returns the form's reading of the input, so the result shows what it normalises, e.g.
        // containsSamples "true" comes back as "Yes".
        RecordingDetails roundTrip (const RecordingDetails& details)
        {
            editor.setRecordingDetails (details);
            settle();
            return editor.getRecordingDetails();
        }

        RecordingEditor editor;
    };

    // Collects every item's text in index order, so a whole list, including its leading "None", is
    // checked with one equality.
    juce::StringArray itemTexts (const juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    // Builds a record whose release values ("Old Release", UPC "111", track "3", Analog source,
    // notes "kept") let the batch tests see which fields a write replaces and which survive.
    Recording recordOnRelease (const juce::String& title, const juce::String& containsSamples, const juce::String& isExplicit)
    {
        Recording recording;
        recording.details = RecordingDetails ("Artist", title);
        recording.details.releaseTitle = "Old Release";
        recording.details.upc = "111";
        recording.details.trackNumber = "3";
        recording.details.sourceFormat = "Analog";
        recording.details.containsSamples = containsSamples;
        recording.details.isExplicit = isExplicit;
        recording.details.privateNotes = "kept";
        // The album is derived after every detail is set, so it carries the same release title,
        // UPC and track number as the details.
        recording.albums.add (albumFromDetails (recording.details));
        return recording;
    }
}

//==============================================================================
TEST (RecordingEditor, YesNoFlagsReadBothFormsAndKeepAnEmptyFlagEmpty)
{
    // Inputs use both spellings a file may hold ("true"/"false", "Explicit"/"NotExplicit") and the
    // form's own "Yes"/"No"; all come back as Yes or No, and an empty flag stays empty rather than
    // becoming No.
    struct Case { const char* samples; const char* isExplicit; const char* samplesBack; const char* explicitBack; };
    const Case cases[] = {
        { "true", "Explicit", "Yes", "Yes" },
        { "false", "NotExplicit", "No", "No" },
        { "Yes", "Yes", "Yes", "Yes" },
        { "No", "No", "No", "No" },
        { "", "", "", "" },
    };

    // The form is reused, so the empty last case also shows that the "No" from the case before it
    // is not held over.
    Form form;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.samples);
        RecordingDetails details ("A", "T");
        details.containsSamples = c.samples;
        details.isExplicit = c.isExplicit;

        auto back = form.roundTrip (details);
        EXPECT_EQ (back.containsSamples, c.samplesBack);
        EXPECT_EQ (back.isExplicit, c.explicitBack);
    }
}

TEST (RecordingEditor, RatesAndDepthsFollowTheFormat)
{
    // Shown texts carry the unit ("44.1k", "24-bit") while read-back values do not; DSD rates show
    // without "k", and Analog has no lists, so its empty values stay empty.
    struct Case { const char* format; const char* rate; const char* depth; const char* rateShown; const char* depthShown; const char* rateBack; const char* depthBack; };
    const Case cases[] = {
        { "PCM(WAV)", "44.1", "24", "44.1k", "24-bit", "44.1", "24" },
        { "PCM(WAV)", "176.4", "32", "176.4k", "32-bit", "176.4", "32" },
        { "PCM(WAV)", "174.4", "16", "176.4k", "16-bit", "176.4", "16" },
        { "DSD", "2.8", "1", "2.8", "1-bit", "2.8", "1" },
        { "Analog", "", "", "", "", "", "" },
    };

    Form form;

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.format) + " " + c.rate);
        RecordingDetails details ("A", "T");
        details.sourceFormat = c.format;
        details.sourceSampleRate = c.rate;
        details.sourceBitDepth = c.depth;
        // Source and mix get the same values, so checking the source rate and the mix depth covers
        // one box of each group.
        details.mixFormat = c.format;
        details.mixSampleRate = c.rate;
        details.mixBitDepth = c.depth;

        form.editor.setRecordingDetails (details);
        settle();
        EXPECT_EQ (form.box ("Source Sample Rate").getText(), c.rateShown);
        EXPECT_EQ (form.box ("Mix Bit Depth").getText(), c.depthShown);

        auto back = form.editor.getRecordingDetails();
        EXPECT_EQ (back.sourceFormat, c.format);
        EXPECT_EQ (back.sourceSampleRate, c.rateBack);
        EXPECT_EQ (back.sourceBitDepth, c.depthBack);
        EXPECT_EQ (back.mixSampleRate, c.rateBack);
        EXPECT_EQ (back.mixBitDepth, c.depthBack);
    }
}

// The rate and depth lists hold only what the chosen format allows, and changing the format drops
// a selection the new format cannot show.
TEST (RecordingEditor, ChoosingAFormatOffersItsListsOnly)
{
    Form form;
    auto& format = form.box ("Source Format");
    auto& rate = form.box ("Source Sample Rate");
    auto& depth = form.box ("Source Bit Depth");

    EXPECT_EQ (itemTexts (format), juce::StringArray ({ "None", "PCM(WAV)", "DSD", "Analog" }));
    EXPECT_EQ (itemTexts (rate), juce::StringArray ({ "None" }));

    format.setText ("PCM(WAV)", juce::sendNotificationSync);
    // One item for "None" plus one for each PCM rate.
    EXPECT_EQ (rate.getNumItems(), 1 + pcmSampleRates().size());
    // Picks items other than the first so the DSD step can show the selection being reset.
    rate.setSelectedId (2, juce::sendNotificationSync);
    depth.setSelectedId (3, juce::sendNotificationSync);

    format.setText ("DSD", juce::sendNotificationSync);
    settle();
    EXPECT_EQ (itemTexts (rate), juce::StringArray ({ "None", "2.8", "5.6", "11.2" }));
    EXPECT_EQ (itemTexts (depth), juce::StringArray ({ "None", "1-bit" }));
    // Id 0 means nothing is selected in a JUCE ComboBox: the PCM rate picked before is not carried
    // into the DSD list.
    EXPECT_EQ (rate.getSelectedId(), 0);

    format.setText ("Analog", juce::sendNotificationSync);
    EXPECT_EQ (itemTexts (rate), juce::StringArray ({ "None" }));
    EXPECT_EQ (itemTexts (depth), juce::StringArray ({ "None" }));
}

TEST (RecordingEditor, DatesAndDurationConvertBothWays)
{
    // Release and mastering dates keep partial forms such as "2018" or "2018--" exactly; durations
    // come back padded to hh:mm:ss, with "3:45" read as hours and minutes, giving "03:45:00".
    struct Case { const char* field; const char* value; const char* back; };
    const Case cases[] = {
        { "releaseDate", "2018-5-7", "2018-5-7" },
        { "releaseDate", "2018", "2018" },
        { "releaseDate", "2018--", "2018--" },
        { "releaseDate", "", "" },
        { "dateMastered", "2018-5-7", "2018-5-7" },
        { "dateMastered", "1975", "1975" },
        { "dateMastered", "2019-12-31", "2019-12-31" },
        { "dateMastered", "", "" },
        { "duration", "1:2:3", "01:02:03" },
        { "duration", "3:45", "03:45:00" },
        { "duration", "", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.field) + " " + c.value);
        // A fresh form per case keeps one date field's value from showing up in the next case.
        Form form;
        RecordingDetails details ("A", "T");
        // The member pointer picks which field the case sets and checks; any name other than the
        // first two means duration.
        juce::String RecordingDetails::* member = juce::String (c.field) == "releaseDate"    ? &RecordingDetails::releaseDate
                                                : juce::String (c.field) == "dateMastered" ? &RecordingDetails::dateMastered
                                                                                            : &RecordingDetails::duration;
        details.*member = c.value;
        EXPECT_EQ (form.roundTrip (details).*member, c.back);
    }
}

TEST (RecordingEditor, MasteringDayListFollowsMonthAndYearAndClampsTheDay)
{
    // Each case starts on January 31 and then changes the month, so the day list must shrink to
    // the month's length (28 in 2019, 29 in 2000, 30 in April) and the chosen day must clamp to
    // the new last day.
    struct Case { const char* year; const char* month; int days; const char* dayBack; };
    const Case cases[] = {
        { "2019", "2", 28, "28" },
        { "2000", "2", 29, "29" },
        { "2024", "4", 30, "30" },
        { "2023", "1", 31, "31" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.year) + "-" + c.month);
        Form form;
        form.box ("Date Mastered Year").setText (c.year, juce::sendNotificationSync);
        form.box ("Date Mastered Month").setText ("1", juce::sendNotificationSync);
        form.box ("Date Mastered Day").setText ("31", juce::sendNotificationSync);

        form.box ("Date Mastered Month").setText (c.month, juce::sendNotificationSync);
        settle();
        // The list holds one item more than the month has days; in the cleared form that gives 32
        // for 31 days.
        EXPECT_EQ (form.box ("Date Mastered Day").getNumItems(), c.days + 1);
        EXPECT_EQ (form.box ("Date Mastered Day").getText(), c.dayBack);
    }
}

// The album takes the recording's artist untrimmed (" Artist "), even though the release artist
// differs; once the release-artist field is empty, the form reports the recording's artist trimmed
// as the release artist.
TEST (RecordingEditor, EmptyArtistOfTheReleaseIsTheRecordingsArtistAndTheAlbumCarriesTheArtist)
{
    Form form;
    RecordingDetails details (" Artist ", "Song");
    details.releaseTitle = "Release";
    details.releaseArtist = "Release Artist";
    details.trackNumber = "7";
    details.upc = "123";

    form.editor.setRecordingDetails (details);
    EXPECT_EQ (form.editor.getAlbum().artistName, " Artist ");
    EXPECT_EQ (form.editor.getAlbum().albumTitle, "Release");
    EXPECT_EQ (form.editor.getAlbum().trackNumber, "7");

    // Setting the text without a notification shows that getRecordingDetails reads the field as it
    // stands, with no need for settle.
    form.field ("Album / EP Artist Name").setText ({}, false);
    EXPECT_EQ (form.editor.getRecordingDetails().releaseArtist, "Artist");
}

// A fixture is written, read, passed through the form and written again; identical file text means
// no field was lost, reordered or reformatted on the way.
TEST (RecordingEditor, EveryFieldOfATypicalRecordRoundTripsThroughTheFormAndASave)
{
    TemporaryFolder folder;
    auto original = RinFixtures::typicalRecording();
    auto file = folder.getFolder().getChildFile ("typical.rin");
    ASSERT_TRUE (RinWriter (original).writeToFile (file));
    auto loaded = readRinFile (file);

    Form form;
    form.editor.setRecordingDetails (loaded.details);
    settle();

    // Starting from the loaded record keeps every part other than details and albums as the file
    // had it.
    auto saved = loaded;
    saved.details = form.editor.getRecordingDetails();
    saved.albums = { form.editor.getAlbum() };
    auto again = folder.getFolder().getChildFile ("again.rin");
    ASSERT_TRUE (RinWriter (saved).writeToFile (again));

    EXPECT_EQ (again.loadFileAsString(), file.loadFileAsString());
}

TEST (RecordingEditor, ClearingEmptiesEveryFieldAndBox)
{
    Form form;
    auto details = RinFixtures::typicalRecording().details;
    // A duration and a mastering date are set so that clearing has hour, minute, second and date
    // boxes to empty.
    details.duration = "1:2:3";
    details.dateMastered = "2018-05-07";
    form.editor.setRecordingDetails (details);
    settle();

    form.editor.clearFields();
    settle();

    auto cleared = form.editor.getRecordingDetails();
    auto empty = RecordingDetails ("", "");
    // The comparison record's release artist is set empty explicitly, so it matches a cleared form
    // field for field.
    empty.releaseArtist = "";

    // Comparing written text checks every field the writer emits in one assertion rather than
    // member by member.
    EXPECT_EQ (RinWriter (Recording { cleared, {}, {}, {} }).toText(),
               RinWriter (Recording { empty, {}, {}, {} }).toText());
    EXPECT_EQ (form.box ("Date Mastered Year").getText(), "");
    // After clearing, the day list is back to its full 31 days plus one, and the rate list is back
    // to its single item.
    EXPECT_EQ (form.box ("Date Mastered Day").getNumItems(), 32);
    EXPECT_EQ (form.box ("Source Sample Rate").getNumItems(), 1);
}

//==============================================================================
TEST (UnsignedIntegerEditor, StepsNeverGoBelowOneAndHoldAtTheIntLimit)
{
    // Stepping from empty gives 1 both ways, stepping down from 1 stays at 1, and text beyond the
    // int range is treated as 2147483647, so up holds there and down gives one less.
    struct Case { const char* text; const char* up; const char* down; };
    const Case cases[] = {
        { "", "1", "1" },
        { "1", "2", "1" },
        { "9", "10", "8" },
        { "10", "11", "9" },
        { "2147483647", "2147483647", "2147483646" },
        { "99999999999", "2147483647", "2147483646" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (UnsignedIntegerEditor::stepUp (c.text), c.up);
        EXPECT_EQ (UnsignedIntegerEditor::stepDown (c.text), c.down);
    }
}

TEST (UnsignedIntegerEditor, TakesDigitsOnlyAndItsButtonsStep)
{
    UnsignedIntegerEditor editor;
    editor.setSize (100, 25);
    // Letters, the minus sign and the dot are dropped, leaving only the digits "123".
    editor.insertTextAtCaret ("a-1.2b3");
    EXPECT_EQ (editor.getText(), "123");

    editor.setText ({}, false);
    // The down button on an empty field gives 1, the same as stepDown on empty text.
    editor.getDownButton().triggerClick();
    settle();
    EXPECT_EQ (editor.getText(), "1");

    editor.getUpButton().triggerClick();
    settle();
    EXPECT_EQ (editor.getText(), "2");
}

TEST (RecordingEditor, TrackAndDiscNumbersTakeAtMostFourDigits)
{
    Form form;
    auto& track = form.field ("Track Number");
    // Of six typed digits only the first four are kept.
    track.insertTextAtCaret ("123456");
    EXPECT_EQ (track.getText(), "1234");
}

TEST (DurationBoxes, ReadTheirNumberWithoutTheUnit)
{
    HourBox hours;
    MinuteBox minutes;
    SecondBox seconds;
    // Read-back strips the unit, turning "12 hrs" into "12", keeps a leading zero as in "02", and
    // an unset seconds box reads as empty.
    EXPECT_EQ (hours.getNumItems(), 26);
    EXPECT_EQ (minutes.getNumItems(), 61);

    hours.setText ("12 hrs", juce::dontSendNotification);
    minutes.setText ("02 min", juce::dontSendNotification);
    EXPECT_EQ (hours.getHours(), "12");
    EXPECT_EQ (minutes.getMinutes(), "02");
    EXPECT_EQ (seconds.getSeconds(), "");
}

//==============================================================================
struct BatchWrites : public ::testing::Test
{
    BatchWrites() { form.editor.setDocument (&document); }

    // Uses EXPECT rather than ASSERT because it returns a value; a failed write is reported and
    // the test goes on.
    juce::File write (const juce::String& name, const Recording& recording)
    {
        auto file = folder.getFolder().getChildFile (name);
        EXPECT_TRUE (RinWriter (recording).writeToFile (file));
        return file;
    }

    void fillForm()
    {
        RecordingDetails values ("Form Artist", "Form Title");
        values.releaseTitle = "New Release";
        // The form's UPC is empty; the release-write test expects the file's "111" to survive, so
        // an empty form field does not replace a stored value there.
        values.upc = "";
        values.recordLabel = "Label";
        values.releaseDate = "2020-1-2";
        values.sourceFormat = "PCM(WAV)";
        values.sourceSampleRate = "96";
        values.sourceBitDepth = "24";
        values.privateNotes = "form notes";
        form.editor.setRecordingDetails (values);
        settle();
    }

    /** Loads the files for the batch as "Load RIN(s)" does: read whole, then listed. */
    void listFiles (const juce::Array<juce::File>& files)
    {
        // All reads are collected first and handed to the document in one load, as the load
        // command does.
        std::vector<RinFileRead> reads;

        for (const auto& file : files)
        {
            RinReadNotes notes;
            auto recording = readRinFileQuietly (file, notes);
            // The bytes read at load time are stored with each entry; the failure test rewrites a
            // file after loading and expects it to be reported as changed on disk rather than
            // overwritten.
            reads.push_back ({ file, std::move (recording), notes.bytes });
        }

        document.load (reads);
    }

    /** The form is filled once the files are loaded, as the user does. */
    void listFilesThenFill (const juce::Array<juce::File>& files)
    {
        listFiles (files);
        fillForm();
    }

    ScriptedDialogs::Installation dialogs;
    TemporaryFolder folder;
    RinDocument document;
    Form form;
};

// Title, artist, UPC, track number, notes and both flags keep the file's values, while release and
// format fields take the form's; stored flag spellings such as "true" and "Explicit" are not
// turned into Yes/No.
TEST_F (BatchWrites, ReleaseWriteCopiesReleaseAndFormatFieldsOnly)
{
    auto first = write ("a.rin", recordOnRelease ("One", "true", "Explicit"));
    auto second = write ("b.rin", recordOnRelease ("Two", "", ""));
    listFilesThenFill ({ first, second });

    auto result = form.editor.writeReleaseDetailsToLoadedFiles();
    EXPECT_TRUE (result.allWritten());
    EXPECT_EQ (result.written.size(), 2);

    auto a = readRinFile (first).details;
    EXPECT_EQ (a.title, "One");
    EXPECT_EQ (a.artistName, "Artist");
    EXPECT_EQ (a.releaseTitle, "New Release");
    EXPECT_EQ (a.upc, "111");
    EXPECT_EQ (a.recordLabel, "Label");
    EXPECT_EQ (a.trackNumber, "3");
    EXPECT_EQ (a.privateNotes, "kept");
    EXPECT_EQ (a.sourceFormat, "PCM(WAV)");
    EXPECT_EQ (a.containsSamples, "true");
    EXPECT_EQ (a.isExplicit, "Explicit");

    auto b = readRinFile (second).details;
    EXPECT_EQ (b.containsSamples, "");
    EXPECT_EQ (b.isExplicit, "");
}

// Only format fields change: the release title and UPC keep their old values, and the flags keep
// their stored spellings.
TEST_F (BatchWrites, FormatWriteLeavesTheReleaseAlone)
{
    auto file = write ("a.rin", recordOnRelease ("One", "false", "NotExplicit"));
    listFilesThenFill ({ file });

    EXPECT_TRUE (form.editor.writeFormatDetailsToLoadedFiles().allWritten());

    auto details = readRinFile (file).details;
    EXPECT_EQ (details.releaseTitle, "Old Release");
    EXPECT_EQ (details.upc, "111");
    EXPECT_EQ (details.sourceFormat, "PCM(WAV)");
    EXPECT_EQ (details.sourceSampleRate, "96");
    EXPECT_EQ (details.containsSamples, "false");
    EXPECT_EQ (details.isExplicit, "NotExplicit");
}

// Four files fail in different ways; the failures are expected in load order (deleted, notRin,
// protectedFile), leaving out the good file listed between them.
TEST_F (BatchWrites, FilesThatCannotBeReadOrWrittenAreNamedWithTheirReason)
{
    auto good = write ("good.rin", recordOnRelease ("One", "", ""));
    auto deleted = write ("deleted.rin", recordOnRelease ("Deleted", "", ""));
    auto notRin = write ("notes.rin", recordOnRelease ("Notes", "", ""));
    const auto readOnly = folder.getFolder().getChildFile ("read-only");
    auto protectedFile = write ("read-only/kept.rin", recordOnRelease ("Two", "", ""));
    const auto protectedText = protectedFile.loadFileAsString();

    // Another user's file in a folder that takes no new file: it can be
    // neither replaced nor written in place.
    ASSERT_EQ (::chown (protectedFile.getFullPathName().toRawUTF8(), 65534, 65534), 0);
    listFilesThenFill ({ deleted, good, notRin, protectedFile });

    // After the load, one file is deleted and another is no RIN file any more.
    ASSERT_TRUE (deleted.deleteFile());
    ASSERT_TRUE (notRin.replaceWithText ("plain text, not a RIN document"));

    RecordingEditor::BatchWriteResult result;
    {
        // The folder is read-only only for the write call inside this scope.
        ScopedReadOnlyFolder protect (readOnly);
        result = form.editor.writeReleaseDetailsToLoadedFiles();
    }

    EXPECT_EQ (result.written.size(), 1);
    // Each failing file is left as it was: the deleted one is not recreated, and the others keep
    // their text.
    EXPECT_EQ (result.failedFiles(), juce::Array<juce::File> ({ deleted, notRin, protectedFile }));
    EXPECT_FALSE (deleted.exists());
    EXPECT_EQ (notRin.loadFileAsString(), "plain text, not a RIN document");
    EXPECT_EQ (protectedFile.loadFileAsString(), protectedText);

    // The report lists the written files and then each unwritten file with its reason, in the same
    // order as failedFiles.
    RecordingEditor::showBatchWriteResult (result);
    ASSERT_TRUE (dialogs->waitForMessages (1));
    auto last = dialogs->messages().back();
    EXPECT_EQ (last.title, "An error occurred");
    EXPECT_EQ (last.text, "An error occurred while writing your details to the loaded files.\n\nWritten to 1 file:\ngood.rin"
                          "\n\nNot written:\n\n"
                          "deleted.rin: No such file or directory.\n"
                          "notes.rin: " + juce::String (LoadedRinBatch::changedOnDiskText) + ".\n"
                          "kept.rin: Permission denied.");
}

TEST_F (BatchWrites, FileThatCannotBeWrittenCountsAsAFailureAndKeepsItsContent)
{
    auto file = write ("locked.rin", recordOnRelease ("One", "", ""));
    auto before = file.loadFileAsString();
    listFilesThenFill ({ file });

    RecordingEditor::BatchWriteResult result;
    {
        // With the size limit at 16, the write fails with "File too large", and the file still
        // holds its earlier text afterwards.
        ScopedFileSizeLimit noRoomForANewCopy (16);
        result = form.editor.writeReleaseDetailsToLoadedFiles();
    }

    EXPECT_FALSE (result.allWritten());
    EXPECT_EQ (result.failedFiles(), juce::Array<juce::File> ({ file }));
    EXPECT_EQ (result.failures[0].reason.getErrorMessage(), "File too large");
    EXPECT_EQ (file.loadFileAsString(), before);
}

// Both buttons are clicked before any message runs, and only the later release click leads to a
// question and a write; the format click leaves no question or message.
TEST_F (BatchWrites, ButtonAsksHowManyFilesItRewritesAndTheLastClickWins)
{
    auto file = write ("a.rin", recordOnRelease ("One", "", ""));
    listFilesThenFill ({ file });

    dialogs->answerQuestion (true);
    requireComponent<juce::Button> (form.editor, RecordingEditor::formatButtonText).triggerClick();
    requireComponent<juce::Button> (form.editor, RecordingEditor::releaseButtonText).triggerClick();
    settle();
    ASSERT_EQ (dialogs->messages().size(), 1u);

    ASSERT_EQ (dialogs->questions().size(), 1u);
    EXPECT_TRUE (dialogs->questions()[0].text.contains ("release"));
    // The question names how many files will be rewritten and lists each by name.
    EXPECT_TRUE (dialogs->questions()[0].text.contains ("1 loaded file:\n\na.rin\n"));
    EXPECT_EQ (dialogs->messages().back().title, "Success!");
    EXPECT_EQ (readRinFile (file).details.releaseTitle, "New Release");

    // With the answer "no", the changed release name must not reach the file, and no new message
    // appears.
    dialogs->answerQuestion (false);
    form.field ("Album / EP Name").setText ("Not Written", false);
    requireComponent<juce::Button> (form.editor, RecordingEditor::releaseButtonText).triggerClick();
    settle();
    // A second pump lets any message posted while the first one ran take effect before the checks.
    settle();
    EXPECT_EQ (readRinFile (file).details.releaseTitle, "New Release");
    EXPECT_EQ (dialogs->messages().size(), 1u);
}

TEST (RecordingEditor, PaintsItsSixPanelsOnThePageGrey)
{
    LightTheme theme;
    // The theme is made the default before the form is built so its children are drawn with it;
    // the default is reset at the end.
    juce::LookAndFeel::setDefaultLookAndFeel (&theme);
    Form form;
    form.editor.setSize (900, RecordingEditor::preferredHeight);
    auto image = form.editor.createComponentSnapshot (form.editor.getLocalBounds(), true, 1.0f);

    // When VELLUM_SNAPSHOT_DIR is set, the snapshot is saved there as a PNG; setPosition and
    // truncate overwrite an earlier file, since a JUCE FileOutputStream would otherwise append to
    // it.
    if (auto* folder = std::getenv ("VELLUM_SNAPSHOT_DIR"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("RecordingEditor.png"));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // Exact ARGB values, so any change to theme colours or panel layout fails at one of these
    // points.
    struct Sample { int x, y; juce::uint32 argb; };
    const Sample samples[] = {
        { 20, 20, 0xffe9e9e9 },    // page grey around the panels
        { 50, 60, 0xff777777 },    // the first panel's outline
        { 60, 190, 0xffe9e9e9 },   // the gap between the first two panels
        { 60, 215, 0xffffffff },   // inside the release panel
        { 60, 1450, 0xffffffff },  // inside the formats panel
        { 60, 1480, 0xffe9e9e9 },  // below the last panel
    };

    for (auto& s : samples)
    {
        SCOPED_TRACE (juce::String (s.x) + "," + juce::String (s.y));
        EXPECT_EQ (image.getPixelAt (s.x, s.y).getARGB(), s.argb);
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// Looks for strong red (red above 200, green and blue below 80) only in the part of each label to
// the right of its text, so red inside the label text itself is not counted.
TEST (RecordingEditor, OnlyArtistAndSongNameShowTheRequiredMarkBesideTheirLabel)
{
    LightTheme theme;
    juce::LookAndFeel::setDefaultLookAndFeel (&theme);
    Form form;
    const auto image = form.editor.createComponentSnapshot (form.editor.getLocalBounds(), true, 1.0f);

    // The red of the mark anywhere in the strip of the label, right of its text.
    auto markIsDrawnBeside = [&] (const juce::String& id)
    {
        // The text field's parent is its LabelledEditor, whose label holds the mark; a missing
        // parent fails the test instead of crashing it.
        auto* field = dynamic_cast<LabelledEditor*> (form.field (id).getParentComponent());
        EXPECT_NE (field, nullptr) << id;
        if (field == nullptr)
            return false;

        auto& label = field->getLabel();
        // The width is rounded up so the searched strip starts just past the last drawn glyph.
        const auto textWidth = (int) std::ceil (label.getFont().getStringWidthFloat (label.getText()));
        // The strip is converted from label to editor coordinates, because the snapshot covers the
        // whole editor.
        const auto area = form.editor.getLocalArea (&label, label.getLocalBounds().withTrimmedLeft (textWidth));

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getRed() > 200 && c.getGreen() < 80 && c.getBlue() < 80)
                    return true;
            }

        return false;
    };

    for (const auto* id : { "Artist Name", "Song Name" })
    {
        SCOPED_TRACE (id);
        EXPECT_TRUE (markIsDrawnBeside (id));
    }

    for (const auto* id : { "Song Genre", "ISRC", "Album / EP Name", "Original Artist", "Vellum Description" })
    {
        SCOPED_TRACE (id);
        EXPECT_FALSE (markIsDrawnBeside (id));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// The dialogs record opened links instead of opening them, so the test checks the exact address:
// the service root with "get-codes" appended.
TEST (RecordingEditor, HelpIconsOpenTheIdentifierCodesPage)
{
    ScriptedDialogs::Installation dialogs;
    Form form;
    requireComponent<juce::Button> (form.editor, "ISWC Help").triggerClick();
    settle();

    EXPECT_EQ (dialogs->openedLinks(), juce::StringArray ({ serviceRootUrl() + "get-codes" }));
}
