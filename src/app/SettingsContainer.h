#pragma once

#include "app/DefaultFolderComponent.h"
#include "app/ProfilesComponent.h"
#include "look/BrdlViewportChild.h"
#include "look/LightTheme.h"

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
    /** The page's look: blue buttons in the DIN face, other text buttons in
        Montserrat SemiBold 18. */
    class SettingsTheme : public LightTheme
    {
    public:
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

private:
    ProfilesComponent profilesBox;
    DefaultFolderComponent defaultFolderBox;
    SettingsTheme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsContainer)
};
