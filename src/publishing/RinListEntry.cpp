/*
 * Runs one upload row. The attach button opens the picture chooser, and each readable picture goes
 * through addImage into images together with a thumbnail. Its index waits in awaitingCredit until
 * creditWaitingImages applies the answer the page was asked for. images and thumbnails are added,
 * removed and moved together, so each image has the thumbnail at the same index. resized places up
 * to seven thumbnails, a count of the rest, the name label and three right-aligned buttons, and
 * which buttons these are depends on whether this is a file row or a release row.
 */
#include "publishing/RinListEntry.h"

#include "ui/Dialogs.h"
#include "documents/RinFileChooser.h"
#include "look/EmbeddedFonts.h"
#include "publishing/PathHash.h"
#include "publishing/UploadIcons.h"
#include "ui/CommandMessages.h"

namespace
{
    // Thumbnails beyond this count stay hidden, and moreImages shows how many there are.
    constexpr int maxThumbnails = 7;
    constexpr int buttonWidth = 135;
    constexpr int gap = 10;
}

//==============================================================================
RinListEntry::RinListEntry (bool isRinRowToUse, bool isShadedToUse, bool allowsMultipleImagesToUse, const juce::String& iconSvg)
    : iconButton (iconSvg, iconSvg, iconSvg, false),
      isRinRow (isRinRowToUse),
      isShaded (isShadedToUse),
      allowsMultipleImages (allowsMultipleImagesToUse),
      attachButton (allowsMultipleImages ? "Attach Images" : "Attach Image", isShaded,
                    allowsMultipleImages ? UploadIcons::attachImages() : UploadIcons::attachImage()),
      removeImageButton ("Remove Image", isShaded, UploadIcons::removeImage()),
      removeRinButton ("Remove RIN", isShaded, UploadIcons::removeRin()),
      addDescriptionButton ("Add Description", isShaded, UploadIcons::pencil())
{
    setLookAndFeel (&theme);

    addAndMakeVisible (iconButton);
    addChildComponent (moreImages);

    nameLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentWhite);
    nameLabel.setFont (theme.getLabelFont (nameLabel));
    addAndMakeVisible (nameLabel);

    attachButton.getButton().addListener (this);
    removeImageButton.getButton().onClick = [this] { removeLastImage(); };
    addAndMakeVisible (attachButton);
    addAndMakeVisible (removeImageButton);
    addChildComponent (removeRinButton);
    addChildComponent (addDescriptionButton);
    // A file row shows Remove RIN and a release row shows Add Description, never both.
    removeRinButton.setVisible (isRinRow);
    addDescriptionButton.setVisible (! isRinRow);
}

RinListEntry::~RinListEntry()
{
    // The look and feel is the member theme, which is destroyed after this body, so it is detached
    // first.
    setLookAndFeel (nullptr);
}

//==============================================================================
void RinListEntry::buttonClicked (juce::Button* button)
{
    if (button != &attachButton.getButton())
        return;

    // A cancelled choice leaves nothing to give credits for.
    if (! chooseImages())
        return;

    // The page is the row's parent's parent; without both of them nothing is asked.
    if (auto* parent = getParentComponent())
        if (auto* page = parent->getParentComponent())
            page->postCommandMessage (CommandMessages::attributionQuestion);
}

bool RinListEntry::chooseImages()
{
    const auto chosen = Dialogs::get().chooseFilesToOpen ("Select Image", RinFileChooser::startFolder(),
                                                          "*.png;*.jpg;*.jpeg", allowsMultipleImages);

    if (chosen.isEmpty())
        return false;

    // A single-image row takes only the first file, even if several come back.
    const auto& files = allowsMultipleImages ? chosen : juce::Array<juce::File> { chosen.getFirst() };
    juce::StringArray refused;
    auto added = false;

    for (const auto& file : files)
    {
        const auto refusal = addImage (file.getFullPathName());

        if (refusal.isEmpty())
        {
            // The new image is always last; in a single-image row addImage has just cleared
            // everything, so this index is 0.
            awaitingCredit.add (images.size() - 1);
            added = true;
        }
        else
        {
            refused.add (file.getFileName() + ": " + refusal);
        }
    }

    if (refused.isEmpty())
        return added;

    // For example, two refused files give the plural heading, followed by one "name: reason" line
    // each.
    const juce::String heading (refused.size() == 1 ? "This picture cannot be uploaded and was not added."
                                                    : "These pictures cannot be uploaded and were not added.");
    showWarningMessage ("Error loading image", heading + "\n\n" + refused.joinIntoString ("\n"));

    // Only pictures that were added need their credits asked for.
    return added;
}

juce::String RinListEntry::addImage (const juce::String& path)
{
    const auto picture = PictureReader::read (juce::File (path));

    if (picture.isRefused())
        return picture.refusal;

    // A recording has one image: attaching another replaces it.
    if (! allowsMultipleImages)
    {
        // All three arrays are cleared together, so no index in awaitingCredit outlives its image.
        thumbnails.clear();
        images.clearQuick();
        awaitingCredit.clearQuick();
    }

    images.add ({ path, computePathHash (picture), {} });

    auto* thumbnail = thumbnails.add (std::make_unique<juce::ImageComponent>());
    thumbnail->setImage (reducedForThumbnail (picture.image),
                         juce::RectanglePlacement::centred);
    addAndMakeVisible (thumbnail);
    layOutAfterImageChange();
    return {};
}

