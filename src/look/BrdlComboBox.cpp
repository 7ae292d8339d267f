/*
 * Provides a combo box that always lists "None", turns a choice of it back into no selection, and
 * steps through real items with the arrow keys. The box listens to itself so that comboBoxChanged
 * can undo "None". Both setText and the ImmediateChanges member end in onEveryChange. indexShown
 * maps what is displayed to an item, and stepSelection walks from there.
 */
#include "look/BrdlComboBox.h"

BrdlComboBox::BrdlComboBox()
    : juce::ComboBox (juce::String())
{
    setEditableText (false);
    setJustificationType (juce::Justification::centredLeft);
    setTextWhenNothingSelected ({});
    setTextWhenNoChoicesAvailable ("(no choices)");
    addListener (this);
    // Both here and in addNoneItem after clearing, "None" is added first, so it stays the first
    // item after every refill.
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
    // dontSendNotification keeps this reset from re-entering comboBoxChanged through the box's own
    // listener.
    if (getSelectedId() == noneItemId)
        setSelectedId (0, juce::dontSendNotification);
}

void BrdlComboBox::setText (const juce::String& newText, juce::NotificationType notification)
{
    {
        // The member's callback is muted while the base call changes the id before the text, so
        // onEveryChange below runs once, after the text shows.
        const ImmediateChanges::Quiet quiet (changes);
        juce::ComboBox::setText (newText, notification);
    }

    if (onEveryChange != nullptr)
        onEveryChange();
}

bool BrdlComboBox::keyPressed (const juce::KeyPress& key)
{
    // Arrows with a modifier keep the base behaviour.
    if (key.getModifiers().isAnyModifierKeyDown())
        return juce::ComboBox::keyPressed (key);

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::leftKey))
    {
        stepSelection (-1);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::rightKey))
    {
        stepSelection (1);
        return true;
    }

    return juce::ComboBox::keyPressed (key);
}

int BrdlComboBox::indexShown() const
{
    // A selected item needs no search, and an empty text means nothing is chosen, so -1 is
    // returned for it.
    if (const auto selected = getSelectedItemIndex(); selected >= 0 || getText().isEmpty())
        return selected;

    // A text set that is no item's own: the item it names, as "03" names 3.
    const auto text = getText().trim();
    const auto isNumber = [] (const juce::String& t) { return t.isNotEmpty() && t.containsOnly ("0123456789"); };

    for (int i = 0; i < getNumItems(); ++i)
    {
        const auto item = getItemText (i);

        // The digit-only checks keep a text such as "3a" from matching item "3" by its leading
        // number.
        if (item == text || (isNumber (text) && isNumber (item) && item.getLargeIntValue() == text.getLargeIntValue()))
            return i;
    }

    return -1;
}

void BrdlComboBox::stepSelection (int delta)
{
    auto isStop = [this] (int index)
    {
        const auto id = getItemId (index);
        // Items with id 0, "None" and disabled items are passed over.
        return id != 0 && id != noneItemId && isItemEnabled (id);
    };

    // From shown index 2, Up tries 1 then 0. From nothing shown (-1), Down starts at 0. From
    // nothing shown, Up starts at -2, so the loop does not run.
    for (auto index = indexShown() + delta; juce::isPositiveAndBelow (index, getNumItems()); index += delta)
    {
        if (isStop (index))
        {
            setSelectedItemIndex (index, juce::sendNotificationAsync);
            return;
        }
    }

    // Past the first item lies nothing chosen, where the owner allows it.
    if (delta < 0 && arrowsReachNothingChosen && getSelectedId() != 0)
        setSelectedId (0, juce::sendNotificationAsync);
}
