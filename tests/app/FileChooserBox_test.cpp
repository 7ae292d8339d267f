/*
 * Drives the file chooser box with real key presses in save, open, several-file and folder modes,
 * and checks what it chooses. Each test builds a ShownChooser, which makes the box's window modal
 * with a callback that writes the modal result into a shared int. The test waits for keyboard
 * focus to reach the file name field, sends keys, then pumps the message loop until the field, the
 * browser's folder or the result changes. ThreeFiles supplies a folder with known contents.
 * ReadingGate holds the thread that reads a folder, so a test can act on the list while the folder
 * is only part read.
 */
#include "app/FileChooserBox.h"

#include "look/FocusRings.h"
#include "look/LightTheme.h"
#include "support/MessageLoop.h"
#include "support/RealKeys.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    /** The chooser shown modally as the program shows it, without a modal
        loop of its own: its answer is kept when it closes. */
    struct ShownChooser
    {
        // Members are built in declaration order, so the theme exists before the box and before it
        // is made the default look and feel.
        ShownChooser (const juce::File& folder, int flags, const juce::String& title = "Save RIN As...")
            : box (title, folder, "*.rin", flags)
        {
            // The theme is the default only for this object's life; the destructor puts back
            // nullptr.
            juce::LookAndFeel::setDefaultLookAndFeel (&theme);
            box.getWindow().centreWithDefaultSize (nullptr);
            // The callback captures a copy of the shared pointer rather than this, so it can still
            // write its answer if it runs after the ShownChooser has gone.
            auto answered = result;
            // Nothing blocks here: the tests pump the message loop themselves, and the callback
            // sets the result only when the modal state ends.
            box.getWindow().enterModalState (true, juce::ModalCallbackFunction::create ([answered] (int r) { *answered = r; }));
        }

        ~ShownChooser()
        {
            // Ends the modal state if the test did not, hides the window and runs what that
            // posted, all before the default look and feel is reset.
            box.getWindow().exitModalState (0);
            box.getWindow().setVisible (false);
            pumpPostedMessages();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        // Members are destroyed in reverse order, so the box goes before the theme it draws with.
        LightTheme theme;
        FileChooserBox box;
        // Stays -1 until the modal callback runs; the tests read 1 as a choice made.
        std::shared_ptr<int> result = std::make_shared<int> (-1);
    };

    // The four modes under test; severalFlags is openFlags with multiple selection added.
    constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
    constexpr int openFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    constexpr int severalFlags = openFlags | juce::FileBrowserComponent::canSelectMultipleItems;
    constexpr int folderFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

    /** A folder holding a.rin, b.rin and c.rin, and a folder "Inside". */
    struct ThreeFiles
    {
        // EXPECT is used because gtest's ASSERT macros cannot be used in a constructor.
        ThreeFiles()
        {
            for (auto* name : { "a.rin", "b.rin", "c.rin" })
                EXPECT_TRUE (folder.getFolder().getChildFile (name).replaceWithText ("x"));

            EXPECT_TRUE (folder.getFolder().getChildFile ("Inside").createDirectory());
        }

        juce::File file (const char* name) const { return folder.getFolder().getChildFile (name); }

        TemporaryFolder folder;
    };

    /** Presses keys and waits until the keys are on the component. */
    bool pressUntilFocusOn (const juce::String& keys, juce::Component* component)
    {
        // Short-circuits: a null component fails without pressing anything, and focus is awaited
        // only after a successful press.
        return component != nullptr && RealKeys::press (keys) && RealKeys::waitForFocusOn (*component);
    }
}

// In save mode, a typed name that names no file yet is still chosen, as a child of the folder
// shown.
TEST (FileChooserBox, OpensWithTheKeysInTheFileNameFieldAndReturnChoosesTheTypedName)
{
    TemporaryFolder folder;
    ShownChooser shown (folder.getFolder(), saveFlags);
    ASSERT_TRUE (RealKeys::waitForFocusOn (shown.box.getFileNameField()));

    ASSERT_TRUE (RealKeys::type ("Final Mix.rin"));
    // Keys arrive asynchronously, so the field's text is awaited before Return is pressed.
    ASSERT_TRUE (pumpUntil ([&] { return shown.box.getFileNameField().getText() == "Final Mix.rin"; }));
    ASSERT_TRUE (RealKeys::press ("Return"));

    ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0; }));
    EXPECT_EQ (*shown.result, 1);
    ASSERT_EQ (shown.box.getResults().size(), 1);
    EXPECT_EQ (shown.box.getResults()[0], folder.getFolder().getChildFile ("Final Mix.rin"));
}