juce::Image RinListEntry::reducedForThumbnail (const juce::Image& picture)
{
    // The row shows its pictures a row high; a reduced copy keeps a large
    // cover from holding all its pixels for as long as it stays attached.
    constexpr int maxThumbnailSide = 256;
    const auto width = picture.getWidth();
    const auto height = picture.getHeight();

    if (width <= maxThumbnailSide && height <= maxThumbnailSide)
        return picture;

    // For example, 1024x512 gives scale = min(0.25, 0.5) = 0.25, so the result is 256x128; the
    // jmax keeps a very thin picture such as 5000x10 at least one pixel high.
    const auto scale = juce::jmin ((double) maxThumbnailSide / width, (double) maxThumbnailSide / height);
    return picture.rescaled (juce::jmax (1, juce::roundToInt (width * scale)),
                             juce::jmax (1, juce::roundToInt (height * scale)),
                             juce::Graphics::highResamplingQuality);
}

void RinListEntry::removeLastImage()
{
    if (thumbnails.isEmpty())
        return;

    thumbnails.removeLast();
    images.removeLast();
    // After removeLast, images.size() equals the removed image's index, so only that image's
    // pending credit is dropped.
    awaitingCredit.removeAllInstancesOf (images.size());
    layOutAfterImageChange();
}

void RinListEntry::creditWaitingImages (const ImageAttribution& attribution)
{
    // These indexes stay valid because images are only ever removed from the end or cleared along
    // with this list.
    for (const auto index : awaitingCredit)
        images.getReference (index).attribution = attribution;

    awaitingCredit.clearQuick();
}

void RinListEntry::takeImagesFrom (RinListEntry& other)
{
    jassert (isRinRow == other.isRinRow);

    // Taking index 0 each time keeps the thumbnails in order while each one changes owner and
    // parent.
    while (! other.thumbnails.isEmpty())
        addAndMakeVisible (thumbnails.add (other.thumbnails.removeAndReturn (0)));

    // This runs before images.addArray, so each index shifts by this row's current count; with 2
    // images here, the other row's index 0 becomes 2.
    for (const auto index : other.awaitingCredit)
        awaitingCredit.add (images.size() + index);

    images.addArray (other.images);
    other.images.clearQuick();
    other.awaitingCredit.clearQuick();
    layOutAfterImageChange();
}

void RinListEntry::layOutAfterImageChange()
{
    // This re-places the thumbnails and the name label for the new count.
    resized();

    // The section draws "Cover Image" under release rows with several images.
    if (auto* parent = getParentComponent())
        parent->repaint();
}

void RinListEntry::setRelease (const juce::String& title, const juce::String& artist)
{
    releaseTitle = title;
    releaseArtist = artist;
    setLabelText (describeRelease (title, artist));
}

juce::String RinListEntry::describeRelease (const juce::String& title, const juce::String& artist)
{
    // Two releases of one title differ only by their artist, so the artist
    // is always shown.
    return artist.isEmpty() ? title + " (no artist)" : title + " by " + artist;
}

UploadRow RinListEntry::toUploadRow() const
{
    // Only a RIN row sends its component ID, which holds the file's full path; a release row sends
    // an empty string there.
    return { getLabelText(), isRinRow ? getComponentID() : juce::String(), releaseTitle, releaseArtist, images };
}

//==============================================================================
void RinListEntry::paint (juce::Graphics& g)
{
    if (isShaded)
        g.fillAll (juce::Colour (0xffededed));
}

void RinListEntry::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto n = thumbnails.size();

    // With w = 800 and h = 50, buttonsWidth is min(790, 425) = 425 and strip is 800 - 10 - 425 =
    // 365; with 3 thumbnails, imageArea is min(365, max(180, 50)) = 180, so the label starts at
    // 190 and is 185 wide.
    const auto buttonsWidth = juce::jmin (w - gap, 3 * buttonWidth + 2 * gap);
    const auto strip = juce::jmax (0, w - gap - buttonsWidth);
    // The 50 minimum keeps room for the icon when there are no thumbnails.
    const auto imageArea = juce::jmin (strip, juce::jmax ((h + gap) * n, 50));

    nameLabel.setBounds (gap + imageArea, 0, strip - imageArea, h);

    iconButton.setVisible (n == 0);
    iconButton.setBounds (gap, 0, juce::jmin (imageArea, h), h);

    const auto areaEnd = gap + imageArea;
    auto x = gap;

    for (int i = 0; i < n; ++i)
    {
        auto* thumbnail = thumbnails.getUnchecked (i);
        thumbnail->setVisible (i < maxThumbnails);
        // A thumbnail that would pass the end of the image area is narrowed, down to zero width.
        thumbnail->setBounds (x, 0, juce::jlimit (0, h, areaEnd - x), h);

        if (i < maxThumbnails)
            x += h + gap;
    }

    // This is negative when n is 7 or fewer, but the component is hidden then.
    moreImages.hiddenCount = n - maxThumbnails;
    moreImages.setVisible (n > maxThumbnails);
    moreImages.setBounds (x, 0, juce::jlimit (0, h, areaEnd - x), h);

    // Right to left: "Remove RIN", "Remove Image", "Attach Image" on a file
    // row; "Remove Image", "Attach Images", "Add Description" on a release row.
    juce::Array<EntryButton*> rightToLeft;

    if (isRinRow)
        rightToLeft = { &removeRinButton, &removeImageButton, &attachButton };
    else
        rightToLeft = { &removeImageButton, &attachButton, &addDescriptionButton };

    auto right = w;

    for (auto* button : rightToLeft)
    {
        // Each button gets up to buttonWidth but never crosses w - buttonsWidth; with w = 800 the
        // buttons land at x = 665, 520 and 375, and in a narrow row the leftmost ones shrink to
        // zero.
        const auto width = juce::jlimit (0, buttonWidth, right - (w - buttonsWidth));
        button->setBounds (right - width, 0, width, h);
        right -= width + gap;
    }
}
