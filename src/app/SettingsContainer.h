#pragma once

#include "app/AppTheme.h"
#include "app/DefaultFolderComponent.h"
#include "app/ProfilesComponent.h"
#include "look/BrdlViewportChild.h"

/** The "Settings" page: the "Role Profiles" and "Default Folder" boxes and a
    line naming the program and its version. */
class SettingsContainer : public BrdlViewportChild
{
public:
    SettingsContainer();
    ~SettingsContainer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Passes the profiles box's "profiles imported" on to the main component. */
    void handleCommandMessage (int commandId) override;

    /** The text of the page's bottom line. */
    static juce::String getVersionLine();

    //==============================================================================
    /** The page's look: blue buttons in the DIN face, bold toggle captions. */
    class SettingsTheme : public AppTheme
    {
    public:
        SettingsTheme();

        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

private:
    ProfilesComponent profilesBox;
    DefaultFolderComponent defaultFolderBox;
    SettingsTheme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsContainer)
};