// With an empty field, the folder shown is chosen rather than its subfolder "Inside".
TEST (FileChooserBox, ReturnInAFolderChooserWithoutANameChoosesTheFolderShown)
{
    TemporaryFolder folder;
    ASSERT_TRUE (folder.getFolder().getChildFile ("Inside").createDirectory());
    ShownChooser shown (folder.getFolder(), juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories);
    ASSERT_TRUE (RealKeys::waitForFocusOn (shown.box.getFileNameField()));

    ASSERT_TRUE (RealKeys::press ("Return"));

    ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0; }));
    EXPECT_EQ (*shown.result, 1);
    ASSERT_EQ (shown.box.getResults().size(), 1);
    EXPECT_EQ (shown.box.getResults()[0], folder.getFolder());
}

// Escape may only hide the window and leave the result at -1, so the wait accepts either outcome
// and the check only rules out a choice.
TEST (FileChooserBox, EscapeInTheFileNameFieldCancels)
{
    struct Case { const char* name; int flags; };
    const Case cases[] = { { "save", saveFlags }, { "open", openFlags } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        ASSERT_TRUE (folder.getFolder().getChildFile ("Song.rin").replaceWithText ("x"));
        ShownChooser shown (folder.getFolder(), c.flags);
        ASSERT_TRUE (RealKeys::waitForFocusOn (shown.box.getFileNameField()));

        ASSERT_TRUE (RealKeys::type ("Song.rin"));
        ASSERT_TRUE (RealKeys::press ("Escape"));
        ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0 || ! shown.box.getWindow().isVisible(); }));
        EXPECT_NE (*shown.result, 1);
    }
}

// The failure message prints what the field actually holds.
TEST (FileChooserBox, EveryModeTakesANameTypedInItsField)
{
    struct Case { const char* name; int flags; };
    const Case cases[] = {
        { "save",          saveFlags },
        { "open one",      openFlags },
        { "open several",  severalFlags },
        { "folder",        folderFlags },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ThreeFiles files;
        ShownChooser shown (files.folder.getFolder(), c.flags);
        ASSERT_TRUE (RealKeys::waitForFocusOn (shown.box.getFileNameField()));

        ASSERT_TRUE (RealKeys::type ("b.rin"));
        EXPECT_TRUE (pumpUntil ([&] { return shown.box.getFileNameField().getText() == "b.rin"; }))
            << shown.box.getFileNameField().getText();
    }
}

// Names in quotes or separated by commas become separate files, kept in the order typed.
TEST (FileChooserBox, WhereSeveralFilesMayBeChosenANameOrSeveralTypedAreChosenByReturn)
{
    struct Case { const char* name; const char* typed; juce::StringArray chosen; };
    const Case cases[] = {
        { "one name",              "b.rin",                 { "b.rin" } },
        { "names in quotes",       "\"a.rin\" \"c.rin\"",   { "a.rin", "c.rin" } },
        { "names apart by commas", "c.rin, a.rin",          { "c.rin", "a.rin" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ThreeFiles files;
        ShownChooser shown (files.folder.getFolder(), severalFlags, "Select RIN File(s)");
        ASSERT_TRUE (RealKeys::waitForFocusOn (shown.box.getFileNameField()));

        ASSERT_TRUE (RealKeys::type (c.typed));
        ASSERT_TRUE (pumpUntil ([&] { return shown.box.getFileNameField().getText() == c.typed; }));
        EXPECT_TRUE (shown.box.getButtons()[0]->isEnabled()) << "the name chooses files that exist";
        ASSERT_TRUE (RealKeys::press ("Return"));

        ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0; }));
        EXPECT_EQ (*shown.result, 1);
        juce::StringArray chosen;

        for (const auto& file : shown.box.getResults())
        {
            EXPECT_EQ (file.getParentDirectory(), files.folder.getFolder());
            chosen.add (file.getFileName());
        }

        // Order matters: in the comma case c.rin must come before a.rin.
        EXPECT_EQ (chosen, c.chosen);
    }
}

