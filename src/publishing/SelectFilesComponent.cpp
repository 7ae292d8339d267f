#include "publishing/SelectFilesComponent.h"

#include "ui/Dialogs.h"
#include "documents/RinLoadReport.h"
#include "documents/RinReader.h"
#include "documents/RinFileChooser.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"
#include "publishing/UploadIcons.h"

namespace
{
    constexpr int rowHeight = 50;
    constexpr int releaseGap = 20;
}

//==============================================================================
SelectFilesComponent::SelectFilesComponent()
{
    selectButton.setComponentID ("SELECT RINS");
    addAndMakeVisible (selectButton);
    addChildComponent (descriptionEditor);
}

SelectFilesComponent::~SelectFilesComponent()
{
    cancelPendingUpdate();
}

//==============================================================================
void SelectFilesComponent::chooseRinFiles()
{
    const auto chosen = Dialogs::get().chooseFilesToOpen ("Select RIN Files", RinFileChooser::startFolder(), "*.rin", true);

    if (chosen.isEmpty())
        return;

    const auto accepted = takeUploadableFiles (chosen);

    if (accepted.isEmpty())
        return;

    // A new choice starts afresh: no image of the last selection stays.
    selectedFiles = accepted;
    rinRows.clear();
    releaseRows.clear();
    triggerAsyncUpdate();
}

juce::Array<juce::File> SelectFilesComponent::takeUploadableFiles (const juce::Array<juce::File>& chosen)
{
    // One message for the whole choice, as a load in the editor has: each
    // file that cannot be read with its reason, then those taken with a
    // warning. A file that cannot be read cannot be uploaded either.
    RinLoadReport report;
    juce::Array<juce::File> accepted;

    for (const auto& file : chosen)
        if (! report.read (file).albums.isEmpty())
            accepted.add (file);

    const auto text = report.getText();

    if (text.isEmpty())
        return accepted;

    const auto refused = chosen.size() - accepted.size();
    const juce::String heading (refused == 1 ? "This file cannot be uploaded and was not added."
                                             : "These files cannot be uploaded and were not added.");

    showWarningMessage (report.getTitle(), refused == 0 ? text : heading + "\n\n" + text);
    return accepted;
}

void SelectFilesComponent::handleAsyncUpdate()
{
    rebuildLists();
}

void SelectFilesComponent::rebuildLists()
{
    const auto previousDescriptions = releaseDescriptions;

    // The rows are made anew, and each keeps the images of the row it
    // replaces: a file's by its path, a release's by its title and artist.
    juce::OwnedArray<RinListEntry> previousRinRows, previousReleaseRows;
    previousRinRows.swapWith (rinRows);
    previousReleaseRows.swapWith (releaseRows);
    releaseDescriptions.clearQuick();

    juce::Array<std::pair<juce::String, juce::String>> releases; // artist, title

    for (const auto& file : selectedFiles)
    {
        addRinRow (file.getFileName(), file.getFullPathName());

        for (auto* previous : previousRinRows)
            if (previous->getComponentID() == file.getFullPathName())
                rinRows.getLast()->takeImagesFrom (*previous);

        const auto release = releaseOf (file);

        if (! releases.contains (release))
            releases.add (release);
    }

    for (const auto& [artist, title] : releases)
    {
        addReleaseRow (title, artist);

        for (auto* previous : previousReleaseRows)
            if (previous->getReleaseTitle() == title && previous->getReleaseArtist() == artist)
                releaseRows.getLast()->takeImagesFrom (*previous);
    }

    for (auto& entry : releaseDescriptions)
        for (const auto& previous : previousDescriptions)
            if (previous.artist == entry.artist && previous.title == entry.title)
                entry.description = previous.description;

    if (auto* page = getParentComponent())
        page->resized();

    resized();
}

std::pair<juce::String, juce::String> SelectFilesComponent::releaseOf (const juce::File& file)
{
    // Named by the artist its album is sent with: the release artist, or the
    // recording's artist when the file names none, as the service will see it.
    // The read is quiet: the selection named every file it could not take.
    RinReadNotes notes;
    const auto albums = readRinFileQuietly (file, notes).albums;

    if (albums.isEmpty())
        return {};

    return { albums.getReference (0).artistName, albums.getReference (0).albumTitle };
}

void SelectFilesComponent::removeFiles (const juce::StringArray& fullPaths)
{
    for (const auto& path : fullPaths)
        selectedFiles.removeFirstMatchingValue (juce::File (path));

    rebuildLists();
    layOutPageAndViewport();
}

void SelectFilesComponent::addRinRow (const juce::String& name, const juce::String& path)
{
    auto* row = rinRows.add (std::make_unique<RinListEntry> (true, rinRows.size() % 2 == 0, false, VellumArtwork::recordingIconSvg()));
    row->setComponentID (path);
    showRow (*row, name);
}

