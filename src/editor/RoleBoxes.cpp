/*
 * A row of two combo boxes, a role category and a role, with an add or a remove icon over it.
 * Choosing a category refills the role box with that category's roles and runs the required
 * checks. A row given a main row also listens to the main row's category box: when the main row's
 * category is "Studio", only "Studio" stays enabled here, otherwise every category but "Studio"
 * does. The destructor takes that listener off the main row, so the main row must still exist when
 * this row is destroyed.
 */
#include "editor/RoleBoxes.h"
#include "look/VellumArtwork.h"
#include "model/RoleVocabulary.h"

namespace
{
    // A required box checks itself as it does when it loses the focus.
    void runRequiredCheck (RequiredComboBox& box)
    {
        // Calling focusLost directly shows the required check's result without the box having to
        // lose the focus.
        box.focusLost (juce::Component::focusChangedDirectly);
    }
}

RoleDetailBox::RoleDetailBox()
{
    setTextWhenNothingSelected ("Role");
}

//==============================================================================
RoleBoxes::RoleBoxes (bool isExtraRow, bool requiredLabel, RoleBoxes* mainRowToFollow)
    : addButton (std::make_unique<SvgButton> (VellumArtwork::addIconSvg (1.0f), VellumArtwork::addIconSvg (0.6f),
                                              VellumArtwork::addIconSvg (1.0f), false)),
      removeButton (std::make_unique<SvgButton> (VellumArtwork::trashIconSvg (juce::Colours::black),
                                                 VellumArtwork::trashIconSvg (juce::Colour (0xff8e8e8e)),
                                                 VellumArtwork::trashIconSvg (juce::Colours::black), false)),
      row ("Role", 100),
      mainRow (mainRowToFollow)
{
    categoryBox.setComponentID ("Role Category");
    roleBox.setComponentID ("Role");
    addButton->setComponentID ("Add Role");
    removeButton->setComponentID ("Remove Role");

    row.label.setRequired (requiredLabel);
    categoryBox.addListener (this);
    roleBox.addListener (this);

    addAndMakeVisible (row);
    row.addComboBox (&categoryBox);
    row.addComboBox (&roleBox);

    // A role's name is longer than its category's.
    row.setBoxWeights ({ 2, 3 }, 10);

    // Following at once makes a new extra row match the main row's category before any change
    // arrives.
    if (mainRow != nullptr)
    {
        mainRow->categoryBox.addListener (this);
        followMainRow();
    }

    // Both buttons are added hidden and only one is shown, so they can share one spot in resized.
    addChildComponent (*addButton);
    addChildComponent (*removeButton);
    (isExtraRow ? removeButton : addButton)->setVisible (true);
}

RoleBoxes::~RoleBoxes()
{
    if (mainRow != nullptr)
        mainRow->categoryBox.removeListener (this);
}

void RoleBoxes::setRole (const RoleEntry& entry)
{
    // The category is sent synchronously so comboBoxChanged refills the role box before the role
    // is set; the role is set silently.
    categoryBox.setText (entry.category, juce::sendNotificationSync);
    roleBox.setText (entry.role, juce::dontSendNotification);
}

RoleEntry RoleBoxes::getRole() const
{
    return { categoryBox.getText(), roleBox.getText() };
}

void RoleBoxes::setNonStudioItemsDisabled (bool shouldBeDisabled)
{
    // Items are matched by their exact text, so only an item reading "Studio" counts as the studio
    // one.
    for (int i = 0; i < categoryBox.getNumItems(); ++i)
        if (categoryBox.getItemText (i) != "Studio")
            categoryBox.setItemEnabled (categoryBox.getItemId (i), ! shouldBeDisabled);
}

void RoleBoxes::setStudioItemDisabled (bool shouldBeDisabled)
{
    for (int i = 0; i < categoryBox.getNumItems(); ++i)
        if (categoryBox.getItemText (i) == "Studio")
            categoryBox.setItemEnabled (categoryBox.getItemId (i), ! shouldBeDisabled);
}

void RoleBoxes::refillRoleBox()
{
    roleBox.addNoneItem (juce::sendNotificationAsync);
    roleBox.addItemList (userFacingListForCategory (categoryBox.getText()), 1);
}

void RoleBoxes::followMainRow()
{
    auto isStudio = mainRow->categoryBox.getText() == "Studio";
    setNonStudioItemsDisabled (isStudio);
    setStudioItemDisabled (! isStudio);
}

void RoleBoxes::comboBoxChanged (juce::ComboBox* box)
{
    // A change of the main row's category only re-enables this row's categories; none of this
    // row's checks run.
    if (mainRow != nullptr && box == &mainRow->categoryBox)
    {
        followMainRow();
        return;
    }

    if (box == &categoryBox)
    {
        refillRoleBox();
        runRequiredCheck (roleBox);
    }

    // After a category change the category box is checked too when it is a RequiredComboBox.
    if (auto* required = dynamic_cast<RequiredComboBox*> (box))
        runRequiredCheck (*required);
}

void RoleBoxes::resized()
{
    row.setBounds (getLocalBounds());
    // The icon is 20 pixels square and centred vertically, so a row 40 high puts it at y 10.
    const auto iconTop = (getHeight() - 20) / 2;
    addButton->setBounds (70, iconTop, 20, 20);
    removeButton->setBounds (70, iconTop, 20, 20);
}
