#pragma once

#include "look/BrdlLabel.h"
#include "look/LightNoOverlay.h"
#include "look/LightToggleButton.h"

/** One row of the editor's loaded-file list: the track number and the file
    name. Its component ID is the file's full path (empty for a new file not
    saved yet) and its component name the file name. A click only tells its
    listener: the page turns on the row of the entry that is open. */
class RecentProjectButton : public LightToggleButton
{
public:
    /** The small blue track number at the left of the row. */
    class IndexLabel : public BrdlLabel
    {
    public:
        IndexLabel() : BrdlLabel ({}, false) {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IndexLabel)
    };

    /** The row's look: a bold Arial track number, the file name in Montserrat. */
    class RecentProjectTheme : public LightNoOverlay
    {
    public:
        RecentProjectTheme() = default;
        juce::Font getLabelFont (juce::Label& label) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecentProjectTheme)
    };


    RecentProjectButton (const juce::String& name, const juce::String& path, int trackNumber);
    ~RecentProjectButton() override;

    /** Changes the file the row stands for: its name (the row's component
        name) and path, and what the row shows when that is more than the
        name (its folder, beside another row of the same name). */
    void setFile (const juce::String& name, const juce::String& path, const juce::String& shownText = {});

    int getTrackNumber() const noexcept { return trackNumber; }
    void setTrackNumber (int number);

    juce::String getPath() const { return getComponentID(); }

    void resized() override;

private:
    int trackNumber = 0;
    IndexLabel indexLabel;
    RecentProjectTheme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecentProjectButton)
};
