#pragma once

#include "look/BrdlColourButton.h"

/** The "Default Folder" box of the settings page: whether file choosers open
    at the home folder or at a folder the user names. A toggle's click stores
    the choice at once; the stored choice is not read back into the box. */
class DefaultFolderComponent : public juce::Component,
                               private juce::Button::Listener
{
public:
    DefaultFolderComponent();
    ~DefaultFolderComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void storeRinDirectory (const juce::String& directory);

    juce::ToggleButton homeToggle { "Open File Selection Boxes at User's Home Folder" };
    juce::ToggleButton folderToggle { "Open File Selection Boxes at this Folder: " };
    BrdlColourButton browseButton;
    juce::TextEditor folderField;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultFolderComponent)
};
