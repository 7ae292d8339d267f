/*
 * Lists published recordings with four texts each and acts on each row's box. Copying the share
 * link and downloading the RIN file happen here; flag changes and deletes go to onAction through
 * handOverLater. makeEntry builds the entries and makeRow the rows, and getEntryName relies on
 * texts[0] holding the artist and texts[1] the title.
 */
#include "publishing/RecordingEntriesComponent.h"

#include "ui/Dialogs.h"
#include "service/ApiWrapper.h"
#include "service/ServiceAddress.h"

RecordingEntriesComponent::RecordingEntriesComponent()
    : EntryListComponent ("RECORDINGS")
{
}

RecordingEntriesComponent::~RecordingEntriesComponent() = default;

EntryListComponent::Entry RecordingEntriesComponent::makeEntry (const juce::String& artistName,
                                                                const juce::String& title,
                                                                const juce::String& dateAdded,
                                                                const juce::String& status,
                                                                const juce::String& entryId,
                                                                const juce::String& hashid)
{
    Entry entry { entryId, hashid, {} };
    // The texts go in heading order: artist, title, date added, status.
    entry.texts.ensureStorageAllocated (4);

    for (const auto* text : { &artistName, &title, &dateAdded, &status })
        entry.texts.add (*text);

    return entry;
}

std::unique_ptr<EntryRow> RecordingEntriesComponent::makeRow()
{
    return std::make_unique<RecordingEntry>();
}

juce::String RecordingEntriesComponent::shareLinkFor (const juce::String& hashid)
{
    return serviceRootUrl() + "recordings/" + ApiWrapper::urlEncode (hashid);
}

void RecordingEntriesComponent::comboBoxChanged (juce::ComboBox* comboBox)
{
    auto* row = findRowOf (comboBox);

    // A box that belongs to no row is ignored.
    if (row == nullptr)
        return;

    using Action = RecordingEntry::Action;
    const auto chosen = comboBox->getSelectedId();
    const auto entryId = entryIdOf (*row);

    // Ids outside lock to remove, such as 0 when no item is chosen, are ignored.
    if (chosen < (int) Action::lock || chosen > (int) Action::remove)
        return;

    switch (const auto action = (Action) chosen)
    {
        case Action::copyShareLink:
            copyShareLinkOf (*row);
            break;

        case Action::downloadRinFile:
            downloadRecording (entryId);
            break;

        case Action::lock: case Action::unlock: case Action::makeSearchable: case Action::makeNonSearchable:
        case Action::makePublic: case Action::makePrivate: case Action::remove:
            // Without a service id there is nothing to act on, so nothing is handed over.
            if (entryId.isNotEmpty())
                handOverLater ([this, entryId, action] { if (onAction != nullptr) onAction (entryId, action); });

            break;
    }
}

juce::String RecordingEntriesComponent::getEntryName (const juce::String& entryId) const
{
    const auto index = indexOf (entryId);

    // An unknown id still gets a name, built from empty texts.
    if (index < 0)
        return nameOf ({}, {});

    const auto& texts = getEntry (index).texts;
    // Title comes first, then artist, the same order the releases list passes.
    return nameOf (texts[1], texts[0]);
}

void RecordingEntriesComponent::copyShareLinkOf (const EntryRow& row)
{
    // The row's name is the hashid of the recording it shows.
    const auto link = shareLinkFor (row.getName());
    juce::SystemClipboard::copyTextToClipboard (link);

    // Copying shows nothing by itself; without a word the user cannot tell
    // that the choice did anything.
    showMessage ("Share Link Copied", "The share link of " + getEntryName (row.getComponentID()) + " was copied to the clipboard:\n" + link);
}

void RecordingEntriesComponent::downloadRecording (const juce::String& entryId)
{
    downloadIntoChosenFolder (entryId, [this, entryId] (const juce::File& folder)
    {
        return downloadWorker.startDownload (folder, entryId);
    });
}

void RecordingEntriesComponent::paintColumnHeadings (juce::Graphics& g, int right)
{
    // Columns have equal widths, but the gaps push later headings right, and removeFromLeft cuts
    // the last one short. For example, right 950 gives width 800 and columns of 200, leaving
    // "Status" 135 pixels.
    const auto columnWidth = (right - 150) / 4;
    auto area = juce::Rectangle<int> (150, headingY, juce::jmax (0, right - 150), headingHeight);
    const int gapsBefore[] = { 0, 10, 5, 50 };
    int index = 0;

    for (const auto* heading : { "Artist Name", "Song Name", "Date Added", "Status" })
    {
        area.removeFromLeft (gapsBefore[index++]);
        g.drawFittedText (heading, area.removeFromLeft (columnWidth), juce::Justification::centredLeft, 1);
    }
}
