#include "publishing/ReleaseEntry.h"

#include "VellumBinaryData.h"

ReleaseEntry::ActionsBox::ActionsBox()
{
    addItem ("Lock Release", 1);
    addItem ("Unlock Release", 2);
    addSeparator();
    addItem ("Set As Public", 3);
    addItem ("Set As Private", 4);
    addSeparator();
    addItem ("Download All RINs", 5);
    addSeparator();
    addItem ("Delete Release", 6);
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
    for (auto* label : getLabels())
        if (label->getComponentID() == componentId)
            return label->getText();

    return {};
}
