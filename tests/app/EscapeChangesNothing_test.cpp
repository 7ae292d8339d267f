/*
 * Brings up each question whose other answer deletes, overwrites or discards something, answers it
 * with a real Escape key press in the program's own message box, and checks that files, the form
 * and the service entries are as they were. RealQuestions sends the questions to JuceDialogs and
 * every other call to a ScriptedDialogs, so folders and save names are chosen without typing while
 * the boxes under test stay real. A Case writes two .rin files into a temporary folder and opens
 * one of them in a new window. A WhileModal callback presses Escape on each MessageBoxWindow and
 * records its name, and folder contents are compared byte for byte before and after.
 */
#include "AppTestHelpers.h"
#include "app/JuceDialogs.h"
#include "app/MainWindow.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "look/MessageBoxWindow.h"
#include "publishing/PublishedPage.h"
#include "support/RealKeys.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"
#include "support/TemporaryFolder.h"
#include "support/WhileModal.h"

#include <gtest/gtest.h>

#include <map>

// Every question whose other answer deletes, overwrites or discards
// something, answered with Escape in the program's own box: nothing on disk,
// in the form or on the service changes.
namespace
{
    /** The program's own boxes for every question; the choosers and the plain
        messages are scripted, so that a case can choose files without typing. */
    class RealQuestions final : public Dialogs
    {
    public:
        explicit RealQuestions (ScriptedDialogs& scriptedToUse) : scripted (scriptedToUse) {}

        void showMessage (Icon icon, const juce::String& title, const juce::String& text) override
        {
            scripted.showMessage (icon, title, text);
        }

        using Dialogs::askQuestion;
        // The using declaration above keeps the other askQuestion overloads of Dialogs visible,
        // since this override would otherwise hide them.
        bool askQuestion (Icon icon, const juce::String& title, const juce::String& text,
                          const juce::String& first, const juce::String& second, EscapeGives escapeGives) override
        {
            return real.askQuestion (icon, title, text, first, second, escapeGives);
        }

        Answer askQuestionWithCancel (Icon icon, const juce::String& title, const juce::String& text,
                                      const juce::String& first, const juce::String& second,
                                      const juce::String& cancel) override
        {
            return real.askQuestionWithCancel (icon, title, text, first, second, cancel);
        }

        juce::File chooseFileToSave (const juce::String& title, const juce::File& start,
                                     const juce::String& patterns, bool warn) override
        {
            return scripted.chooseFileToSave (title, start, patterns, warn);
        }

        juce::Array<juce::File> chooseFilesToOpen (const juce::String& title, const juce::File& start,
                                                   const juce::String& patterns, bool several) override
        {
            return scripted.chooseFilesToOpen (title, start, patterns, several);
        }

        juce::File chooseDirectory (const juce::String& title, const juce::File& start) override
        {
            return scripted.chooseDirectory (title, start);
        }

        std::optional<juce::String> promptForText (const juce::String& title, const juce::String& message,
                                                   const juce::String& initial, const juce::String& ok,
                                                   const juce::String& cancel) override
        {
            return scripted.promptForText (title, message, initial, ok, cancel);
        }

        bool openLink (const juce::URL& link) override { return scripted.openLink (link); }

    private:
        // A reference to the ScriptedDialogs owned by the Case, so it must outlive this object;
        // the tests put the previous Dialogs back before their Case ends.
        ScriptedDialogs& scripted;
        // The only member that shows real boxes; just the two question methods reach it.
        JuceDialogs real;
    };

    /** What a folder holds: each file's bytes by its name. */
    std::map<juce::String, juce::MemoryBlock> contentsOf (const juce::File& folder)
    {
        std::map<juce::String, juce::MemoryBlock> contents;

        // Keys are paths relative to the folder, found recursively, so files written into a
        // subfolder such as album count too. operator[] inserts an empty block that loadFileAsData
        // then fills.
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
            file.loadFileAsData (contents[file.getRelativePathFrom (folder)]);

        return contents;
    }

    /** One case: a window showing song.rin of a folder, signed in. */
    struct Case
    {
        SignedInStandin user;
        ScriptedDialogs::Installation scripted;
        TemporaryFolder folder;
        // Members are initialised in declaration order, so folder must stay declared before these
        // two paths that use it.
        juce::File song = folder.getFolder().getChildFile ("song.rin");
        juce::File other = folder.getFolder().getChildFile ("other.rin");
        std::unique_ptr<MainWindow> window;
        // Null until openSong sets it.
        EditorContainer* page = nullptr;
        // Counts onQuit calls, so that the quit row can check the window stayed open.
        int quits = 0;

