#include "publishing/UploadPageHarness.h"

#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

namespace
{
    using namespace UploadFixtures;

    struct Case
    {
        const char* name;
        std::vector<Track> files;
        std::optional<ScriptedDialogs::Message> expected; // nothing: the verification overlay follows
    };

    const juce::String tail = "\n\nPlease return to Prepare Credits and make sure all track numbers are correct";

    ScriptedDialogs::Message dateConflict (const juce::String& release)
    {
        return { juce::MessageBoxIconType::WarningIcon, "Inconsistent Release Dates Detected",
                 "There are conflicting release dates entered for the album: " + release
                     + ". Please check the RIN files associated with this album to make sure the dates are correct." };
    }

    ScriptedDialogs::Message trackConflict (const juce::String& lines)
    {
        return { juce::MessageBoxIconType::NoIcon, "Conflicting track numbers found", lines + tail };
    }

    /** Selects the files on a fresh page, gives the consents and presses UPLOAD. */
    void pressUploadWith (const Case& c)
    {
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        UploadPageHarness ui;

        juce::Array<juce::File> files;

        for (size_t i = 0; i < c.files.size(); ++i)
            files.add (writeRin (home.folder(), "file" + juce::String ((int) i) + ".rin", c.files[i]));

        if (! files.isEmpty())
        {
            dialogs->answerOpenChooser (files);
            ASSERT_TRUE (ui.click ("SELECT RINS"));
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ui.find (files.getLast().getFullPathName()) != nullptr; }));
        }

        ui.giveConsents();
        ASSERT_TRUE (ui.click ("UPLOAD"));

        if (c.expected.has_value())
        {
            ASSERT_EQ (dialogs->messages().size(), 1u);
            EXPECT_EQ (dialogs->messages()[0].icon, c.expected->icon);
            EXPECT_EQ (dialogs->messages()[0].title, c.expected->title);
            EXPECT_EQ (dialogs->messages()[0].text, c.expected->text);
            EXPECT_FALSE (ui.isShown ("Verification"));
            EXPECT_TRUE (ui.uploadEnabled());
        }
        else
        {
            EXPECT_TRUE (dialogs->messages().empty());
            EXPECT_TRUE (ui.isShown ("Verification"));
        }
    }
}

TEST (UploadChecks, ReleaseDatesAgreeWithinEachRelease)
{
    const std::vector<Case> cases {
        { "no file selected", {}, std::nullopt },
        { "same dates",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "2024-03-01", "2", "1" } },
          std::nullopt },
        { "different dates name the release as its row shows it",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "2024-04-01", "2", "1" } },
          dateConflict ("Roads by Ada") },
        { "an empty date before a dated file passes",
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Roads", "Ada", "2024-03-01", "2", "1" } },
          std::nullopt },
        { "a dated file before an empty date is a conflict",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "", "2", "1" } },
          dateConflict ("Roads by Ada") },
        { "titles that differ in case are one release for the dates",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "ROADS", "Ada", "2024-05-01", "2", "1" } },
          dateConflict ("Roads by Ada") },
        { "one title by two artists is two releases for the dates",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Bo", "2024-05-01", "2", "1" } },
          std::nullopt },
        { "the release of two artists' title that disagrees is named with its artist",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Bo", "2024-05-01", "1", "1" },
            { "Three", "Roads", "Bo", "2024-06-01", "2", "1" } },
          dateConflict ("Roads by Bo") },
        { "a release without artist is apart from an artist's of the same title",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "", "2024-05-01", "1", "1", true } },
          std::nullopt },
        { "different releases may differ",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Rivers", "Ada", "2020-01-01", "1", "1" } },
          std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pressUploadWith (c);
    }
}

TEST (UploadChecks, TrackNumbersClashOnlyWithinOneReleaseAndDisc)
{
    const std::vector<Case> cases {
        { "files without track numbers never clash",
          { { "One", "Roads", "Ada", "", "", "1" }, { "Two", "Roads", "Ada", "", "", "1" } },
          std::nullopt },
        { "1 and 01 are the same track",
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Roads", "Ada", "", "01", "1" } },
          trackConflict ("\nConflicting track numbers on Roads by Ada:\n\nTwo - Track #1\n") },
        { "a track without leading digits counts as track 0",
          { { "One", "Roads", "Ada", "", "A1", "1" }, { "Two", "Roads", "Ada", "", "0", "1" } },
          trackConflict ("\nConflicting track numbers on Roads by Ada:\n\nTwo - Track #0\n") },
        { "one track on two discs",
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Roads", "Ada", "", "1", "2" } },
          std::nullopt },
        { "no disc number on either",
          { { "One", "Roads", "Ada", "", "3", "" }, { "Two", "Roads", "Ada", "", "3", "" } },
          trackConflict ("\nConflicting track numbers on Roads by Ada:\n\nTwo - Track #3\n") },
        { "a later file is compared with every earlier one",
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Roads", "Ada", "", "1", "2" }, { "Three", "Roads", "Ada", "", "1", "2" } },
          trackConflict ("\nConflicting track numbers on Roads by Ada:\n\nThree - Track #1\n") },
        { "each clashing file is listed once under one heading",
          { { "One", "Roads", "Ada", "", "4", "1" }, { "Two", "Roads", "Ada", "", "4", "1" }, { "Three", "Roads", "Ada", "", "4", "1" } },
          trackConflict ("\nConflicting track numbers on Roads by Ada:\n\nTwo - Track #4\nThree - Track #4\n") },
        { "titles that differ in case are two releases for the tracks",
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "ROADS", "Ada", "", "1", "1" } },
          std::nullopt },
        { "one title by two artists is two releases for the tracks",
          { { "One", "Roads", "Ada", "", "2", "1" }, { "Two", "Roads", "Bo", "", "2", "1" } },
          std::nullopt },
        { "a clash within one of two artists' releases of a title names that one",
          { { "One", "Roads", "Ada", "", "2", "1" }, { "Two", "Roads", "Bo", "", "2", "1" }, { "Three", "Roads", "Bo", "", "2", "1" } },
          trackConflict ("\nConflicting track numbers on Roads by Bo:\n\nThree - Track #2\n") },
        { "a release without artist is apart from an artist's of the same title",
          { { "One", "Roads", "Ada", "", "2", "1" }, { "Two", "Roads", "", "", "2", "1", true } },
          std::nullopt },
        { "clashes of two releases get a heading each",
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Rivers", "Ada", "", "1", "1" },
            { "Three", "Roads", "Ada", "", "1", "1" }, { "Four", "Rivers", "Ada", "", "1", "1" } },
          trackConflict ("\nConflicting track numbers on Roads by Ada:\n\nThree - Track #1\n"
                         "\nConflicting track numbers on Rivers by Ada:\n\nFour - Track #1\n") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pressUploadWith (c);
    }
}
