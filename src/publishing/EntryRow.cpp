/*
 * Implements the shared row. The constructor installs the shared theme and takes ownership of the
 * action box and the icon. Subclasses then append their texts with addRowLabel. After that the
 * list calls showEntry and release over and over, as one row is handed entry after entry while the
 * page scrolls. resized works out every child's place from the row's own size, and the labels
 * split the leftover width evenly.
 */
#include "publishing/EntryRow.h"

#include "look/EmbeddedFonts.h"

EntryRow::RowTheme::RowTheme()
{
    // Text buttons in the rows fill nothing of their own, so the row's shading shows behind them.
    setColour (juce::TextButton::buttonColourId, juce::Colours::transparentWhite);
}

juce::Font EntryRow::RowTheme::getTextButtonFont (juce::TextButton&, int)
{
    return getMontserratSemiBoldFont().withHeight (18.0f);
}

juce::Font EntryRow::RowTheme::getLabelFont (juce::Label&)
{
    return getMontserratSemiBoldFont().withHeight (16.0f);
}

//==============================================================================
EntryRow::EntryRow (std::unique_ptr<juce::ComboBox> box,
                    const juce::String& iconSvg,
                    bool isShaded,
                    int gap)
    : actionsBox (std::move (box)),
      icon (iconSvg, iconSvg, iconSvg, false),
      shaded (isShaded),
      gapBeforeTexts (gap)
{
    // theme is a SharedResourcePointer, so every row points at the same RowTheme. The destructor
    // detaches it before the members are destroyed.
    setLookAndFeel (&theme.get());

    actionsBox->setComponentID ("Actions");
    actionsBox->setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentWhite);

    // Reset after the lists have seen the choice: their listener runs before
    // onChange, and the reset's own notification carries id 0, which they ignore.
    actionsBox->onChange = [box = actionsBox.get()] { box->setSelectedId (0, juce::sendNotificationAsync); };
    addAndMakeVisible (*actionsBox);

    icon.setComponentID ("Icon");
    addAndMakeVisible (icon);
}

EntryRow::~EntryRow()
{
    setLookAndFeel (nullptr);
}

juce::Label& EntryRow::addRowLabel (const juce::String& text)
{
    // Labels are kept in the order they were added, and showEntry fills label i from texts[i].
    auto* label = labels.add (std::make_unique<juce::Label>());
    label->setText (text, juce::dontSendNotification);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentWhite);
    label->setEditable (false);
    addAndMakeVisible (label);
    // Lays the row out again at once, so the new label gets its share of the width.
    resized();
    return *label;
}

void EntryRow::showEntry (int newIndex, const juce::String& entryId, const juce::String& name, const juce::StringArray& texts)
{
    index = newIndex;
    setComponentID (entryId);
    setName (name);

    // StringArray's [] gives an empty string past its end. With fewer texts than labels, the extra
    // labels go blank; texts beyond the labels are ignored.
    for (int i = 0; i < labels.size(); ++i)
        labels.getUnchecked (i)->setText (texts[i], juce::dontSendNotification);

    // The first, third, ... rows of a list are shaded.
    const auto shouldBeShaded = newIndex % 2 == 0;

    // Repaints only when the shading flips. For example, a row moved from index 4 to index 3 goes
    // from shaded to plain.
    if (shaded != shouldBeShaded)
    {
        shaded = shouldBeShaded;
        repaint();
    }
}

void EntryRow::release()
{
    index = -1;
    // With an empty component ID the row names no entry, so the list finds nothing to act on.
    setComponentID ({});
    setName ({});
}

void EntryRow::paint (juce::Graphics& g)
{
    if (shaded)
        g.fillAll (juce::Colour (0xffededed));
}

void EntryRow::resized()
{
    auto area = getLocalBounds();
    area.removeFromLeft (10);
    icon.setBounds (area.removeFromLeft (getHeight()));
    area.removeFromLeft (10);
    actionsBox->setBounds (area.removeFromRight (150).reduced (10));
    area.removeFromLeft (gapBeforeTexts);

    // Example: a row 800 wide and 50 high with a gap of 20 and three labels. After the 10 margin,
    // the 50 icon, the next 10 and the 150 box, 580 is left; the gap leaves 560, so each label is
    // 186 wide. The 10-pixel spaces come out of the same room, so the last label takes what
    // remains.
    const auto width = labels.isEmpty() ? 0 : area.getWidth() / labels.size();

    for (auto* label : labels)
    {
        label->setBounds (area.removeFromLeft (width));
        area.removeFromLeft (10);
    }
}

//==============================================================================
bool EntryRow::ActionsMenu::keyPressed (const juce::KeyPress& key)
{
    // Arrow keys are swallowed without touching the selection, so they never pick an action.
    for (auto code : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey })
        if (key.isKeyCode (code))
            return true;

    return juce::ComboBox::keyPressed (key);
}

bool EntryRow::ActionsMenu::keyStateChanged (bool)
{
    return false;
}
