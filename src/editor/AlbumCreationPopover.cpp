/*
 * Builds the album popover from three types. PositionableTrackEditor is one row: a title field
 * with up, down and delete buttons at its right. TrackEditorList owns the rows, listens to their
 * buttons, and reorders, removes and renumbers them. AlbumCreationPopover holds the artist and
 * album fields with the list inside a viewport, and fills itself through prepareFor. It checks for
 * blank fields in confirm before telling its listener, and on Cancel or Escape asks before
 * discarding rows. Each change to the rows is followed by resized, so the list's size and the
 * viewport's scroll bar follow the row count.
 */
#include "editor/AlbumCreationPopover.h"
#include "ui/Dialogs.h"
#include "look/EmbeddedFonts.h"
#include "look/VellumArtwork.h"

namespace
{
    // The normal image also serves as the pressed image, so only hovering changes the look.
    std::unique_ptr<SvgButton> makeIconButton (const juce::String& normal, const juce::String& over, const char* id)
    {
        auto button = std::make_unique<SvgButton> (normal, over, normal, false);
        button->setComponentID (id);
        button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentWhite);
        return button;
    }
}

//==============================================================================
PositionableTrackEditor::PositionableTrackEditor()
    : upButton (makeIconButton (VellumArtwork::chevronUpSvg(), VellumArtwork::chevronUpSvg(), "Move Up")),
      downButton (makeIconButton (VellumArtwork::chevronDownSvg(), VellumArtwork::chevronDownSvg(), "Move Down")),
      deleteButton (makeIconButton (VellumArtwork::trashIconSvg (juce::Colours::black),
                                    VellumArtwork::trashIconSvg (juce::Colour (0xff8e8e8e)), "Delete Track"))
{
    nameField.getEditor()->setComponentID ("Track Title");

    // Escape goes on to the popover, which closes.
    nameField.getEditor()->setEscapeAndReturnKeysConsumed (false);

    for (auto* child : std::initializer_list<juce::Component*> { upButton.get(), downButton.get(), deleteButton.get(), &nameField })
        addAndMakeVisible (child);
}

PositionableTrackEditor::~PositionableTrackEditor() = default;

// Delete takes the rightmost 30 px, and up and down share the column left of it. An odd height
// gives down the extra pixel: with h = 25, up is 12 tall and down is 13.
void PositionableTrackEditor::resized()
{
    auto w = getWidth();
    auto h = getHeight();
    deleteButton->setBounds (w - 30, 0, 30, h);
    upButton->setBounds (w - 60, 0, 30, h / 2);
    downButton->setBounds (w - 60, h / 2, 30, h - h / 2);
    nameField.setBounds (0, 0, w - 60, h);
}

//==============================================================================
TrackEditorList::~TrackEditorList() = default;

void TrackEditorList::addTrack (const juce::String& title)
{
    // The list owns the row and listens to its three buttons, so buttonClicked can find the row by
    // button.
    auto* row = rows.add (std::make_unique<PositionableTrackEditor>());
    row->nameField.setText (title, false);

    for (auto* button : { row->upButton.get(), row->downButton.get(), row->deleteButton.get() })
        button->addListener (this);

    addAndMakeVisible (row);
    // The list lays out and renumbers its own rows, but its overall size is set by the popover's
    // resized, which the callers run afterwards.
    resized();
}

juce::StringArray TrackEditorList::getTrackNames() const
{
    juce::StringArray names;

    for (auto* row : rows)
        names.add (row->nameField.getText());

    return names;
}

void TrackEditorList::clear()
{
    rows.clear();
    resized();
}

// An up click on the first row or a down click on the last matches no branch, so it falls to
// continue and nothing changes. After a swap or removal the method returns at once, because the
// array has changed under the loop. remove deletes the row together with its buttons.
void TrackEditorList::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows[i];

        if (button == row->upButton.get() && i > 0)
            rows.swap (i, i - 1);
        else if (button == row->downButton.get() && i < rows.size() - 1)
            rows.swap (i, i + 1);
        else if (button == row->deleteButton.get())
            rows.remove (i);
        else
            continue;

        resized();
        return;
    }
}

void TrackEditorList::resized()
{
    // Rows are 25 px with 5 px gaps, each clipped to the height left. With 60 px, the rows sit at
    // 0 and 30 and a third gets height 0 at 60. Labels are renumbered from 1 on every layout,
    // which keeps numbers right after swaps and removals.
    auto remaining = getHeight();
    auto y = 0;

    for (int i = 0; i < rows.size(); ++i)
    {
        auto height = juce::jmax (0, juce::jmin (remaining, 25));
        rows[i]->setBounds (0, y, getWidth(), height);
        rows[i]->nameField.getLabel().setText (juce::String (i + 1), juce::dontSendNotification);
        remaining -= height;
        auto gap = juce::jmax (0, juce::jmin (remaining, 5));
        remaining -= gap;
        y += height + gap;
    }
}

