#pragma once

#include "look/BrdlColourButton.h"
#include "look/BrdlViewportChild.h"
#include "publishing/DescriptionComponent.h"
#include "publishing/RinListEntry.h"
#include "service/ReleaseDescription.h"

/** The top section of the upload page: "SELECT RINS", one row per chosen RIN
    file and one row per release found in them, and the overlay in which a
    release is described. */
class SelectFilesComponent : public BrdlViewportChild,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater
{
public:
    SelectFilesComponent();
    ~SelectFilesComponent() override;

    /** The RIN file chooser; a choice replaces the whole selection. Files
        that cannot be uploaded are named in one message and not added; a
        choice of only such files leaves the selection as it was. */
    void chooseRinFiles();

    /** Recreates every row from the selected files. Images and descriptions
        stay with their file (by path) or release (by title and artist);
        releases no longer selected drop theirs. */
    void rebuildLists();

    /** Takes these files (full paths) out of the selection at once; the other
        rows keep their images and descriptions. */
    void removeFiles (const juce::StringArray& fullPaths);

    /** The (artist, title) that names the release of a file: the artist and
        title its album is sent with. Empty for a file that cannot be read. */
    static std::pair<juce::String, juce::String> releaseOf (const juce::File& file);

    void addRinRow (const juce::String& name, const juce::String& path);
    void addReleaseRow (const juce::String& title, const juce::String& artist);

    /** Empties the selection, the rows, the descriptions and the description
        overlay. */
    void clearSelection();

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override;

    //==============================================================================
    juce::Button& getSelectButton() noexcept                          { return selectButton; }
    const juce::Array<juce::File>& getSelectedFiles() const noexcept  { return selectedFiles; }
    const juce::OwnedArray<RinListEntry>& getRinRows() const noexcept { return rinRows; }
    const juce::OwnedArray<RinListEntry>& getReleaseRows() const noexcept { return releaseRows; }

    /** Entry i belongs to release row i. */
    const juce::Array<ReleaseDescription>& getReleaseDescriptions() const noexcept { return releaseDescriptions; }

    /** True while a release's description is being written. */
    bool isDescriptionOpen() const noexcept { return descriptionEditor.isVisible(); }

private:
    static juce::Array<juce::File> takeUploadableFiles (const juce::Array<juce::File>& chosen);
    void showRow (RinListEntry& row, const juce::String& labelText);
    void removeRin (const RinListEntry& row);
    void describeRelease (int releaseIndex);
    void layOutPageAndViewport();

    BrdlColourButton selectButton { "SELECT RINS", juce::Colour (0xff29abe2), false, juce::Colours::white };
    juce::OwnedArray<RinListEntry> rinRows;
    juce::OwnedArray<RinListEntry> releaseRows;
    juce::Array<ReleaseDescription> releaseDescriptions;
    DescriptionComponent descriptionEditor { this };
    juce::Array<juce::File> selectedFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectFilesComponent)
};
