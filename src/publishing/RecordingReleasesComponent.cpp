/*
 * Lists releases that appear in the user's entries, each with its title and artist, and acts on
 * each row's box. Downloading all RIN files of a release happens here. The other actions go to
 * onAction for a non-empty entry id. The entry id is the album's id, and the row's name is the
 * album's hashid.
 */
#include "publishing/RecordingReleasesComponent.h"


RecordingReleasesComponent::RecordingReleasesComponent()
    : EntryListComponent ("RELEASES (ALBUMS & EPS)")
{
}

RecordingReleasesComponent::~RecordingReleasesComponent() = default;

void RecordingReleasesComponent::addReleaseRow (const juce::String& albumTitle,
                                                const juce::String& artistName,
                                                const juce::String& albumId,
                                                const juce::String& albumHashid)
{
    // The texts are stored as title then artist, the order getEntryName reads.
    addEntry (makeEntry (albumTitle, artistName, albumId, albumHashid));
}

EntryListComponent::Entry RecordingReleasesComponent::makeEntry (const juce::String& albumTitle,
                                                                 const juce::String& artistName,
                                                                 const juce::String& albumId,
                                                                 const juce::String& albumHashid)
{
    Entry entry { albumId, albumHashid, {} };
    entry.texts.add (albumTitle);
    entry.texts.add (artistName);
    return entry;
}

std::unique_ptr<EntryRow> RecordingReleasesComponent::makeRow()
{
    return std::make_unique<ReleaseEntry>();
}

void RecordingReleasesComponent::comboBoxChanged (juce::ComboBox* comboBox)
{
    // Only a ReleaseEntry can give the album title label that the download needs, so any other row
    // is ignored.
    auto* row = dynamic_cast<ReleaseEntry*> (findRowOf (comboBox));

    if (row == nullptr)
        return;

    using Action = ReleaseEntry::Action;
    const auto chosen = comboBox->getSelectedId();
    const auto entryId = entryIdOf (*row);

    // Ids outside lock to remove, such as 0 when no item is chosen, are ignored.
    if (chosen < (int) Action::lock || chosen > (int) Action::remove)
        return;

    switch (const auto action = (Action) chosen)
    {
        case Action::downloadAllRins:
            // The download uses the row's hashid and the title shown in its "album_title" label.
            downloadRelease (row->getName(), row->getLabelText ("album_title"));
            break;

        case Action::lock: case Action::unlock: case Action::makePublic: case Action::makePrivate: case Action::remove:
            if (entryId.isNotEmpty())
                handOverLater ([this, entryId, action] { if (onAction != nullptr) onAction (entryId, action); });

            break;
    }
}

juce::String RecordingReleasesComponent::getEntryName (const juce::String& entryId) const
{
    const auto index = indexOf (entryId);

    if (index < 0)
        return nameOf ({}, {});

    const auto& texts = getEntry (index).texts;
    // Title comes first, then artist, matching the recordings list.
    return nameOf (texts[0], texts[1]);
}

void RecordingReleasesComponent::downloadRelease (const juce::String& albumHashid, const juce::String& albumTitle)
{
    downloadIntoChosenFolder (albumHashid, [this, albumHashid, albumTitle] (const juce::File& folder)
    {
        return downloadWorker.startDownload (folder, albumHashid, albumTitle);
    });
}

void RecordingReleasesComponent::paintColumnHeadings (juce::Graphics& g, int right)
{
    // The first heading takes the left half of the area after x 100, then a 45-pixel gap, then
    // "Artist Name". For example, right 900 gives 800 pixels, and "Artist Name" starts at x 545.
    auto area = juce::Rectangle<int> (100, headingY, juce::jmax (0, right - 100), headingHeight);
    g.drawFittedText ("Releases (Albums & EPS) Appearing in Entries", area.removeFromLeft (area.getWidth() / 2),
                      juce::Justification::centredLeft, 1);
    area.removeFromLeft (45);
    g.drawFittedText ("Artist Name", area, juce::Justification::centredLeft, 1);
}