//==============================================================================
AlbumCreationPopover::AlbumCreationPopover (Listener* listenerToTell)
    : listener (listenerToTell)
{
    // On a low window the box keeps at least three track rows above its buttons.
    smallestPopoverHeight = 420;

    addTrackButton = std::make_unique<SvgWithLabel> ("Add Track", VellumArtwork::addIconSvg (1.0f), VellumArtwork::addIconSvg (0.6f),
                                                     VellumArtwork::addIconSvg (1.0f), 25);
    addTrackButton->setComponentID ("Add Track");
    headingLabel.setJustificationType (juce::Justification::centred);
    artistField.getEditor()->setComponentID ("Album Artist Name");
    albumField.getEditor()->setComponentID ("Album Title");
    createButton.setComponentID ("Create");
    cancelButton.setComponentID ("Cancel Album");

    for (auto* child : std::initializer_list<juce::Component*> { &headingLabel, &numberHeader, &nameHeader, &artistField,
                                                                 &albumField, addTrackButton.get(), &trackViewport,
                                                                 &createButton, &cancelButton })
        addAndMakeVisible (child);

    // The viewport shows trackList without owning it, since it is a member; the destructor
    // detaches it again.
    trackViewport.setViewedComponent (&trackList, false);

    // The popover is resized before scrolling, so the viewport knows the list's new height and can
    // scroll to the new empty row at the bottom.
    addTrackButton->onClick = [this]
    {
        trackList.addTrack ({});
        resized();
        trackViewport.setViewPositionProportionately (1.0, 1.0);
    };

    createButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };
    // theme is built with a reference to this popover, so its getLabelFont can tell the heading
    // label from the others.
    setLookAndFeel (&theme);

    // Escape closes the popover as "Cancel" does, from wherever in it the
    // keyboard focus is: the fields hand it on.
    for (auto* field : { &artistField, &albumField })
        field->getEditor()->setEscapeAndReturnKeysConsumed (false);
}

AlbumCreationPopover::~AlbumCreationPopover()
{
    // The look-and-feel is removed before the members are destroyed, so no component still refers
    // to theme when it goes.
    setLookAndFeel (nullptr);
    trackViewport.setViewedComponent (nullptr, false);
}

juce::Font AlbumCreationPopover::Theme::getLabelFont (juce::Label& label)
{
    // Only the heading gets the 24-pt semibold font; every other label keeps the LightTheme font.
    if (&label == &popover.headingLabel)
        return getMontserratSemiBoldFont().withHeight (24.0f);

    return LightTheme::getLabelFont (label);
}

void AlbumCreationPopover::prepareFor (const juce::String& songTitle, const juce::String& artistName, const juce::String& releaseTitle)
{
    // The existing rows are not cleared, so each call adds one more row after them.
    headingLabel.setText ("Create Album from " + songTitle, juce::dontSendNotification);
    artistField.setText (artistName, false);
    albumField.setText (releaseTitle, false);
    trackList.addTrack (songTitle);
    resized();
}

void AlbumCreationPopover::clear()
{
    artistField.setText ({}, false);
    albumField.setText ({}, false);
    trackList.clear();
    resized();
}

void AlbumCreationPopover::confirm()
{
    // Without a listener, Create does nothing, not even the missing-fields message.
    if (listener == nullptr)
        return;

    // A name of blanks is no name: it would give a file called "01 - .rin".
    auto complete = artistField.getText().trim().isNotEmpty() && albumField.getText().trim().isNotEmpty();

    // Every row's title must hold something besides blanks.
    for (auto& title : trackList.getTrackNames())
        complete = complete && title.trim().isNotEmpty();

    if (! complete)
    {
        showMessage (missingFieldsTitle, "One or more fields were left empty. Please make sure to enter all of the "
                                         "information before continuing");
        return;
    }

    // The texts go out as typed; AlbumFiles::write trims them.
    listener->albumCreationRequested (artistField.getText(), albumField.getText(), trackList.getTrackNames());
}

void AlbumCreationPopover::cancel()
{
    // The question is asked only when rows exist. Answering "Cancel" leaves everything as it was,
    // and "OK" empties the fields and rows. With no rows, the fields are kept and the box is
    // simply hidden.
    if (trackList.getNumTracks() > 0)
    {
        if (! Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "Entered data will be lost",
                                          "Closing this window will discard your changes.\nDo you want to continue?",
                                          "OK", "Cancel"))
            return;

        clear();
    }

    setVisible (false);
}

bool AlbumCreationPopover::keyPressed (const juce::KeyPress& key)
{
    // Any other key is left unhandled, so it goes on to the parent components.
    if (key != juce::KeyPress::escapeKey)
        return false;

    cancel();
    return true;
}

void AlbumCreationPopover::resized()
{
    // Positions are offsets inside the popover's box. lowered is how much shorter the box is than
    // its full height: 60 px lower gives a 255 px viewport and buttons at 505.
    auto box = getPopoverBounds();
    auto at = [&box] (juce::Component& c, int x, int y, int w, int h)
    {
        c.setBounds (box.getX() + x, box.getY() + y, w, h);
    };

    at (headingLabel, 50, 25, 550, 45);
    at (artistField, 50, 105, 550, 25);
    at (albumField, 50, 135, 550, 25);
    at (numberHeader, 50, 190, 35, 35);
    at (nameHeader, 95, 190, 405, 35);
    at (*addTrackButton, 500, 190, 100, 35);
    // A box lowered to fit a low window gives up the height of its track list.
    const auto lowered = fullPopoverHeight - box.getHeight();
    at (trackViewport, 50, 230, 550, 315 - lowered);
    at (cancelButton, 100, 565 - lowered, 120, 50);
    at (createButton, 430, 565 - lowered, 120, 50);

    // Ten rows need 295 px and fit 315 without scrolling; eleven need 325 and scroll. When the
    // list scrolls, its width gives way to the scroll bar so the bar does not cover the delete
    // buttons. Its height is never less than the viewport's.
    auto scrolls = trackList.getNeededHeight() > trackViewport.getHeight();
    trackList.setSize (trackViewport.getWidth() - (scrolls ? trackViewport.getScrollBarThickness() : 0),
                       juce::jmax (trackViewport.getHeight(), trackList.getNeededHeight()));
}
