#pragma once

#include "publishing/EntryRow.h"

/** One row of the releases that the user's recordings appear on: the album
    icon, the release title and artist name, and the actions on the release.
    The row's component ID is the release's service id and its name the
    release's hashid. */
class ReleaseEntry : public EntryRow
{
public:
    /** What the row's box offers, each with its item id. */
    enum class Action
    {
        lock = 1,
        unlock,
        makePublic,
        makePrivate,
        downloadAllRins,
        remove
    };

    /** The actions on a release, by item id. */
    class ActionsBox : public EntryRow::ActionsMenu
    {
    public:
        ActionsBox();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionsBox)
    };

    /** A row with its title ("album_title") and artist ("artist_name")
        empty, until a list shows an entry in it. */
    explicit ReleaseEntry (bool isShaded = true);

    /** The text of the label with that component ID; empty when there is none. */
    juce::String getLabelText (const juce::String& componentId) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReleaseEntry)
};