// A name of no file disables the choosing button. Return then chooses nothing, while a folder's
// name moves the browser into that folder.
TEST (FileChooserBox, ANameOfNoFileChoosesNothingAndAFolderNameOpensTheFolder)
{
    ThreeFiles files;
    ASSERT_TRUE (files.file ("Inside").getChildFile ("d.rin").replaceWithText ("x"));
    ShownChooser shown (files.folder.getFolder(), severalFlags, "Select RIN File(s)");
    auto& field = shown.box.getFileNameField();
    ASSERT_TRUE (RealKeys::waitForFocusOn (field));

    ASSERT_TRUE (RealKeys::type ("missing.rin"));
    ASSERT_TRUE (pumpUntil ([&] { return field.getText() == "missing.rin"; }));
    EXPECT_FALSE (shown.box.getButtons()[0]->isEnabled());
    ASSERT_TRUE (RealKeys::press ("Return"));
    // Lets any reaction to Return run before checking that nothing was chosen.
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (*shown.result, -1) << "nothing is chosen";

    // A folder's name opens it, and the field is empty for the next name.
    ASSERT_TRUE (RealKeys::press ("ctrl+a"));
    // The ctrl+a before this selects "missing.rin", so the typing replaces it.
    ASSERT_TRUE (RealKeys::type ("Inside"));
    ASSERT_TRUE (pumpUntil ([&] { return field.getText() == "Inside"; }));
    ASSERT_TRUE (RealKeys::press ("Return"));
    // The browser's root becomes the typed folder, and the file chosen next is looked up there.
    ASSERT_TRUE (pumpUntil ([&] { return shown.box.getBrowser().getRoot() == files.file ("Inside"); }));
    EXPECT_EQ (field.getText(), "");

    ASSERT_TRUE (RealKeys::type ("d.rin"));
    ASSERT_TRUE (pumpUntil ([&] { return field.getText() == "d.rin"; }));
    ASSERT_TRUE (RealKeys::press ("Return"));
    ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0; }));
    ASSERT_EQ (shown.box.getResults().size(), 1);
    EXPECT_EQ (shown.box.getResults()[0], files.file ("Inside").getChildFile ("d.rin"));
}

