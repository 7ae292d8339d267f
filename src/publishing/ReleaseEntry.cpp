/*
 * Builds a release row: its actions box lists each Action under its own item id, with separators
 * between the groups, and the row gets two empty labels that are later found again by component ID
 * through getLabelText.
 */
#include "publishing/ReleaseEntry.h"

#include "VellumBinaryData.h"

ReleaseEntry::ActionsBox::ActionsBox()
{
    // The item id is the Action's value, so a chosen id from 1 to 6 casts straight back to its
    // Action.
    auto add = [this] (const juce::String& text, Action action) { addItem (text, (int) action); };

    add ("Lock Release", Action::lock);
    add ("Unlock Release", Action::unlock);
    addSeparator();
    add ("Set As Public", Action::makePublic);
    add ("Set As Private", Action::makePrivate);
    addSeparator();
    add ("Download All RINs", Action::downloadAllRins);
    addSeparator();
    add ("Delete Release", Action::remove);
}

//==============================================================================
ReleaseEntry::ReleaseEntry (bool isShaded)
    : EntryRow (std::make_unique<ActionsBox>(),
                juce::String::fromUTF8 (VellumBinaryData::UploadAlbum_svg, VellumBinaryData::UploadAlbum_svgSize),
                isShaded,
                40)
{
    addRowLabel ({}).setComponentID ("album_title");
    addRowLabel ({}).setComponentID ("artist_name");
}

juce::String ReleaseEntry::getLabelText (const juce::String& componentId) const
{
    // The first label with a matching ID wins.
    for (auto* label : getLabels())
        if (label->getComponentID() == componentId)
            return label->getText();

    return {};
}
