#pragma once

#include "look/ImmediateChanges.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The choice list of the forms. It always offers "None" (id 999) first, so
    that a choice can be taken back: choosing it clears the selection, and the
    box then shows its nothing-selected text. Every other item has the id of
    its position in its source list + 1; id 0 means nothing is chosen.

    The arrow keys step through the real items only: "None" takes a value
    away, so it is reached only by choosing it from the list. They step from
    what the box shows, also from a text set that is no item's own but names
    one ("03" names the item "3"). Down (or Right) from nothing chosen gives
    the first item; Up (or Left) from the first item goes back to nothing
    chosen only where the owner allows it. */
class BrdlComboBox : public juce::ComboBox,
                     public juce::ComboBox::Listener
{
public:
    static constexpr int noneItemId = 999;

    BrdlComboBox();
    ~BrdlComboBox() override;

    /** Removes every item and the selection, with the given notification, and
        adds "None" again. */
    void addNoneItem (juce::NotificationType notification);

    /** Clears a choice of "None"; subclasses that override this call it first. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** Whether Up (or Left) from the first item goes back to nothing chosen:
        where nothing chosen is what the box showed before the user came. */
    void setArrowsReachNothingChosen (bool shouldReach) noexcept { arrowsReachNothingChosen = shouldReach; }

    bool keyPressed (const juce::KeyPress& key) override;

    /** Hides juce::ComboBox's own, which sets the chosen id before the text
        of no item shows: onEveryChange is called once it does. */
    void setText (const juce::String& newText, juce::NotificationType notification = juce::sendNotificationAsync);

    /** Called at once after each change of the choice or its text, by the
        user or in code (see ImmediateChanges); listeners hear of it later,
        from the message loop. */
    std::function<void()> onEveryChange;

private:
    /** Moves the selection by delta items, past "None" and disabled items. */
    void stepSelection (int delta);

    /** The index of the item the box shows; -1 for none. */
    int indexShown() const;

    bool arrowsReachNothingChosen = false;
    ImmediateChanges changes { getSelectedIdAsValue(), [this] (const juce::var&) { if (onEveryChange != nullptr) onEveryChange(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlComboBox)
};