// Checks focus order and keyboard selection in the file list.
TEST (FileChooserBox, TabGoesNameListButtonsAndInTheListTheArrowsSelectShiftExtendsAndReturnChooses)
{
    FocusRings rings;
    ThreeFiles files;
    ShownChooser shown (files.folder.getFolder(), severalFlags, "Select RIN File(s)");
    auto& box = shown.box;
    auto* list = box.getFileList();
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (RealKeys::waitForFocusOn (box.getFileNameField()));

    // A name typed makes the choosing button usable, so that Tab reaches it.
    ASSERT_TRUE (RealKeys::type ("a.rin"));
    ASSERT_TRUE (pumpUntil ([&] { return box.getButtons()[0]->isEnabled(); }));

    // Forward order is field, list, choosing button, second button; shift+Tab walks the same chain
    // back.
    ASSERT_TRUE (pressUntilFocusOn ("Tab", list));
    EXPECT_TRUE (pumpUntil ([&] { return list->hasFocusOutline(); })) << "the list shows that it holds the keys";
    ASSERT_TRUE (pressUntilFocusOn ("Tab", box.getButtons()[0]));
    ASSERT_TRUE (pressUntilFocusOn ("Tab", box.getButtons()[1]));
    ASSERT_TRUE (pressUntilFocusOn ("shift+Tab", box.getButtons()[0]));
    ASSERT_TRUE (pressUntilFocusOn ("shift+Tab", list));

    // The list's rows are the three files in name order, then the folder.
    auto selectedNames = [&]
    {
        // Names of the selected files, in the list's selection order.
        juce::StringArray names;

        for (int i = 0; i < list->getNumSelectedFiles(); ++i)
            names.add (list->getSelectedFile (i).getFileName());

        return names;
    };

    // A key before the list has taken the folder's rows selects nothing.
    const auto& reading = list->directoryContentsList;
    // The last row is the folder "Inside", index 3. The wait lasts until reading has finished and
    // that row is on show, so Down reaches a filled list.
    ASSERT_TRUE (pumpUntilIdle ([&] { return ! reading.isStillLoading() && RealKeys::listShowsRow (*list, reading.getNumFiles() - 1); }));
    // Down selects the first row, a.rin; shift+Down then adds b.rin.
    ASSERT_TRUE (RealKeys::press ("Down"));
    ASSERT_TRUE (pumpUntil ([&] { return selectedNames() == juce::StringArray { "a.rin" }; })) << selectedNames().joinIntoString (",");
    ASSERT_TRUE (RealKeys::press ("shift+Down"));
    ASSERT_TRUE (pumpUntil ([&] { return selectedNames() == juce::StringArray { "a.rin", "b.rin" }; })) << selectedNames().joinIntoString (",");
    // The field follows the selection, joining names with ", ".
    EXPECT_EQ (box.getFileNameField().getText(), "a.rin, b.rin");

    ASSERT_TRUE (RealKeys::press ("Return"));
    ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0; }));
    EXPECT_EQ (*shown.result, 1);
    // Both files come back in row order.
    EXPECT_EQ (box.getResults(), (juce::Array<juce::File> { files.file ("a.rin"), files.file ("b.rin") }));
}

namespace
{
    /** Holds the reading of the chooser's folder where the test wants it: a
        client of the thread that reads it, which waits each time it is
        called until it is let through, so that the folder is read one batch
        of files per pass. */
    class ReadingGate final : public juce::TimeSliceClient
    {
    public:
        // Registering puts useTimeSlice on the reading thread itself, taking turns with the folder
        // reading.
        explicit ReadingGate (juce::TimeSliceThread& threadToHold) : thread (threadToHold) { thread.addTimeSliceClient (this); }

        // Opening first lets any call still waiting in useTimeSlice return before the client is
        // removed from the thread.
        ~ReadingGate() override
        {
            openForGood();
            thread.removeTimeSliceClient (this);
        }

        // Counts the call, then blocks the reading thread until the gate is open or a pass is
        // taken. Returning 0 asks to be called again at once.
        int useTimeSlice() override
        {
            ++calls;

            while (! open)
            {
                // The compare-exchange takes exactly one pass. If letOnePassThrough changes the
                // count in between, the exchange fails and the loop tries again.
                if (auto left = passes.load(); left > 0 && passes.compare_exchange_strong (left, left - 1))
                    break;

                // Waking at least every 100 ms means a missed signal only delays the thread.
                wakeUp.wait (100);
            }

            return 0;
        }

        // The pass is counted before the signal, so the woken thread finds it.
        void letOnePassThrough()  { ++passes; wakeUp.signal(); }
        void openForGood()        { open = true; wakeUp.signal(); }

        // Read from the test's thread while the reading thread writes it, hence atomic.
        std::atomic<int> calls { 0 };

    private:
        juce::TimeSliceThread& thread;
        std::atomic<int> passes { 0 };
        std::atomic<bool> open { false };
        juce::WaitableEvent wakeUp;
    };
}

