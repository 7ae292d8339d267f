#include "look/BrdlComboBox.h"

BrdlComboBox::BrdlComboBox()
    : juce::ComboBox (juce::String())
{
    setEditableText (false);
    setJustificationType (juce::Justification::centredLeft);
    setTextWhenNothingSelected ({});
    setTextWhenNoChoicesAvailable ("(no choices)");
    addListener (this);
    addItem ("None", noneItemId);
}

BrdlComboBox::~BrdlComboBox()
{
    removeListener (this);
}

void BrdlComboBox::addNoneItem (juce::NotificationType notification)
{
    clear (notification);
    addItem ("None", noneItemId);
}

void BrdlComboBox::comboBoxChanged (juce::ComboBox*)
{
    if (getSelectedId() == noneItemId)
        setSelectedId (0, juce::dontSendNotification);
}
