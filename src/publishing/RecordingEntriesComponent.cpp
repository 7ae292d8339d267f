#include "publishing/RecordingEntriesComponent.h"

#include "service/ApiWrapper.h"
#include "service/ServiceAddress.h"

namespace
{
    enum Action
    {
        copyShareLink = 7,
        downloadRinFile = 8,
        deleteRecording = 9
    };
}

RecordingEntriesComponent::RecordingEntriesComponent()
    : EntryListComponent ("RECORDINGS")
{
}

RecordingEntriesComponent::~RecordingEntriesComponent() = default;

void RecordingEntriesComponent::addRecordingRow (const juce::String& artistName,
                                                 const juce::String& title,
                                                 const juce::String& dateAdded,
                                                 const juce::String& status,
                                                 const juce::String& entryId)
{
    auto row = std::make_unique<RecordingEntry> (getNumRows() % 2 == 0);

    for (const auto& text : { artistName, title, dateAdded, status })
        row->addLabel (text);

    row->setComponentID (entryId);
    addRow (std::move (row));
}

juce::String RecordingEntriesComponent::shareLinkFor (const juce::String& hashid)
{
    return serviceRootUrl() + "recordings/" + ApiWrapper::urlEncode (hashid);
}

void RecordingEntriesComponent::comboBoxChanged (juce::ComboBox* comboBox)
{
    auto* row = findRowOf (comboBox);

    if (row == nullptr)
        return;

    const auto chosen = comboBox->getSelectedId();
    const auto entryId = row->getComponentID();

    if ((chosen >= 1 && chosen <= 6) || chosen == deleteRecording)
        postAction (*row, chosen, actionCommand);
    else if (chosen == copyShareLink)
        juce::SystemClipboard::copyTextToClipboard (shareLinkFor (entryHashids[entryId]));
    else if (chosen == downloadRinFile)
        downloadRecording (entryId);
}

void RecordingEntriesComponent::downloadRecording (const juce::String& entryId)
{
    downloadIntoChosenFolder (downloadWorker, [this, entryId] (const juce::File& folder)
    {
        return downloadWorker.startDownload (folder, entryId);
    });
}

void RecordingEntriesComponent::paintColumnHeadings (juce::Graphics& g, int right)
{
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
