#pragma once

#include "look/ComboBoxesWithLabel.h"
#include "look/RoleCategoryBox.h"
#include "look/SvgButton.h"
#include "look/BrdlViewportChild.h"
#include "model/Participant.h"

#include <memory>

/** The value box of a role row: a role, an instrument or a session type of
    the chosen category. Required, like the category. */
class RoleDetailBox : public RequiredComboBox
{
public:
    RoleDetailBox();
};

//==============================================================================
/** One role of a participant, chosen in two steps: the category, then a value
    of that category. The main row of a form carries "+", which adds a row;
    extra rows carry a trash icon. Extra rows added with "+" follow the main
    row: a studio session's further rows are sessions too, and no other
    participant's rows can be. */
class RoleBoxes : public BrdlViewportChild,
                  private juce::ComboBox::Listener
{
public:
    RoleBoxes (bool isExtraRow, bool requiredLabel, RoleBoxes* mainRowToFollow);
    ~RoleBoxes() override;

    /** Shows an entry: the category first (refilling the value list), then the value. */
    void setRole (const RoleEntry& entry);

    /** The row as shown: {category text, value text}. */
    RoleEntry getRole() const;

    void setNonStudioItemsDisabled (bool shouldBeDisabled);
    void setStudioItemDisabled (bool shouldBeDisabled);

    RoleCategoryBox& getCategoryBox() noexcept { return categoryBox; }
    RoleDetailBox& getRoleBox() noexcept       { return roleBox; }
    juce::Button& getAddButton() noexcept      { return *addButton; }
    juce::Button& getRemoveButton() noexcept   { return *removeButton; }

    /** Refills the value box with the values of the category shown now. */
    void refillRoleBox();

    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox* box) override;
    void followMainRow();

    RoleCategoryBox categoryBox;
    RoleDetailBox roleBox;
    std::unique_ptr<SvgButton> addButton, removeButton;
    ComboBoxesWithLabel<RequiredComboBox> row;
    RoleBoxes* mainRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoleBoxes)
};