// 3000 files are more than one pass reads. The test runs twice: Return pressed during reading, and
// Return pressed after it.
TEST (FileChooserBox, ShiftEndWhileTheFolderIsStillReadChoosesEveryFileOnceItIsRead)
{
    TemporaryFolder folder;
    const auto many = folder.getFolder().getChildFile ("many");
    ASSERT_TRUE (many.createDirectory());
    juce::Array<juce::File> all;

    for (int i = 1; i <= 3000; ++i)
    {
        // Names t0001 to t3000 are padded to four digits, so name order equals number order and a
        // sorted result can equal all.
        all.add (many.getChildFile ("t" + juce::String (i).paddedLeft ('0', 4) + ".rin"));
        ASSERT_TRUE (all.getLast().create());
    }

    for (auto returnWhileRead : { false, true })
    {
        SCOPED_TRACE (returnWhileRead ? "Return while the folder is read" : "Return once it is read");
        ShownChooser shown (folder.getFolder(), severalFlags, "Select RIN File(s)");
        auto& box = shown.box;
        auto* list = box.getFileList();
        ASSERT_NE (list, nullptr);
        auto& reading = list->directoryContentsList;
        ASSERT_TRUE (RealKeys::waitForFocusOn (box.getFileNameField()));

        // The folder opened by its name, and read one batch, as a slow disk
        // would have it when the user goes on.
        ReadingGate gate (reading.getTimeSliceThread());
        // The first call means the gate already holds the thread before "many" is opened, so
        // reading cannot run ahead.
        ASSERT_TRUE (pumpUntil ([&] { return gate.calls == 1; }));
        ASSERT_TRUE (RealKeys::type ("many") && RealKeys::press ("Return"));
        ASSERT_TRUE (pumpUntil ([&] { return box.getBrowser().getRoot() == many && reading.isStillLoading(); }));

        // Let through until some files are read, held again each time.
        for (int pass = 0; pass < 10 && reading.getNumFiles() == 0; ++pass)
        {
            // The count is taken before the pass. A later call shows the pass ended and the thread
            // is held again. At most 10 passes are tried.
            const int calls = gate.calls;
            gate.letOnePassThrough();
            ASSERT_TRUE (pumpUntil ([&] { return gate.calls > calls; }));
        }

        // Some rows are read and the last of them is drawn, so the keys act on a visible list.
        ASSERT_TRUE (pumpUntil ([&] { return reading.getNumFiles() > 0 && RealKeys::listShowsRow (*list, reading.getNumFiles() - 1); }));
        ASSERT_TRUE (reading.isStillLoading());
        const auto shownRows = reading.getNumFiles();
        // Fewer than 3000 rows proves the folder is still only part read.
        ASSERT_LT (shownRows, 3000);

        // The first file shown, then through the last one.
        ASSERT_TRUE (pressUntilFocusOn ("Tab", list));
        // Down selects the first row; shift+End then extends the selection to the last row read so
        // far, shownRows in all.
        ASSERT_TRUE (RealKeys::press ("Down"));
        ASSERT_TRUE (pumpUntil ([&] { return list->getNumSelectedFiles() == 1; }));
        ASSERT_TRUE (RealKeys::press ("shift+End"));
        ASSERT_TRUE (pumpUntil ([&] { return list->getNumSelectedFiles() == shownRows; }));

        if (returnWhileRead)
        {
            // The choice waits for the files still to be read.
            ASSERT_TRUE (RealKeys::press ("Return"));
            // Posted messages are handled, yet no result comes while rows are still unread.
            ASSERT_TRUE (pumpPostedMessages());
            EXPECT_EQ (*shown.result, -1);
        }

        // With the gate open, reading runs to the end and the selection grows to cover every row.
        gate.openForGood();
        ASSERT_TRUE (pumpUntilIdle ([&] { return ! reading.isStillLoading(); }));
        EXPECT_EQ (list->getModel()->getNumRows(), 3000);
        EXPECT_EQ (list->getNumSelectedFiles(), 3000);

        if (! returnWhileRead)
        {
            ASSERT_TRUE (RealKeys::press ("Return"));
        }

        ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0; }));
        EXPECT_EQ (*shown.result, 1);
        auto chosen = box.getResults();
        // Sorted because the order of the results is not under test; all is already in name order.
        chosen.sort();
        EXPECT_EQ (chosen.size(), 3000);
        // gtest streams the message only on failure, so the lambda runs only then and names the
        // first missing file.
        EXPECT_TRUE (chosen == all) << "the first file left out: " << [&]
        {
            for (auto& file : all)
            {
                if (! chosen.contains (file))
                    return file.getFileName();
            }

            return juce::String();
        }();
    }
}
