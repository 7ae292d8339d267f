#pragma once

#include "look/BrdlComboBox.h"
#include "look/SvgButton.h"
#include "look/VellumTextEditor.h"

#include <memory>

/** A form field that takes whole numbers only, with step buttons at its
    right edge. Digits are its only input; pasted text keeps its digits. */
class UnsignedIntegerEditor : public VellumTextEditor
{
public:
    UnsignedIntegerEditor();
    ~UnsignedIntegerEditor() override;

    void resized() override;

    /** What the step buttons do, from the field's text: up adds one (an empty
        field counts as 0); down never goes below 1. Values beyond an int are
        held at the int's limit rather than wrapping. */
    static juce::String stepUp (const juce::String& text);
    static juce::String stepDown (const juce::String& text);

    juce::Button& getUpButton() noexcept   { return *upButton; }
    juce::Button& getDownButton() noexcept { return *downButton; }

private:
    std::unique_ptr<SvgButton> upButton;
    std::unique_ptr<SvgButton> downButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnsignedIntegerEditor)
};

//==============================================================================
/** "Yes" or "No", or nothing chosen. */
class YesNoBox : public BrdlComboBox
{
public:
    YesNoBox();
};

/** The recording formats: "PCM(WAV)", "DSD", "Analog". */
class FileFormatBox : public BrdlComboBox
{
public:
    FileFormatBox();
};

/** Hours 0 to 24 of a duration, shown as "5 hrs". */
class HourBox : public BrdlComboBox
{
public:
    HourBox();
    /** The box's text without its unit: "5 hrs" gives "5", an empty box "". */
    juce::String getHours() const;
};

/** Minutes 0 to 59 of a duration, shown as "7 min". */
class MinuteBox : public BrdlComboBox
{
public:
    MinuteBox();
    juce::String getMinutes() const;
};

/** Seconds 0 to 59 of a duration, shown as "7 sec". */
class SecondBox : public BrdlComboBox
{
public:
    SecondBox();
    juce::String getSeconds() const;
};