void SelectFilesComponent::addReleaseRow (const juce::String& title, const juce::String& artist)
{
    auto* row = releaseRows.add (std::make_unique<RinListEntry> (false, releaseRows.size() % 2 == 0, true, UploadIcons::album()));
    row->setComponentID ("Release " + juce::String (releaseRows.size()));
    showRow (*row, {});
    row->setRelease (title, artist);

    releaseDescriptions.add ({ artist, title, {} });
}

void SelectFilesComponent::showRow (RinListEntry& row, const juce::String& labelText)
{
    row.setLabelText (labelText);
    row.getRemoveRinButton().addListener (this);
    row.getAddDescriptionButton().addListener (this);
    addAndMakeVisible (row);

    // The description overlay stays above every row.
    descriptionEditor.toFront (false);
}

void SelectFilesComponent::clearSelection()
{
    descriptionEditor.discardAndClose();
    selectedFiles.clearQuick();
    rinRows.clear();
    releaseRows.clear();
    releaseDescriptions.clearQuick();
    rebuildLists();
}

//==============================================================================
void SelectFilesComponent::buttonClicked (juce::Button* button)
{
    if (button == &descriptionEditor.getSaveButton())
    {
        // Only the described release: another artist's release of the same
        // title keeps its own description.
        for (auto& entry : releaseDescriptions)
            if (entry.title == descriptionEditor.releaseTitle && entry.artist == descriptionEditor.releaseArtist)
                entry.description = descriptionEditor.getText();

        return;
    }

    for (auto* row : rinRows)
        if (button == &row->getRemoveRinButton())
            return removeRin (*row);

    for (int i = 0; i < releaseRows.size(); ++i)
        if (button == &releaseRows.getUnchecked (i)->getAddDescriptionButton())
            return describeRelease (i);
}

void SelectFilesComponent::removeRin (const RinListEntry& row)
{
    selectedFiles.removeFirstMatchingValue (juce::File (row.getComponentID()));
    layOutPageAndViewport();

    // The row that was clicked is deleted by the rebuild, so the rebuild waits
    // until its button has finished handling the click.
    triggerAsyncUpdate();
}

void SelectFilesComponent::describeRelease (int releaseIndex)
{
    const auto entry = juce::isPositiveAndBelow (releaseIndex, releaseDescriptions.size())
                           ? releaseDescriptions.getReference (releaseIndex)
                           : ReleaseDescription();

    // The box sits in the part of the list that the page shows: the row
    // whose button opened it is scrolled into view first, with room around
    // it for the whole box where the list has that room.
    if (auto* row = releaseRows[releaseIndex])
    {
        const auto around = row->getBounds().withSizeKeepingCentre (row->getWidth(), DescriptionComponent::roomForBox);
        scrollIntoView (*this, around.getIntersection (getLocalBounds()));
    }

    descriptionEditor.showFor (entry.title, entry.artist, entry.description);
}

void SelectFilesComponent::layOutPageAndViewport()
{
    auto* page = getParentComponent();

    if (page == nullptr)
        return;

    page->resized();

    if (auto* viewport = findEnclosingViewport (*page))
        viewport->resized();
}

//==============================================================================
void SelectFilesComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto r = rinRows.size();

    g.fillAll (juce::Colours::white);
    g.setColour (ThemePalette::frameGrey());
    g.drawRect (getLocalBounds(), 1);

    g.setColour (ThemePalette::text());
    g.fillRect (50, 75, w - 100, 2);
    g.setFont (getMontserratSemiBoldFont().withHeight (16.0f));
    g.drawText ("Selected RINs", 50, 80, 150, 25, juce::Justification::centredLeft, false);

    if (releaseRows.isEmpty())
        return;

    g.fillRect (0, rowHeight * r + 150, w, 1);
    g.drawText ("Releases (Albums, EPs, etc.) Appearing in Selections - Typically only one release should appear",
                50, rowHeight * r + 170, 800, 25, juce::Justification::centredLeft, false);

    g.setFont (getMontserratSemiBoldFont().withHeight (12.0f));

    for (auto* row : releaseRows)
        if (row->getNumThumbnails() > 1)
            g.drawText ("Cover Image", 50, row->getBottom(), juce::jmin (w - 100, 70), 20, juce::Justification::centred, false);
}

void SelectFilesComponent::resized()
{
    const auto w = getWidth();

    descriptionEditor.setBounds (getLocalBounds());
    selectButton.setBounds (50, 25, juce::jmin (w - 100, 130), 40);

    auto y = 115;

    for (auto* row : rinRows)
    {
        row->setBounds (50, y, w - 100, rowHeight);
        y += rowHeight;
    }

    y = 115 + rowHeight * rinRows.size() + 100;

    for (auto* row : releaseRows)
    {
        row->setBounds (50, y, w - 100, rowHeight);
        y += rowHeight + releaseGap;
    }
}
