/*
 * Builds the action menu of a published entry and the empty four-text row that holds it. Item ids
 * are the Action values, so a list reads the chosen action straight from the box's selected id.
 * Separators carry no id.
 */
#include "publishing/RecordingEntry.h"

#include "look/VellumArtwork.h"

RecordingEntry::ActionsBox::ActionsBox (const juce::String& entryName)
{
    auto add = [this] (const juce::String& text, Action action) { addItem (text, (int) action); };

    // "Lock Recording", "Unlock Recording" ... "Delete Recording" here.
    add ("Lock " + entryName, Action::lock);
    add ("Unlock " + entryName, Action::unlock);
    addSeparator();
    add ("Set As Searchable", Action::makeSearchable);
    add ("Set As Non-Searchable", Action::makeNonSearchable);
    addSeparator();
    add ("Set As Public", Action::makePublic);
    add ("Set As Private", Action::makePrivate);
    addSeparator();
    add ("Copy Share Link", Action::copyShareLink);
    addSeparator();
    add ("Download RIN File", Action::downloadRinFile);
    addSeparator();
    add ("Delete " + entryName, Action::remove);
}

//==============================================================================
RecordingEntry::RecordingEntry (bool isShaded)
    : EntryRow (std::make_unique<ActionsBox>(),
                VellumArtwork::recordingIconSvg(),
                isShaded,
                30)
{
    // One empty label is created per text, in makeEntry's order: artist, title, date added,
    // status.
    for (int i = 0; i < 4; ++i)
        addLabel ({});
}

void RecordingEntry::addLabel (const juce::String& text)
{
    addRowLabel (text);
}
