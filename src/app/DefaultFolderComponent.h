#pragma once

#include "look/BrdlColourButton.h"

/** The "Default Folder" box of the settings page: whether file choosers open
    at the home folder or at a folder the user names. A toggle's click stores
    the choice at once, and a choice that could not be stored is untoggled
    again; the stored choice is not read back into the box. */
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
    bool storeRinDirectory (const juce::String& directory);

    juce::ToggleButton homeToggle { "Open File Selection Boxes at User's Home Folder" };
    juce::ToggleButton folderToggle { "Open File Selection Boxes at this Folder: " };
    BrdlColourButton browseButton;
    juce::TextEditor folderField;

    // The toggle whose choice the file holds; none until one was stored.
    juce::ToggleButton* keptToggle = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultFolderComponent)
};
