/*
 * Tests the combo boxes: BrdlComboBox's built-in None item and arrow-key stepping,
 * RequiredComboBox's red outline for a box that is empty after it had focus, and the item lists of
 * RoleCategoryBox and CountryBox. menuTexts walks the root popup menu so separators can be checked
 * in order alongside the item texts. Several steps call pumpMessages before reading back a cleared
 * selection or an outline colour, because the tests expect these only once pending messages have
 * run.
 */
#include "look/BrdlComboBox.h"
#include "look/CountryBox.h"
#include "look/LightTheme.h"
#include "look/RequiredComboBox.h"
#include "look/RoleCategoryBox.h"

#include "model/Countries.h"
#include "model/RoleVocabulary.h"

#include "look/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    struct Recorder : public juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override { ++changes; }
        int changes = 0;
    };

    /** The texts of the menu, with "---" for each separator. */
    juce::StringArray menuTexts (juce::ComboBox& box)
    {
        juce::StringArray texts;

        // MenuItemIterator visits every entry of the root menu in order, separators included.
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
            texts.add (it.getItem().isSeparator ? juce::String ("---") : it.getItem().text);

        return texts;
    }
}

TEST (BrdlComboBox, OffersNoneAndChoosingItClearsTheSelection)
{
    // Items are added after construction, yet None still sits at index 0 with id 999.
    BrdlComboBox box;
    Recorder owner;
    box.addListener (&owner);
    box.addItem ("PCM(WAV)", 1);
    box.addItem ("DSD", 2);

    EXPECT_EQ (box.getItemText (0), "None");
    EXPECT_EQ (box.getItemId (0), 999);
    EXPECT_FALSE (box.isTextEditable());
    EXPECT_EQ (box.getTextWhenNoChoicesAvailable(), "(no choices)");

    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (box.getText(), "DSD");
    EXPECT_EQ (owner.changes, 1);

    // Choosing None (id 999) ends with no selection and empty text; the listener hears the change
    // to None but not the clearing, so the count ends at 2.
    box.setSelectedId (999, juce::sendNotificationSync);
    pumpMessages();
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_TRUE (box.getText().isEmpty());
    EXPECT_EQ (owner.changes, 2) << "the owner hears of None, but not of the clearing";

    // addNoneItem leaves only None: the box held three items before and holds one after.
    box.addNoneItem (juce::dontSendNotification);
    EXPECT_EQ (box.getNumItems(), 1);
    EXPECT_EQ (box.getItemId (0), 999);

    // clear removes None as well, leaving zero items.
    box.clear (juce::dontSendNotification);
    EXPECT_EQ (box.getNumItems(), 0);
    box.removeListener (&owner);
}

TEST (RequiredComboBox, OutlineIsRedWhileEmptyOnlyAfterTheBoxHadFocus)
{
    // This box ends empty but was never focused, so no outline colour is specified at all and the
    // theme's normal outline applies.
    RoleCategoryBox neverFocused;
    neverFocused.setSelectedId (3, juce::sendNotificationSync);
    neverFocused.setSelectedId (999, juce::sendNotificationSync);
    pumpMessages();
    EXPECT_FALSE (neverFocused.isColourSpecified (juce::ComboBox::outlineColourId));
    EXPECT_EQ (neverFocused.getText(), "");

    RoleCategoryBox box;
    // The focus handler is called directly; from then on hasBeenFocused is true and an empty box
    // can turn red.
    box.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_TRUE (box.hasBeenFocused());

    box.setSelectedId (1, juce::sendNotificationSync);
    pumpMessages();
    const auto normal = box.findColour (juce::ComboBox::outlineColourId);
    EXPECT_NE (normal, juce::Colours::red);
    // With a real choice the outline is set to the colour RequiredComboBox saved, not red.
    EXPECT_EQ (normal, RequiredComboBox::getSavedOutlineColour());

    box.setSelectedId (999, juce::sendNotificationSync);
    pumpMessages();
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Category");
    EXPECT_EQ (box.findColour (juce::ComboBox::outlineColourId), juce::Colours::red);

    // A change made without notification is caught too.
    box.setSelectedId (4, juce::dontSendNotification);
    // A change made with dontSendNotification still brings the outline back to normal once
    // messages run.
    pumpMessages();
    EXPECT_EQ (box.findColour (juce::ComboBox::outlineColourId), normal);

    box.setSelectedId (0, juce::dontSendNotification);
    // Losing focus while empty turns the outline red at once, with no message pump.
    box.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (box.findColour (juce::ComboBox::outlineColourId), juce::Colours::red);
}

