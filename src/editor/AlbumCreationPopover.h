#pragma once

#include "look/BrdlColourButton.h"
#include "look/BrdlLabel.h"
#include "look/BrdlPopoverComponent.h"
#include "look/BrdlViewport.h"
#include "look/EditorWithLabel.h"
#include "look/LightTheme.h"
#include "look/SvgButton.h"
#include "look/SvgWithLabel.h"
#include "look/VellumRequiredEditor.h"

#include <memory>

/** One track row of the album popover: its number, its title and the buttons
    that move it up or down or delete it. */
class PositionableTrackEditor : public juce::Component
{
public:
    PositionableTrackEditor();
    ~PositionableTrackEditor() override;

    void resized() override;

    std::unique_ptr<SvgButton> upButton, downButton, deleteButton;
    EditorWithLabel<VellumRequiredEditor> nameField { "", 50 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PositionableTrackEditor)
};

//==============================================================================
/** The ordered track rows of the album popover, numbered from 1. */
class TrackEditorList : public juce::Component,
                        private juce::Button::Listener
{
public:
    TrackEditorList() = default;
    ~TrackEditorList() override;

    void addTrack (const juce::String& title);
    juce::StringArray getTrackNames() const;
    void clear();

    int getNumTracks() const noexcept { return rows.size(); }
    PositionableTrackEditor* getRow (int index) const noexcept { return rows[index]; }

    /** The height the rows need: 25 each with 5 between. */
    int getNeededHeight() const noexcept { return rows.isEmpty() ? 0 : rows.size() * 25 + (rows.size() - 1) * 5; }

    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;

    juce::OwnedArray<PositionableTrackEditor> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackEditorList)
};

//==============================================================================
/** The box over the recording details in which the user turns the edited
    recording into the files of a whole release: the album's artist and
    title and the ordered titles of its tracks. */
class AlbumCreationPopover : public BrdlPopoverComponent
{
public:
    /** Told when the user confirms a complete album. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void albumCreationRequested (juce::String artistName, juce::String albumTitle, juce::StringArray trackNames) = 0;
    };

    explicit AlbumCreationPopover (Listener* listenerToTell);
    ~AlbumCreationPopover() override;

    /** Fills the popover for a recording: its artist, release title and one
        more track row with its title. */
    void prepareFor (const juce::String& songTitle, const juce::String& artistName, const juce::String& releaseTitle);

    /** Empties both fields and deletes every track row. */
    void clear();

    /** "Create": hands a complete album to the listener, or says what is missing. */
    void confirm();

    /** "Cancel": closes, after asking when track rows would be lost. */
    void cancel();

    TrackEditorList& getTrackList() noexcept { return trackList; }

    void resized() override;

    /** Escape: as "Cancel". */
    bool keyPressed (const juce::KeyPress& key) override;

    static constexpr const char* missingFieldsTitle = "Information Not Complete";

private:
    struct Theme : public LightTheme
    {
        explicit Theme (AlbumCreationPopover& owner) : popover (owner) {}
        juce::Font getLabelFont (juce::Label& label) override;
        AlbumCreationPopover& popover;
    };

    BrdlLabel headingLabel { "Create Album from RIN", false };
    BrdlLabel numberHeader { "#", false };
    BrdlLabel nameHeader { "Recording Name", false };
    EditorWithLabel<VellumRequiredEditor> artistField { "Artist Name", 150 };
    EditorWithLabel<VellumRequiredEditor> albumField { "Album Title", 150 };
    std::unique_ptr<SvgWithLabel> addTrackButton;
    TrackEditorList trackList;
    BrdlViewport trackViewport;
    BrdlColourButton createButton { "Create", juce::Colour (0xff29abe2), false, juce::Colours::white };
    BrdlColourButton cancelButton { "Cancel", juce::Colours::white, false, juce::Colour (0xff29abe2) };
    Listener* listener;
    Theme theme { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlbumCreationPopover)
};
