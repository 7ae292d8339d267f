#pragma once

#include "look/BrdlColourButton.h"

/** The "Role Profiles" box of the settings page: exports the participant
    profiles to a ".sdt" file and imports the profiles of such a file. */
class ProfilesComponent : public juce::Component
{
public:
    ProfilesComponent();
    ~ProfilesComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** What the chooser's confirmation runs: writes the whole profiles file
        to the destination; a failure is shown as a warning. */
    void exportProfilesTo (const juce::File& destination);

    /** Appends every profile of the file to the profiles store, tells the
        user, and has the page's owner reload the editors' profile lists. */
    void importProfilesFrom (const juce::File& source);

private:
    void exportProfiles();
    void importProfiles();

    BrdlColourButton exportButton;
    BrdlColourButton importButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfilesComponent)
};

/** Paints a white settings box with its thin grey frame and its title. */
void paintSettingsBox (juce::Component& box, juce::Graphics& g, const juce::String& title);
