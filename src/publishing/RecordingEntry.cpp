#include "publishing/RecordingEntry.h"

#include "look/VellumArtwork.h"

RecordingEntry::ActionsBox::ActionsBox (const juce::String& entryName)
{
    // "Lock Recording", "Unlock Recording" ... "Delete Recording" here.
    addItem ("Lock " + entryName, 1);
    addItem ("Unlock " + entryName, 2);
    addSeparator();
    addItem ("Set As Searchable", 3);
    addItem ("Set As Non-Searchable", 4);
    addSeparator();
    addItem ("Set As Public", 5);
    addItem ("Set As Private", 6);
    addSeparator();
    addItem ("Copy Share Link", 7);
    addSeparator();
    addItem ("Download RIN File", 8);
    addSeparator();
    addItem ("Delete " + entryName, 9);
}

//==============================================================================
RecordingEntry::RecordingEntry (bool isShaded)
    : EntryRow (std::make_unique<ActionsBox>(),
                VellumArtwork::recordingIconSvg(),
                isShaded,
                30)
{
    for (int i = 0; i < 4; ++i)
        addLabel ({});
}

void RecordingEntry::addLabel (const juce::String& text)
{
    addRowLabel (text);
}
