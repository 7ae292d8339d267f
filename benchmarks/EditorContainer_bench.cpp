/*
 * Times the editor page on files written into a fresh temporary folder: loading 100 typical files,
 * rebuilding their rows, opening one file of 1,000 participants and showing its Participants tab,
 * and painting files with very long texts. A Fixture writes the files, installs the light theme as
 * the default look and a Dialogs object whose open chooser returns those files, then restores both
 * and deletes the folder when destroyed, so it must outlive every Page. Page puts an
 * EditorContainer in a viewport as the window does. Timing pauses while a Page is built and
 * destroyed, so only loading and painting are counted.
 */
#include "ui/Dialogs.h"
#include "editor/EditorContainer.h"
#include "look/LightTheme.h"
#include "documents/RinWriter.h"

#include "TypicalRecording.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int numFiles = 100;

    /** Answers every open chooser with the same files and stays quiet otherwise. */
    class FixedChooserDialogs final : public Dialogs
    {
    public:
        // Kept as given and handed back whole by every open chooser, whatever its title, folder or
        // pattern.
        explicit FixedChooserDialogs (juce::Array<juce::File> filesToChoose) : files (std::move (filesToChoose)) {}

        // Messages are dropped, so no modal window can stop a benchmark.
        void showMessage (Icon, const juce::String&, const juce::String&) override {}
        using Dialogs::askQuestion;
        // Returns true only when escapeGives is EscapeGives::first, so each yes/no question gets
        // the answer its Escape key is set to give.
        bool askQuestion (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                          EscapeGives escapeGives) override { return escapeGives == EscapeGives::first; }
        // Every three-way question gets Answer::second.
        Answer askQuestionWithCancel (Icon, const juce::String&, const juce::String&, const juce::String&,
                                      const juce::String&, const juce::String&) override { return Answer::second; }
        // Save and folder choosers return an empty File, text prompts return no value, and links
        // are never opened.
        juce::File chooseFileToSave (const juce::String&, const juce::File&, const juce::String&, bool) override { return {}; }
        juce::Array<juce::File> chooseFilesToOpen (const juce::String&, const juce::File&, const juce::String&, bool) override { return files; }
        juce::File chooseDirectory (const juce::String&, const juce::File&) override { return {}; }
        std::optional<juce::String> promptForText (const juce::String&, const juce::String&, const juce::String&,
                                                   const juce::String&, const juce::String&) override { return {}; }
        bool openLink (const juce::URL&) override { return false; }

    private:
        juce::Array<juce::File> files;
    };

    /** The page inside a viewport, as the main component shows it. */
    struct Page : public juce::Component
    {
        Page()
        {
            addAndMakeVisible (viewport);
            // False means the viewport does not own the editor; the editor is a member of this
            // Page.
            viewport.setViewedComponent (&page, false);
            setSize (1280, 1000);
            viewport.setBounds (getLocalBounds());
            page.setSize (1280, 1000);
        }

        // Members are destroyed in reverse order, the editor before the viewport, so the viewport
        // is detached first, while the editor still exists.
        ~Page() override { viewport.setViewedComponent (nullptr, false); }

        // Looks only at the editor's direct children and casts each one whose ID matches to a
        // Button without a check, so the ID must name a button; if nothing matches, only the
        // message loop runs.
        void click (const juce::String& id)
        {
            for (auto* child : page.getChildren())
                if (child->getComponentID() == id)
                    static_cast<juce::Button*> (child)->triggerClick();

            // JUCE's triggerClick acts asynchronously, so the dispatch loop runs for up to one
            // millisecond to deliver the click; that time counts in the measurement.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        void clickLoad()
        {
            // Calls the load button's onClick directly, so the load runs at once on this thread
            // instead of waiting on the message loop; the fixture's chooser supplies the files.
            for (auto* child : page.getChildren())
                if (child->getComponentID() == "Load RIN(s)")
                    static_cast<juce::Button*> (child)->onClick();
        }

        juce::Viewport viewport;
        EditorContainer page;
    };

    /** 100 typical files of five releases, track numbers 1 to 20 each. */
    juce::Array<juce::File> typicalFiles (const juce::File& folder)
    {
        juce::Array<juce::File> files;
        auto record = typicalRecording();

        for (int i = 0; i < numFiles; ++i)
        {
            // i % 5 spreads files over five releases and 20 - i / 5 counts tracks down: i = 0 is
            // release 0, track 20; i = 99 is release 4, track 1; so each release gets tracks 20 to
            // 1.
            record.details.releaseTitle = "Release " + juce::String (i % 5);
            record.details.trackNumber = juce::String (20 - i / 5);
            record.details.title = "Song " + juce::String (i);
            const auto file = folder.getChildFile ("song " + juce::String (i) + ".rin");
            // One record is reused, so the files differ only in release, track number and title.
            RinWriter (record).writeToFile (file);
            files.add (file);
        }

        return files;
    }

    /** One file of 1,000 participants, each with a further role. */
    juce::Array<juce::File> thousandParticipantsFile (const juce::File& folder)
    {
        auto record = typicalRecording();
        const auto typical = record.participants;
        record.participants.clear();

        for (int i = 0; i < 1000; ++i)
        {
            // Participants copy the typical ones in turn, starting again at the first after the
            // last, each renamed and renumbered with index 0 to 999.
            auto p = typical[i % typical.size()];
            p.name = "Participant " + juce::String (i + 1);
            p.index = i;
            record.participants.add (p);
        }

        const auto file = folder.getChildFile ("thousand participants.rin");
        RinWriter (record).writeToFile (file);
        return { file };
    }

    /** One file whose title has 2 MB (argument 0 of EditorShowLongTexts),
        or whose notes are one word of 256 KB (argument 1). */
    juce::File longTextFile (const juce::File& folder, bool longTitle)
    {
        auto record = typicalRecording();

        // 2 * 1024 * 1024 / 11 is 190,650 repeats of the 11-character piece, 2,097,150 characters,
        // plus "end".
        if (longTitle)
            record.details.title = juce::String::repeatedString ("Long Title ", 2 * 1024 * 1024 / 11) + "end";
        else
            record.details.privateNotes = juce::String::repeatedString ("w", 256 * 1024) + "end";

        // Both kinds share one name; each Fixture writes into its own folder.
        const auto file = folder.getChildFile ("long.rin");
        RinWriter (record).writeToFile (file);
        return file;
    }

    // Wrappers with the single-parameter signature the Fixture's constructor takes.
    juce::Array<juce::File> longTitleFile (const juce::File& folder)  { return { longTextFile (folder, true) }; }
    juce::Array<juce::File> longWordFile (const juce::File& folder)   { return { longTextFile (folder, false) }; }

    struct Fixture
    {
        explicit Fixture (juce::Array<juce::File> (*makeFiles) (const juce::File&) = typicalFiles)
        {
            // The program's default look, as the main component installs it.
            juce::LookAndFeel::setDefaultLookAndFeel (&theme);
            folder.createDirectory();
            files = makeFiles (folder);
            // install returns the Dialogs object it replaces; it is kept to be put back in the
            // destructor.
            previous = Dialogs::install (std::make_unique<FixedChooserDialogs> (files));
        }

        ~Fixture()
        {
            // The destructor body runs before members are destroyed, so the default look is
            // cleared while theme still exists.
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            Dialogs::install (std::move (previous));
            folder.deleteRecursively();
        }

        // getNonexistentChildFile picks an unused name, so a folder left by an earlier run is
        // never reused or deleted.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("editor-benchmarks", {});
        LightTheme theme;
        juce::Array<juce::File> files;
        std::unique_ptr<Dialogs> previous;
    };
}

