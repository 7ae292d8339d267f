#include "publishing/UploadPageHarness.h"

#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

namespace
{
    using namespace UploadFixtures;

    struct Page
    {
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        UploadPageHarness ui;

        juce::File rin (const juce::String& name, const juce::String& releaseTitle, const juce::String& releaseArtist)
        {
            return writeRin (home.folder(), name, { name, releaseTitle, releaseArtist, "", "", "" });
        }

        juce::File png (const juce::String& name, juce::Colour colour)
        {
            return writePng (home.folder(), name, colour);
        }

        void select (const juce::Array<juce::File>& files)
        {
            dialogs->answerOpenChooser (files);
            ASSERT_TRUE (ui.click ("SELECT RINS"));
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ui.find (files.getLast().getFullPathName()) != nullptr; }));
        }

        void attach (const juce::String& rowId, const juce::String& buttonId, const juce::Array<juce::File>& images)
        {
            dialogs->answerOpenChooser (images);
            dialogs->answerQuestion (false);
            ASSERT_TRUE (ui.click (rowId, buttonId));
            UploadPageHarness::pump();
        }

        /** The release rows' texts as "title / description", after opening each row's description. */
        juce::StringArray releaseRows()
        {
            juce::StringArray rows;

            for (int i = 1; ui.find ("Release " + juce::String (i)) != nullptr; ++i)
            {
                const auto id = "Release " + juce::String (i);
                EXPECT_TRUE (ui.click (id, "Add Description"));
                const auto description = dynamic_cast<juce::TextEditor*> (ui.find ("Description", "Description Text"))->getText();
                EXPECT_TRUE (ui.click ("Description", "CANCEL"));
                rows.add (rowLabel (id) + " / " + description);
            }

            return rows;
        }

        juce::String rowLabel (const juce::String& rowId)
        {
            for (auto* child : ui.find (rowId)->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    return label->getText();

            return "<no label>";
        }

        void describe (const juce::String& rowId, const juce::String& text)
        {
            ASSERT_TRUE (ui.click (rowId, "Add Description"));
            auto* editor = dynamic_cast<juce::TextEditor*> (ui.find ("Description", "Description Text"));
            editor->setText ({}, false);
            UploadPageHarness::type (editor, text);
            ASSERT_TRUE (ui.click ("Description", "Save"));
        }

        /** The number on the row's "+N" square; 0 when it is not shown. */
        int hiddenImagesOf (const juce::String& rowId)
        {
            for (auto* child : ui.find (rowId)->getChildren())
                if (auto* more = dynamic_cast<AdditionalImagesComponent*> (child))
                    return more->isVisible() ? more->hiddenCount : 0;

            return -1;
        }

        int thumbnailsOf (const juce::String& rowId)
        {
            int count = 0;

            for (auto* child : ui.find (rowId)->getChildren())
                if (dynamic_cast<juce::ImageComponent*> (child) != nullptr && child->isVisible())
                    ++count;

            return count;
        }
    };
}

TEST (SelectFilesComponent, OneReleaseRowPerDistinctTitleAndArtist)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::String>> releases; // title, artist of each file
        juce::StringArray expectedRows;
    };

    const std::vector<Case> cases {
        { "two files of one release", { { "Roads", "Ada" }, { "Roads", "Ada" } }, { "Roads / " } },
        { "one title by two artists", { { "Roads", "Ada" }, { "Roads", "Bo" } }, { "Roads / ", "Roads / " } },
        { "first appearance decides the order", { { "Rivers", "Ada" }, { "Roads", "Ada" }, { "Rivers", "Ada" } },
          { "Rivers / ", "Roads / " } },
        { "titles differing in case", { { "Roads", "Ada" }, { "ROADS", "Ada" } }, { "Roads / ", "ROADS / " } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Page page;
        juce::Array<juce::File> files;

        for (size_t i = 0; i < c.releases.size(); ++i)
            files.add (page.rin ("file" + juce::String ((int) i) + ".rin", c.releases[i].first, c.releases[i].second));

        page.select (files);

        for (const auto& file : files)
            EXPECT_EQ (page.rowLabel (file.getFullPathName()), file.getFileName());

        EXPECT_EQ (page.releaseRows(), c.expectedRows);
    }
}

TEST (SelectFilesComponent, DescriptionsStayWithTheirReleaseWhenRowsAreRebuilt)
{
    Page page;
    const auto roads = page.rin ("roads.rin", "Roads", "Ada");
    const auto rivers = page.rin ("rivers.rin", "Rivers", "Ada");
    const auto roadsByBo = page.rin ("roads-bo.rin", "Roads", "Bo");
    page.select ({ roads, rivers, roadsByBo });

    page.describe ("Release 2", "River notes");
    page.describe ("Release 3", "Bo's road");
    EXPECT_EQ (page.releaseRows(), juce::StringArray ({ "Roads / ", "Rivers / River notes", "Roads / Bo's road" }));

    ASSERT_TRUE (page.ui.click (roads.getFullPathName(), "Remove RIN"));
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return page.ui.find (roads.getFullPathName()) == nullptr; }));

    EXPECT_EQ (page.releaseRows(), juce::StringArray ({ "Rivers / River notes", "Roads / Bo's road" }));

    // "CANCEL" keeps what was saved.
    ASSERT_TRUE (page.ui.click ("Release 1", "Add Description"));
    UploadPageHarness::type (page.ui.find ("Description", "Description Text"), " and more");
    ASSERT_TRUE (page.ui.click ("Description", "CANCEL"));
    EXPECT_EQ (page.releaseRows()[0], "Rivers / River notes");
}

TEST (SelectFilesComponent, ImagesAttachReplaceAndGoWithTheRows)
{
    Page page;
    const auto first = page.rin ("one.rin", "Roads", "Ada");
    const auto second = page.rin ("two.rin", "Roads", "Ada");
    page.select ({ first, second });

    // A file row holds one image: a second attach replaces the first.
    page.attach (first.getFullPathName(), "Attach Image", { page.png ("a.png", juce::Colours::red) });
    page.attach (first.getFullPathName(), "Attach Image", { page.png ("b.png", juce::Colours::blue) });
    EXPECT_EQ (page.thumbnailsOf (first.getFullPathName()), 1);

    juce::Array<juce::File> eight;

    for (int i = 0; i < 8; ++i)
        eight.add (page.png ("r" + juce::String (i) + ".png", juce::Colours::green));

    page.attach ("Release 1", "Attach Images", eight);
    EXPECT_EQ (page.thumbnailsOf ("Release 1"), 7);
    EXPECT_EQ (page.hiddenImagesOf ("Release 1"), 1);

    // "Remove Image" takes the latest image away.
    ASSERT_TRUE (page.ui.click ("Release 1", "Remove Image"));
    EXPECT_EQ (page.thumbnailsOf ("Release 1"), 7);
    EXPECT_EQ (page.hiddenImagesOf ("Release 1"), 0);

    // Removing a file rebuilds the rows; the others keep their images.
    ASSERT_TRUE (page.ui.click (second.getFullPathName(), "Remove RIN"));
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return page.ui.find (second.getFullPathName()) == nullptr; }));
    EXPECT_EQ (page.thumbnailsOf (first.getFullPathName()), 1);
    EXPECT_EQ (page.thumbnailsOf ("Release 1"), 7);
    EXPECT_EQ (page.hiddenImagesOf ("Release 1"), 0);

    // Choosing again replaces the selection and its images.
    page.select ({ first, second });
    EXPECT_EQ (page.thumbnailsOf (first.getFullPathName()), 0);
    EXPECT_EQ (page.thumbnailsOf ("Release 1"), 0);
}
