#pragma once

#include "look/SvgButton.h"
#include "publishing/AdditionalImagesComponent.h"
#include "publishing/EntryButton.h"
#include "publishing/UploadTheme.h"
#include "service/UploadRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One row of the upload page's file selection: a RIN file with at most one
    image for its recording, or a release with several images (the first one
    its cover) and a description. After every click of its attach button it
    asks the page (its parent's parent) about attributions with command 1024. */
class RinListEntry : public juce::Component,
                     public juce::Button::Listener
{
public:
    RinListEntry (bool isRinRow, bool isShaded, bool allowsMultipleImages, const juce::String& iconSvg);
    ~RinListEntry() override;

    /** The attach button: chooses images, then asks the page about them. */
    void buttonClicked (juce::Button* button) override;

    void chooseImages();
    void addImage (const juce::String& path);
    void removeLastImage();

    /** Moves another row's images, thumbnails and waiting images to this row,
        which must be of the same kind; the other row is left without any. */
    void takeImagesFrom (RinListEntry& other);

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** (image path, path hash) of every attached image, in attach order. */
    const StringPairList& getImages() const noexcept           { return images; }
    int getNumThumbnails() const noexcept                      { return thumbnails.size(); }

    /** Images attached since the last attribution answer. */
    const juce::Array<juce::File>& getWaitingImages() const    { return waitingImages; }
    void clearWaitingImages()                                  { waitingImages.clearQuick(); }

    /** The file name (RIN rows) or the release title (release rows). */
    juce::String getLabelText() const                          { return nameLabel.getText(); }
    void setLabelText (const juce::String& text)               { nameLabel.setText (text, juce::dontSendNotification); }

    /** Release rows: the artist that with the title names the release. */
    juce::String getReleaseArtist() const                      { return releaseArtist; }
    void setReleaseArtist (const juce::String& artist)         { releaseArtist = artist; }

    /** What the upload worker reads of this row. */
    UploadRow toUploadRow() const;

    juce::Button& getRemoveRinButton() noexcept                { return removeRinButton.getButton(); }
    juce::Button& getAddDescriptionButton() noexcept           { return addDescriptionButton.getButton(); }

private:
    void layOutAfterImageChange();

    juce::OwnedArray<juce::ImageComponent> thumbnails;
    StringPairList images;
    juce::Array<juce::File> waitingImages;
    SvgButton iconButton;
    juce::Image placeholderImage;
    AdditionalImagesComponent moreImages;
    juce::Label nameLabel;
    bool isRinRow, isShaded, allowsMultipleImages;
    EntryButton attachButton;
    EntryButton removeImageButton;
    EntryButton removeRinButton;
    EntryButton addDescriptionButton;
    UploadTheme theme;
    juce::String releaseArtist;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RinListEntry)
};
