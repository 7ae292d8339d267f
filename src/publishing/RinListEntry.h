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
    asks the page (its parent's parent) about attributions with
    CommandMessages::attributionQuestion. */
class RinListEntry : public juce::Component,
                     public juce::Button::Listener
{
public:
    RinListEntry (bool isRinRow, bool isShaded, bool allowsMultipleImages, const juce::String& iconSvg);
    ~RinListEntry() override;

    /** The attach button: chooses images, then asks the page about them; a
        cancelled choice asks nothing. */
    void buttonClicked (juce::Button* button) override;

    /** The picture chooser, opening where the program's other choosers open;
        false when it was cancelled. */
    bool chooseImages();

    /** Attaches a picture. A file that is no picture this program can read
        within its limits (not a regular file, too large, empty, of another
        kind, damaged or claiming too many pixels) is not attached: the
        reason is returned. */
    juce::String addImage (const juce::String& path);
    void removeLastImage();

    /** Moves another row's images, thumbnails and credits to this row, which
        must be of the same kind; the other row is left without any. */
    void takeImagesFrom (RinListEntry& other);

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** The attached images with their credits, in attach order. */
    const juce::Array<UploadImage>& getImages() const noexcept { return images; }
    int getNumThumbnails() const noexcept                      { return thumbnails.size(); }

    /** True while images attached since the last attribution answer wait
        for it. */
    bool hasImagesAwaitingCredit() const noexcept              { return ! awaitingCredit.isEmpty(); }

    /** The answer for the images that wait: this credit (empty texts for
        none) goes to these attachments only, not to the same file attached
        elsewhere. */
    void creditWaitingImages (const ImageAttribution& attribution);

    /** The file name (RIN rows), or the release title with its artist or
        "(no artist)" (release rows). */
    juce::String getLabelText() const                          { return nameLabel.getText(); }
    void setLabelText (const juce::String& text)               { nameLabel.setText (text, juce::dontSendNotification); }

    /** Release rows: the title and artist that name the release. */
    juce::String getReleaseTitle() const                       { return releaseTitle; }
    juce::String getReleaseArtist() const                      { return releaseArtist; }
    void setRelease (const juce::String& title, const juce::String& artist);

    /** What a release row shows of its release: the title, then the artist,
        or "(no artist)" for a release that names none. */
    static juce::String describeRelease (const juce::String& title, const juce::String& artist);

    /** What the upload worker reads of this row. */
    UploadRow toUploadRow() const;

    juce::Button& getRemoveRinButton() noexcept                { return removeRinButton.getButton(); }
    juce::Button& getAddDescriptionButton() noexcept           { return addDescriptionButton.getButton(); }

private:
    void layOutAfterImageChange();
    static juce::Image reducedForThumbnail (const juce::Image& picture);

    juce::OwnedArray<juce::ImageComponent> thumbnails;
    juce::Array<UploadImage> images;
    juce::Array<int> awaitingCredit;    // indexes into images
    SvgButton iconButton;
    AdditionalImagesComponent moreImages;
    juce::Label nameLabel;
    bool isRinRow, isShaded, allowsMultipleImages;
    EntryButton attachButton;
    EntryButton removeImageButton;
    EntryButton removeRinButton;
    EntryButton addDescriptionButton;
    UploadTheme theme;
    juce::String releaseTitle;
    juce::String releaseArtist;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RinListEntry)
};
