#pragma once

#include "look/BrdlLabel.h"

/** The middle of the header: the current file's base name with the pencil
    button that opens the rename box. */
class FilenameLabel : public juce::Component
{
public:
    FilenameLabel();
    ~FilenameLabel() override;

    void resized() override;

    /** The name shown for a file path: the part after the last separator, up
        to its last "." when that dot comes after the name's first character
        (so ".rin" keeps its whole name), else to the end. */
    static juce::String baseNameOf (const juce::String& path);

    juce::ImageButton& getRenameButton() noexcept { return renameButton; }
    juce::Label& getFileNameLabel() noexcept      { return fileNameLabel; }
    const juce::Label& getFileNameLabel() const noexcept { return fileNameLabel; }

private:
    juce::ImageButton renameButton;
    BrdlLabel fileNameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilenameLabel)
};
