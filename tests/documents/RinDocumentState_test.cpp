/*
 * Exercises RinDocumentState, which uses a stored digest to decide whether a record has changed,
 * asks whether to save it, and then writes it, discards it or tells its caller to stop. Each case
 * runs in its own TemporaryHome with a ScriptedDialogs installation, so questions, messages and
 * save-chooser requests are answered from queued answers and recorded for checking. Answers must
 * be queued before saveIfModified runs, because the questions are put during that call and take
 * the answers in the order they were queued. Each case then checks the SaveResult, mustStop, the
 * dialogs shown, the file on disk against RinWriter's text, and whether a second call still finds
 * a change.
 */
#include "documents/FileLocations.h"
#include "documents/RinDocumentState.h"
#include "documents/RinWriter.h"
#include "documents/SessionConfig.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
    using SaveResult = RinDocumentState::SaveResult;
    using Message = ScriptedDialogs::Message;
    using Answer = Dialogs::Answer;

    // Expected after every successful write, whether through saveIfModified or saveToFile; it is
    // compared whole, so the icon, title and text must all match.
    const Message savedMessage { juce::MessageBoxIconType::NoIcon, "Success!", "Your file was saved." };
    // The reason is passed without its closing full stop, which this helper appends: a reason of
    // "Not a directory" ends the message with "Reason: Not a directory.".
    Message failedMessage (const juce::File& file, const char* reason)
    {
        return { juce::MessageBoxIconType::NoIcon, "An error occurred",
                 "Your file could not be saved as \"" + file.getFullPathName() + "\".\n\nReason: " + reason + "." };
    }

    // Fills fields in the details, the equipment list and two participants, so each
    // change-detection case can alter a different part, and the participant-order case has two
    // entries to swap.
    Recording makeRecording()
    {
        Recording r;
        r.details.artistName = "The Artist";
        r.details.title = "First Song";
        r.details.isrc = "NOX001212345";
        r.details.privateNotes = "private";
        r.details.releaseTitle = "The Album";
        r.equipment.add ("Tape Machine");

        Participant singer;
        singer.name = "Ann Singer";
        singer.role = { "Voice", "Vocals" };
        singer.attorney = "Lawyer One";
        r.participants.add (singer);

        Participant studio;
        studio.name = "Big Room";
        studio.role = { "Studio", "Recording" };
        studio.address1 = "Harbour Road 1";
        r.participants.add (studio);
        return r;
    }

    // Stores the RIN directory in the session config of the current temporary home, where the save
    // chooser is expected to start; on a failed save the ASSERT_TRUE returns only from this
    // helper.
    void setRinDirectory (const juce::String& folder)
    {
        SessionConfig config;
        config.setRinDirectory (folder);
        ASSERT_TRUE (config.save());
    }

    // Written files are compared with this text, so an expected file always follows whatever
    // RinWriter produces for the same record.
    juce::String savedText (const Recording& record)
    {
        return RinWriter (record).toText();
    }
}