//==============================================================================
static void EditorLoadHundredTypicalFiles (benchmark::State& state)
{
    Fixture fixture;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        state.ResumeTiming();

        page->clickLoad();

        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (EditorLoadHundredTypicalFiles)->Unit (benchmark::kMillisecond);

static void EditorRebuildHundredRows (benchmark::State& state)
{
    Fixture fixture;
    Page page;
    // The 100 files are loaded once; each iteration then times only refreshFileList over them.
    page.clickLoad();

    for (auto _ : state)
        page.page.refreshFileList();
}
BENCHMARK (EditorRebuildHundredRows)->Unit (benchmark::kMillisecond);


// Opening the file and showing its participants as the user sees them: the
// tab's first screen painted.
static void EditorShowThousandParticipants (benchmark::State& state)
{
    // Runs a single iteration, as the registration below sets.
    Fixture fixture (thousandParticipantsFile);

    for (auto _ : state)
    {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        state.ResumeTiming();

        page->clickLoad();
        // The ID of the tab button that shows the participants.
        page->click ("Participants");
        // A snapshot paints the whole Page into an image, the first screen of the tab;
        // DoNotOptimize keeps the image from being discarded.
        benchmark::DoNotOptimize (page->createComponentSnapshot (page->getLocalBounds()));

        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (EditorShowThousandParticipants)->Unit (benchmark::kMillisecond)->Iterations (1);

// A file with a long text opened and its page painted three times, as a
// window paints what it shows more than once (shown, uncovered, hovered).
static void EditorShowLongTexts (benchmark::State& state)
{
    // Argument 0 opens the 2 MB title, argument 1 the 256 KB word.
    Fixture fixture (state.range (0) == 0 ? longTitleFile : longWordFile);

    for (auto _ : state)
    {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        state.ResumeTiming();

        page->clickLoad();

        for (int paint = 0; paint < 3; ++paint)
            benchmark::DoNotOptimize (page->createComponentSnapshot (page->getLocalBounds()));

        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (EditorShowLongTexts)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
