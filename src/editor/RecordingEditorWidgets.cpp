/*
 * Builds the small input widgets of the recording form: a digits-only text field whose two step
 * buttons rewrite its text through stepUp and stepDown, and combo boxes for yes/no, recording
 * formats and the hour, minute and second parts of a duration. The duration boxes show each value
 * with a unit, and their getters strip it off again.
 */
#include "editor/RecordingEditorWidgets.h"
#include "look/VellumArtwork.h"
#include "model/RecordingFormats.h"

#include <limits>

namespace
{
    std::unique_ptr<SvgButton> makeStepButton (const juce::String& svg)
    {
        // One image for every button state; setting focus off means a click leaves keyboard focus
        // where it was.
        auto button = std::make_unique<SvgButton> (svg, svg, svg, true);
        button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentWhite);
        button->setWantsKeyboardFocus (false);
        return button;
    }

    // The text's whole number, held at the int's limit instead of wrapping.
    juce::int64 valueOf (const juce::String& text)
    {
        // An empty or non-numeric text gives 0, so the result always lies in 0 to the int maximum.
        return juce::jlimit<juce::int64> (0, std::numeric_limits<int>::max(), text.getLargeIntValue());
    }

    void addNumberedItems (juce::ComboBox& box, int first, int last, const juce::String& unit)
    {
        // Item IDs start at 1 because a ComboBox ID of 0 means nothing is selected: HourBox's "0
        // hrs" gets ID 1 and "24 hrs" gets ID 25.
        for (int value = first; value <= last; ++value)
            box.addItem (juce::String (value) + unit, value - first + 1);
    }

    juce::String withoutCharacters (const juce::String& text, const char* characters)
    {
        // removeCharacters drops every listed character wherever it occurs, not just a trailing
        // unit; "7 min" gives "7".
        return text.removeCharacters (characters);
    }
}

//==============================================================================
UnsignedIntegerEditor::UnsignedIntegerEditor()
    : upButton (makeStepButton (VellumArtwork::chevronUpSvg())),
      downButton (makeStepButton (VellumArtwork::chevronDownSvg()))
{
    // A length of 0 sets no limit on how many digits are typed.
    setInputRestrictions (0, "0123456789");
    upButton->setComponentID ("Step Up");
    downButton->setComponentID ("Step Down");

    upButton->onClick   = [this] { setText (stepUp (getText()), false); };
    downButton->onClick = [this] { setText (stepDown (getText()), false); };

    addAndMakeVisible (*upButton);
    addAndMakeVisible (*downButton);
}

UnsignedIntegerEditor::~UnsignedIntegerEditor() = default;

juce::String UnsignedIntegerEditor::stepUp (const juce::String& text)
{
    // "2147483647" stays as it is instead of rising past the int maximum.
    return juce::String (juce::jmin<juce::int64> (valueOf (text) + 1, std::numeric_limits<int>::max()));
}

juce::String UnsignedIntegerEditor::stepDown (const juce::String& text)
{
    auto value = valueOf (text);
    // Both "" and "1" step down to "1", and "5" steps down to "4".
    return juce::String (value > 1 ? value - 1 : 1);
}

void UnsignedIntegerEditor::resized()
{
    // Button column width is half the width, at most 20: for a 100 by 30 field, s is 20, t is 18
    // and i is 28, so the up button gets y 1 and height 14, and the down button y 15 and height
    // 14.
    auto s = juce::jmin (getWidth() / 2, 20, getWidth());
    auto t = juce::jmax (0, s - 2);
    auto i = juce::jmax (0, getHeight() - 2);
    upButton->setBounds (getWidth() - s + 1, 1, t, i / 2);
    downButton->setBounds (getWidth() - s + 1, i - i / 2 + 1, t, i / 2);
    juce::TextEditor::resized();
}

//==============================================================================
YesNoBox::YesNoBox()
{
    addItem ("Yes", 1);
    addItem ("No", 2);
}

FileFormatBox::FileFormatBox()
{
    addItemList (recordingFormats(), 1);
}

HourBox::HourBox()
{
    setTextWhenNothingSelected ("HH");
    addNumberedItems (*this, 0, 24, " hrs");
}

juce::String HourBox::getHours() const     { return withoutCharacters (getText(), " hrs"); }

MinuteBox::MinuteBox()
{
    setTextWhenNothingSelected ("MM");
    addNumberedItems (*this, 0, 59, " min");
}

juce::String MinuteBox::getMinutes() const { return withoutCharacters (getText(), " min"); }

SecondBox::SecondBox()
{
    setTextWhenNothingSelected ("SS");
    addNumberedItems (*this, 0, 59, " sec");
}

juce::String SecondBox::getSeconds() const { return withoutCharacters (getText(), " sec"); }
