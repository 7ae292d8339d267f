#pragma once

#include "publishing/EntryRow.h"

/** One row of the published recordings: the recording icon, the artist name,
    title, date added and status, and the actions on the recording. The row's
    component ID is the recording's service id. */
class RecordingEntry : public EntryRow
{
public:
    /** What the row's box offers, each with its item id. */
    enum class Action
    {
        lock = 1,
        unlock,
        makeSearchable,
        makeNonSearchable,
        makePublic,
        makePrivate,
        copyShareLink,
        downloadRinFile,
        remove
    };

    /** The actions on a published recording, by item id. Other lists of
        published entries show the same menu with their own entry name in
        place of "Recording". */
    class ActionsBox : public EntryRow::ActionsMenu
    {
    public:
        explicit ActionsBox (const juce::String& entryName = "Recording");

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionsBox)
    };

    /** A row with its four texts empty, until a list shows an entry in it. */
    explicit RecordingEntry (bool isShaded = true);

    /** Appends one of the row's texts. */
    void addLabel (const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingEntry)
};