        Case()
        {
            EXPECT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));
            auto second = RinFixtures::typicalRecording();
            // The second file has its own title, so rename and save-as rows have an existing file
            // to collide with.
            second.details.title = "Other Song";
            EXPECT_TRUE (RinWriter (second).writeToFile (other));
        }

        void openSong()
        {
            window = std::make_unique<MainWindow> ("Vellum Publisher");
            window->onQuit = [this] { ++quits; };
            auto& main = *window->getMainComponent();
            // The navigation button is only clicked after the first page has appeared.
            EXPECT_TRUE (waitForFirstPage (main));
            click (*main.getNavigationButton ("Prepare Credits"));
            page = &main.getEditorPage();
            EXPECT_TRUE (page->loadRinFile (song));
        }

        void edit()
        {
            requireComponent<juce::TextEditor> (*page, "Artist Name").setText ("Edited Artist", false);
        }

        juce::String artistShown()
        {
            return requireComponent<juce::TextEditor> (*page, "Artist Name").getText();
        }

        void press (const juce::String& control)
        {
            click (requireComponent<juce::Button> (*page, control));
        }

        ~Case()
        {
            // Waits for any modal box to close before the window is destroyed, then handles
            // messages posted during teardown.
            EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
            window = nullptr;
            pumpPostedMessages();
        }
    };
}