//==============================================================================
TEST (RinDocumentState, AsksExactlyWhenAFieldThatTheFileKeepsChanged)
{
    // Each case edits one kept field after the digest is stored; asks says whether saveIfModified
    // must then put its question.
    struct Case { const char* name; std::function<void (Recording&)> edit; bool asks; };
    const Case cases[] = {
        { "unchanged record",       [] (Recording&) {}, false },
        { "title",                  [] (Recording& r) { r.details.title = "Second Song"; }, true },
        { "private notes",          [] (Recording& r) { r.details.privateNotes = "changed"; }, true },
        { "participant's attorney", [] (Recording& r) { r.participants.getReference (0).attorney = "Lawyer Two"; }, true },
        { "studio's address",       [] (Recording& r) { r.participants.getReference (1).address1 = "Pier 2"; }, true },
        { "equipment",              [] (Recording& r) { r.equipment.add ("Console"); }, true },
        { "participant order",      [] (Recording& r) { r.participants.swap (0, 1); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh home for each case keeps one case's session config and files out of the next.
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        RinDocumentState state;

        auto record = makeRecording();
        // The digest is taken before the edit, so the edit is the only difference that
        // saveIfModified can detect.
        state.storeDigest (record);
        c.edit (record);

        // Only changed records are asked about; choosing the second button, Don't Save, means
        // nothing is written and the result is discarded.
        if (c.asks)
            dialogs->answerQuestion (Answer::second);

        // The current file is empty; no path is needed, because no answer here leads to a write.
        const auto result = state.saveIfModified (record, {});
        EXPECT_EQ (result, c.asks ? SaveResult::discarded : SaveResult::nothingToSave);
        EXPECT_EQ (dialogs->questions().size(), c.asks ? 1u : 0u);
        // Neither discarded nor nothingToSave tells the caller to stop.
        EXPECT_FALSE (RinDocumentState::mustStop (result));

        if (c.asks)
        {
            EXPECT_EQ (dialogs->questions()[0].title, "File has been modified");
            EXPECT_EQ (dialogs->questions()[0].text, "Save changes to the record you are editing?");
            EXPECT_EQ (dialogs->questions()[0].firstButton, "OK");
            EXPECT_EQ (dialogs->questions()[0].secondButton, "Don't Save");
            EXPECT_EQ (dialogs->questions()[0].cancelButton, "Cancel");
        }
    }
}

TEST (RinDocumentState, BeforeAnyStoredDigestEveryRecordCountsAsChanged)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    RinDocumentState state;

    // Without storeDigest there is nothing to compare against, so even a default Recording counts
    // as changed and the question is put.
    dialogs->answerQuestion (Answer::second);
    EXPECT_EQ (state.saveIfModified (Recording(), {}), SaveResult::discarded);
    // After Don't Save the same record counts as unchanged, so the second call returns
    // nothingToSave without needing a queued answer.
    EXPECT_EQ (state.saveIfModified (Recording(), {}), SaveResult::nothingToSave) << "\"Don't Save\" is not asked about again";
}

//==============================================================================
TEST (RinDocumentState, TheAnswerDecidesWhatHappensAndWhetherTheCallerMayGoOn)
{
    // One row for each answer path; currentFileExists, chosenName and writesFail decide which
    // branch the state takes after the question.
    struct Case
    {
        const char* name;
        bool currentFileExists;
        Answer answer;
        std::optional<juce::String> chosenName;   // the Save As answer; empty text dismisses
        bool writesFail;
        SaveResult expected;
        const char* failureReason;                // of the message about a failed save
        juce::String writtenFile;                 // where the record must now stand
        // Whether the record must still count as changed afterwards; this is also what mustStop is
        // expected to return.
        bool stillChanged;
    };

    // With no current file, OK leads to Save As. The blocker path fails with "Not a directory"
    // because blocker is a plain file. A zero file-size limit makes the write to current.rin fail
    // with "File too large".
    const Case cases[] = {
        { "OK saves the current file",        true,  Answer::first,  std::nullopt,                     false, SaveResult::saved,           nullptr,           "current.rin", false },
        { "Don't Save discards",              true,  Answer::second, std::nullopt,                     false, SaveResult::discarded,       nullptr,           "",            false },
        { "Cancel stops and keeps it",        true,  Answer::cancel, std::nullopt,                     false, SaveResult::cancelled,       nullptr,           "",            true },
        { "Cancel on a new record",           false, Answer::cancel, std::nullopt,                     false, SaveResult::cancelled,       nullptr,           "",            true },
        { "OK on a new record saves as",      false, Answer::first,  juce::String ("new.rin"),         false, SaveResult::saved,           nullptr,           "new.rin",     false },
        { "dismissed chooser stops",          false, Answer::first,  juce::String(),                   false, SaveResult::saveAsDismissed, nullptr,           "",            true },
        { "failed write stops",               true,  Answer::first,  std::nullopt,                     true,  SaveResult::saveFailed,      "File too large",  "",            true },
        { "failed save as stops",             false, Answer::first,  juce::String ("blocker/new.rin"), false, SaveResult::saveFailed,      "Not a directory", "",            true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        // Each case creates the RIN folder and a plain file named blocker inside it, and stores
        // the folder as the RIN directory, so the chooser request can be checked against it.
        const auto folder = home.folder().getChildFile ("RIN");
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile ("blocker").replaceWithText ("a file, not a folder"));
        setRinDirectory (folder.getFullPathName());

        const auto current = folder.getChildFile ("current.rin");
        // The old content lets the cases that must not write confirm that current.rin was left
        // alone.
        if (c.currentFileExists)
        {
            ASSERT_TRUE (current.replaceWithText ("old content"));
        }

        RinDocumentState state;
        const auto original = makeRecording();
        // The digest is stored for the unedited copy and the title is then changed, so every case
        // starts from a changed record.
        state.storeDigest (original);
        auto record = original;
        record.details.title = "Edited";

        dialogs->answerQuestion (c.answer);
        // An empty chosen name is answered with a default juce::File, which the state reports as
        // saveAsDismissed.
        if (c.chosenName)
            dialogs->answerSaveChooser (c.chosenName->isEmpty() ? juce::File() : folder.getChildFile (*c.chosenName));

        SaveResult result;
        {
            // The limit exists only inside this block, so the checks and the second saveIfModified
            // below run without it; a limit of zero makes any write of content fail.
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (c.writesFail)
                limit = std::make_unique<ScopedFileSizeLimit> (0);

            result = state.saveIfModified (record, current);
        }

        EXPECT_EQ (result, c.expected);
        // mustStop is true for cancelled, saveAsDismissed and saveFailed, exactly the rows in
        // which the record stays changed.
        EXPECT_EQ (RinDocumentState::mustStop (result), c.stillChanged);
        // A successful save adds the saved message and a failed save adds the failure message; no
        // row expects both.
        std::vector<Message> expectedMessages;
        if (c.expected == SaveResult::saved)
            expectedMessages.push_back (savedMessage);
        if (c.failureReason != nullptr)
            expectedMessages.push_back (failedMessage (c.chosenName ? folder.getChildFile (*c.chosenName) : current, c.failureReason));
        EXPECT_EQ (dialogs->messages(), expectedMessages);

        if (c.chosenName)
        {
            // A chooser request is recorded as the title, start folder and pattern joined by bars;
            // here the start folder is the stored RIN directory.
            EXPECT_EQ (dialogs->saveChooserRequests(), juce::StringArray ("Save RIN As...|" + folder.getFullPathName() + "|*.rin"));
        }

        if (c.writtenFile.isNotEmpty())
        {
            // A written file must hold exactly RinWriter's text for the edited record.
            EXPECT_EQ (folder.getChildFile (c.writtenFile).loadFileAsString(), savedText (record));
        }
        else if (c.currentFileExists)
        {
            // Rows that write nothing leave the earlier content of current.rin in place.
            EXPECT_EQ (current.loadFileAsString(), "old content");
        }

        // The Save As target is remembered only after a Save As that succeeded; every other row
        // leaves it empty.
        EXPECT_EQ (state.getSaveAsFile(), c.chosenName && c.expected == SaveResult::saved ? folder.getChildFile (*c.chosenName) : juce::File());

        // Still changed: the question comes again; clean: nothing is asked.
        if (c.stillChanged)
            dialogs->answerQuestion (Answer::second);

        // A second call tests the digest: a saved or discarded record finds nothing to save, while
        // a record that is still changed is asked about again and discarded.
        EXPECT_EQ (state.saveIfModified (record, current), c.stillChanged ? SaveResult::discarded : SaveResult::nothingToSave);
    }
}

TEST (RinDocumentState, SaveAsAddsTheEndingAndAsksBeforeReplacingThatFile)
{
    struct Case
    {
        const char* name;
        juce::String chosenName;
        bool existingWithEnding;
        std::optional<bool> overwriteAnswer;   // nothing: no question expected
        SaveResult expected;
        juce::String savedAs;
    };

    // The chosen name gains .rin unless it already ends in exactly .rin, and the check is
    // case-sensitive, so song.RIN becomes song.RIN.rin. When song.rin already exists, a second
    // question asks before replacing it; answering false keeps the old file and dismisses Save As.
    const Case cases[] = {
        { "ending added",                    "song",      false, std::nullopt, SaveResult::saved,           "song.rin" },
        { "ending kept",                     "song.rin",  false, std::nullopt, SaveResult::saved,           "song.rin" },
        { "other ending kept before it",     "song.v2",   false, std::nullopt, SaveResult::saved,           "song.v2.rin" },
        { "case counts",                     "song.RIN",  false, std::nullopt, SaveResult::saved,           "song.RIN.rin" },
        { "existing file, overwrite",        "song",      true,  true,         SaveResult::saved,           "song.rin" },
        { "existing file, keep it",          "song",      true,  false,        SaveResult::saveAsDismissed, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        const auto folder = home.folder();
        const auto existing = folder.getChildFile ("song.rin");
        if (c.existingWithEnding)
        {
            ASSERT_TRUE (existing.replaceWithText ("keep me"));
        }

        RinDocumentState state;
        const auto record = makeRecording();

        // The first answer goes to the modification question; with no current file, OK leads on to
        // the save chooser.
        dialogs->answerQuestion (Answer::first);
        dialogs->answerSaveChooser (folder.getChildFile (c.chosenName));
        if (c.overwriteAnswer)
            dialogs->answerQuestion (*c.overwriteAnswer);

        // No digest is stored, so the fixture counts as changed and saveIfModified reaches Save
        // As.
        EXPECT_EQ (state.saveIfModified (record, {}), c.expected);
        // There is one question for the modification, plus one more only where replacing an
        // existing file was asked about.
        EXPECT_EQ (dialogs->questions().size(), c.overwriteAnswer ? 2u : 1u);

        if (c.savedAs.isNotEmpty())
        {
            EXPECT_EQ (state.getSaveAsFile(), folder.getChildFile (c.savedAs));
            EXPECT_EQ (folder.getChildFile (c.savedAs).loadFileAsString(), savedText (record));
            // The name as typed must not also appear on disk unless it is the saved name itself.
            EXPECT_FALSE (folder.getChildFile (c.chosenName).existsAsFile() && c.chosenName != c.savedAs);
        }
        else
        {
            EXPECT_EQ (state.getSaveAsFile(), juce::File());
            EXPECT_EQ (existing.loadFileAsString(), "keep me");
        }

        // clearSaveAsFile empties the remembered target whichever way the save went.
        state.clearSaveAsFile();
        EXPECT_EQ (state.getSaveAsFile(), juce::File());
    }
}

TEST (RinDocumentState, TheChooserStartsInTheHomeFolderWithoutAUsableRinDirectory)
{
    // The chooser must open in the home folder when the RIN directory is missing, empty or
    // relative, and when the session config cannot be made; only that last case adds a warning.
    struct Case { const char* name; std::optional<juce::String> rinDirectory; bool sessionFileBroken; int warnings; };
    const Case cases[] = {
        { "no preference",              std::nullopt,               false, 0 },
        { "empty preference",           juce::String(),             false, 0 },
        { "relative path typed",        juce::String ("music/rin"), false, 0 },
        { "session file cannot be made", std::nullopt,              true,  1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;

        if (c.rinDirectory)
            setRinDirectory (*c.rinDirectory);

        if (c.sessionFileBroken)
        {
            // A plain file is put where the folder holding the session config file must go, so
            // that file cannot be created.
            const auto publisher = sessionConfigFile().getParentDirectory();
            ASSERT_TRUE (publisher.getParentDirectory().createDirectory());
            ASSERT_TRUE (publisher.replaceWithText ("in the way"));
        }

        RinDocumentState state;
        dialogs->answerQuestion (Answer::first);
        // An empty chooser answer dismisses Save As, so the case tests only where the chooser
        // starts.
        dialogs->answerSaveChooser ({});

        // gone.rin is never created, so OK goes to Save As instead of writing to it.
        EXPECT_EQ (state.saveIfModified (makeRecording(), home.folder().getChildFile ("gone.rin")), SaveResult::saveAsDismissed);
        EXPECT_EQ (dialogs->saveChooserRequests(), juce::StringArray ("Save RIN As...|" + home.folder().getFullPathName() + "|*.rin"));

        const auto messages = dialogs->messages();
        ASSERT_EQ ((int) messages.size(), c.warnings);
        if (c.warnings > 0)
        {
            EXPECT_EQ (messages[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (messages[0].text, "Could not create session file");
        }
    }
}

TEST (RinDocumentState, SaveToFileReportsAndStoresTheDigestOnlyOnSuccess)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    RinDocumentState state;
    const auto record = makeRecording();
    const auto file = home.folder().getChildFile ("song.rin");

    // A plain file named blocker makes any path below it fail with "Not a directory"; a folder
    // made read-only makes a write inside it fail with "Permission denied".
    const auto blocker = home.folder().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    const auto readOnly = home.folder().getChildFile ("read-only");
    ASSERT_TRUE (readOnly.createDirectory());

    {
        // The read-only guard covers only this one attempt.
        ScopedReadOnlyFolder protect (readOnly);
        EXPECT_FALSE (state.saveToFile (record, readOnly.getChildFile ("song.rin")));
    }
    EXPECT_FALSE (state.saveToFile (record, blocker.getChildFile ("song.rin")));

    // Failures are reported in the order of the attempts, and each names the file it tried to
    // write.
    const std::vector<Message> failures { failedMessage (readOnly.getChildFile ("song.rin"), "Permission denied"),
                                          failedMessage (blocker.getChildFile ("song.rin"), "Not a directory") };
    EXPECT_EQ (dialogs->messages(), failures);
    // A failed write into the read-only folder leaves no file behind.
    EXPECT_FALSE (readOnly.getChildFile ("song.rin").exists());

    EXPECT_TRUE (state.saveToFile (record, file));
    // Two failures and one success make three messages, and the last is the success message.
    EXPECT_EQ (dialogs->messages().size(), 3u);
    EXPECT_EQ (dialogs->messages().back(), savedMessage);
    EXPECT_EQ (file.loadFileAsString(), savedText (record));
    // The digest stored by the successful write makes the same record count as unchanged.
    EXPECT_EQ (state.saveIfModified (record, file), SaveResult::nothingToSave);
}