TEST (RoleCategoryBox, ListsTheNineteenCategoriesWithOneSeparatorBeforeTheInstruments)
{
    RoleCategoryBox box;
    const auto& names = roleCategoryNames();

    // Expected menu: None, then the category names with one separator before the sixth name.
    juce::StringArray expected ("None");

    for (int i = 0; i < names.size(); ++i)
    {
        if (i == 5)
            expected.add ("---");

        expected.add (names[i]);
    }

    EXPECT_EQ (menuTexts (box), expected);
    // Twenty items, None plus nineteen categories, since separators are not items. Ids follow each
    // category's 1-based position, so the separator shifts no id: index 6 is Brass with id 6.
    EXPECT_EQ (box.getNumItems(), 20);
    EXPECT_EQ (box.getItemId (1), 1);
    EXPECT_EQ (box.getItemText (5), "Studio");
    EXPECT_EQ (box.getItemText (6), "Brass");
    EXPECT_EQ (box.getItemId (6), 6);
    EXPECT_EQ (box.getItemText (19), "Wind Instrument");
    EXPECT_EQ (box.getItemId (19), 19);
}

TEST (CountryBox, HasOneSeparatorDirectlyAfterSpainAndIdsFollowTheCountryList)
{
    CountryBox box;
    const auto texts = menuTexts (box);
    const auto countries = countryDisplayNames();

    // Two entries beyond the countries: None and the single separator.
    EXPECT_EQ (texts.size(), countries.size() + 2);
    EXPECT_EQ (texts[0], "None");
    EXPECT_EQ (texts.indexOf ("---"), texts.indexOf ("Spain") + 1);
    // A search for a second separator, started just past the first, must find none.
    EXPECT_EQ (texts.indexOf ("---", false, texts.indexOf ("---") + 1), -1) << "exactly one separator";
    EXPECT_TRUE (box.getTextWhenNothingSelected().isEmpty());

    for (auto name : { "United States of America", "Spain", "Afghanistan", "Zimbabwe" })
    {
        SCOPED_TRACE (name);
        const auto position = countries.indexOf (name);
        ASSERT_GE (position, 0);
        // An id is the country's position in countryDisplayNames plus one, wherever the separator
        // sits.
        box.setSelectedId (position + 1, juce::dontSendNotification);
        EXPECT_EQ (box.getText(), name);
    }
}

TEST (RequiredComboBox, AnEmptyBoxThatHadFocusIsDrawnWithARedFrame)
{
    LightTheme theme;
    RoleCategoryBox box;
    box.setLookAndFeel (&theme);
    box.setBounds (0, 0, 240, 30);

    // Paints the whole box and reads the pixel at (120, 0), the middle of the top edge, which the
    // test takes as the frame.
    auto framePixel = [&box]
    {
        juce::Image image (juce::Image::ARGB, 240, 30, true);
        juce::Graphics g (image);
        box.paintEntireComponent (g, false);
        return image.getPixelAt (120, 0);
    };

    EXPECT_NE (framePixel(), juce::Colours::red);
    // Focus gained and then lost while empty is enough to turn the frame red.
    box.focusGained (juce::Component::focusChangedDirectly);
    box.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (framePixel(), juce::Colours::red);

    box.setSelectedId (2, juce::sendNotificationSync);
    pumpMessages();
    EXPECT_NE (framePixel(), juce::Colours::red);
    box.setLookAndFeel (nullptr);
}

TEST (BrdlComboBox, ArrowKeysStepThroughTheRealItemsAndNeverChooseNone)
{
    BrdlComboBox box;
    box.addItem ("A", 1);
    box.addItem ("B", 2);
    box.addItem ("C", 3);
    // setItemEnabled takes an item id, so B (id 2) is disabled.
    box.setItemEnabled (2, false);

    auto press = [&] (int keyCode)
    {
        // Every arrow press must be consumed by the box.
        EXPECT_TRUE (box.keyPressed (juce::KeyPress (keyCode)));
        pumpMessages();
        return box.getSelectedId();
    };

    // Nothing chosen: Up stays there, Down takes the first real item.
    EXPECT_EQ (press (juce::KeyPress::upKey), 0);
    EXPECT_EQ (press (juce::KeyPress::downKey), 1);

    // A disabled item is passed; past the last item the box stays put.
    EXPECT_EQ (press (juce::KeyPress::rightKey), 3);
    EXPECT_EQ (press (juce::KeyPress::downKey), 3);

    // Back up to the first item, never onto "None".
    EXPECT_EQ (press (juce::KeyPress::leftKey), 1);
    EXPECT_EQ (press (juce::KeyPress::upKey), 1);

    // Where its owner allows it, Up from the first item leaves nothing chosen.
    box.setArrowsReachNothingChosen (true);
    // Once allowed, Up from the first item clears the selection, and a further Up stays at 0.
    EXPECT_EQ (press (juce::KeyPress::upKey), 0);
    EXPECT_EQ (press (juce::KeyPress::upKey), 0);
}