TEST (EscapeChangesNothing, EveryQuestionWithADestructiveAnswerAnsweredWithEscapeLeavesFilesFormsAndEntriesAsTheyWere)
{
    struct Question
    {
        const char* name;
        const char* title;                                    // the box Escape answers
        std::function<void (Case&)> ask;                      // brings the question up
        std::function<void (Case&)> check;                    // what stays as it was, besides the folder
        bool writesFilesFirst = false;                        // new files come before the question
    };

    const Question questions[] = {
        { "album: keep or delete the original", "Album Created Successfully",
          [] (Case& c)
          {
              c.openSong();
              c.press ("Create Album from RIN...");
              // The directory answer is scripted before Create opens the chooser, and the folder
              // is made so that the chosen directory exists.
              c.scripted->answerDirectoryChooser (c.folder.getFolder().getChildFile ("album"));
              ASSERT_TRUE (c.folder.getFolder().getChildFile ("album").createDirectory());
              click (requireComponent<juce::Button> (*c.page, "Create"));
          },
          [] (Case& c) { EXPECT_NE (c.page->getDocument().getFiles().findFile (c.song), nullptr) << "the original stays listed"; },
          true },

        { "rename onto a file that exists", "File already exists",
          [] (Case& c)
          {
              c.openSong();
              auto& main = *c.window->getMainComponent();
              main.getHeader().getRenameButton().triggerClick();
              ASSERT_TRUE (pumpUntil ([&] { return main.getRenameBox().isVisible(); }));
              auto& name = requireComponent<juce::TextEditor> (main.getRenameBox(), "Rename File");
              // true sends the change message, so the rename box sees the new name before OK is
              // clicked.
              name.setText ("other", true);
              click (requireComponent<juce::Button> (main.getRenameBox(), "OK"));
          },
          [] (Case& c) { EXPECT_EQ (c.page->getCurrentFile(), c.song); } },

        { "save as a name that exists without its ending", "File already exists",
          [] (Case& c)
          {
              c.openSong();
              c.edit();
              // other has no ending; the save adds .rin to it and so collides with other.rin.
              c.scripted->answerSaveChooser (c.folder.getFolder().getChildFile ("other"));
              c.press ("Save RIN As...");
          },
          [] (Case& c) { EXPECT_EQ (c.artistShown(), "Edited Artist"); } },

        { "replace a file another program changed", "File changed on disk",
          [] (Case& c)
          {
              c.openSong();
              c.edit();
              // The change on disk happens behind the editor's back, so Save asks before replacing
              // the file.
              ASSERT_TRUE (c.song.appendText ("\n<!-- changed elsewhere -->"));
              c.press ("Save RIN");
          },
          [] (Case& c) { EXPECT_EQ (c.artistShown(), "Edited Artist"); } },

        { "the modified question before a new file", "File has been modified",
          [] (Case& c) { c.openSong(); c.edit(); c.press ("New RIN"); },
          [] (Case& c)
          {
              EXPECT_EQ (c.artistShown(), "Edited Artist");
              EXPECT_EQ (c.page->getDocument().getFiles().getEntries().size(), 1u);
          } },

        { "the modified question before close all", "File has been modified",
          [] (Case& c) { c.openSong(); c.edit(); c.press ("close all"); },
          [] (Case& c)
          {
              EXPECT_EQ (c.artistShown(), "Edited Artist");
              EXPECT_EQ (c.page->getDocument().getFiles().getEntries().size(), 1u);
              EXPECT_EQ (c.page->getCurrentFile(), c.song);
          } },

        { "the modified question at quit", "File has been modified",
          [] (Case& c) { c.openSong(); c.edit(); c.window->requestQuit(); },
          [] (Case& c)
          {
              EXPECT_EQ (c.quits, 0) << "the window stays";
              EXPECT_EQ (c.artistShown(), "Edited Artist");
          } },

        { "album files that exist", "Files already exist",
          [] (Case& c)
          {
              c.openSong();
              c.press ("Create Album from RIN...");
              c.scripted->answerDirectoryChooser (c.folder.getFolder());
              // A file already carrying a track's name in the chosen folder is what brings up the
              // question.
              ASSERT_TRUE (c.folder.getFolder().getChildFile ("01 - Night Drive.rin").replaceWithText ("an earlier track"));
              click (requireComponent<juce::Button> (*c.page, "Create"));
          },
          [] (Case&) {} },
    };

    for (const auto& question : questions)
    {
        SCOPED_TRACE (question.name);
        Case c;
        // install returns the Dialogs it replaced, which is put back at the end of each row.
        auto held = Dialogs::install (std::make_unique<RealQuestions> (c.scripted.dialogs()));

        juce::StringArray answered;
        // Only MessageBoxWindow boxes are answered; other modal components, such as progress
        // windows, are left alone.
        WhileModal user ([&] (juce::Component& modal)
        {
            if (dynamic_cast<MessageBoxWindow*> (&modal) != nullptr)
            {
                answered.add (modal.getName());
                EXPECT_TRUE (RealKeys::press ("Escape"));
            }
        });

        // What is on disk just before the question comes: the case's own
        // files, and any that it writes before it asks.
        std::map<juce::String, juce::MemoryBlock> before;
        // A row that opens a chooser takes its snapshot while the chooser is open; before stays
        // empty for the others.
        c.scripted->whileNextChooserOpen ([&] { before = contentsOf (c.folder.getFolder()); });
        question.ask (c);

        // No chooser opened, so the snapshot is taken once ask has returned.
        if (before.empty())
            before = contentsOf (c.folder.getFolder());

        // Waits until the expected box has been answered; on failure the message lists every box
        // that was.
        ASSERT_TRUE (pumpUntil ([&] { return answered.contains (question.title); })) << answered.joinIntoString (", ");
        ASSERT_TRUE (pumpUntilIdle ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

        const auto after = contentsOf (c.folder.getFolder());

        // Every file present in the snapshot must still exist with the same bytes.
        for (const auto& [name, bytes] : before)
        {
            ASSERT_TRUE (after.count (name) > 0) << name << " is gone";
            EXPECT_TRUE (after.at (name) == bytes) << name << " changed";
        }

        // Rows that write files before asking may add new ones; in all other rows the number of
        // files must stay equal.
        if (! question.writesFilesFirst)
        {
            EXPECT_EQ (after.size(), before.size()) << "no file was written";
        }

        // The expected box must be the last one answered, so Escape led to no further question.
        EXPECT_EQ (answered.indexOf (question.title), answered.size() - 1) << "nothing was asked after Escape: "
                                                                            << answered.joinIntoString (", ");
        question.check (c);
        Dialogs::install (std::move (held));
    }
}

TEST (EscapeChangesNothing, EscapeInTheDeleteQuestionOfAPublishedEntryDeletesNothing)
{
    SignedInStandin user;
    const auto recording = user.publish ("Night Drive", "Ada Lane", { { "Roads", "1" } });
    ScriptedDialogs::Installation scripted;
    auto held = Dialogs::install (std::make_unique<RealQuestions> (scripted.dialogs()));
    PublishedPage::Host host;

    // Waits for a reload to finish, so both lists hold the published entries before a delete is
    // chosen.
    const auto rebuilds = host.refreshes;
    host.page.postCommandMessage (CommandMessages::reloadEntries);
    ASSERT_TRUE (pumpUntil ([&] { return host.refreshes > rebuilds; }));

    struct Kind { const char* name; bool release; PublishedPage::Choice deleteAction; const char* endpoint; };
    const Kind kinds[] = {
        { "recording", false, RecordingEntry::Action::remove, "DELETE recordings" },
        { "release",   true,  ReleaseEntry::Action::remove,   "DELETE albums" },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        juce::StringArray answered;
        WhileModal keys ([&] (juce::Component& modal)
        {
            // The list's reload behind its progress window runs on.
            if (dynamic_cast<MessageBoxWindow*> (&modal) == nullptr || ! modal.getName().startsWith ("Delete"))
                return;

            answered.add (modal.getName());
            EXPECT_TRUE (RealKeys::press ("Escape"));
        });

        auto& list = kind.release ? static_cast<EntryListComponent&> (host.page.getReleasesList())
                                  : static_cast<EntryListComponent&> (host.page.getRecordingsList());
        // A release is addressed by the recording's first album id, a recording by its own id.
        PublishedPage::choose (list, kind.release ? recording.albumIds[0] : recording.id, kind.deleteAction);

        ASSERT_TRUE (pumpUntil ([&] { return answered.size() == 1; }));
        EXPECT_EQ (answered[0], kind.release ? "Delete Release" : "Delete Recording");
        // Waits until the page is idle, its timer has stopped and no modal window is left, so a
        // delete sent late would still show below.
        ASSERT_TRUE (pumpUntilIdle ([&] { return ! host.page.isBusy() && ! host.page.isTimerRunning() && noModalWindow(); }));

        // An empty journal for the delete endpoint means no delete request reached the service,
        // and both lists still hold their one row.
        EXPECT_TRUE (user.standin.journalFor (kind.endpoint).empty());
        EXPECT_EQ (host.page.getRecordingsList().getNumRows(), 1);
        EXPECT_EQ (host.page.getReleasesList().getNumRows(), 1);
    }

    Dialogs::install (std::move (held));
}
