/*
 * Holds the equipment rows of the open record and writes all their names as one list into the
 * document after each edit, addition or removal. makeRow hooks each name field to edited.
 * setEquipmentNames refills the rows under the showing flag, then writes once. A removal is posted
 * from the button's click.
 */
#include "editor/EquipmentEditorContainer.h"
#include "look/ThemePalette.h"

namespace
{
    constexpr int firstRowY = 100;
    constexpr int rowHeight = 40;
    constexpr int rowGap = 15;
}

EquipmentEditorContainer::EquipmentEditorContainer()
{
    setOpaque (true);
}

EquipmentEditorContainer::~EquipmentEditorContainer() = default;

EquipmentEditor* EquipmentEditorContainer::makeRow()
{
    auto* row = rows.add (std::make_unique<EquipmentEditor> (this));
    row->getNameEditor().onEveryChange = [this] { edited(); };
    addAndMakeVisible (row);
    return row;
}

void EquipmentEditorContainer::edited()
{
    if (document != nullptr && ! showing)
        document->editEquipment (getEquipmentNames());
}

void EquipmentEditorContainer::addEquipmentRow()
{
    makeRow();
    resized();
    edited();
}

void EquipmentEditorContainer::removeEquipmentRow (int index)
{
    if (juce::isPositiveAndBelow (index, rows.size()))
        rows.remove (index);

    resized();
    edited();
}

void EquipmentEditorContainer::clearEquipmentRows()
{
    rows.clear();
    edited();
}

void EquipmentEditorContainer::setEquipmentNames (const juce::StringArray& names)
{
    {
        // Keeps edited quiet while the rows are cleared and rebuilt, so the document gets the
        // names once, after the block.
        const juce::ScopedValueSetter<bool> quiet (showing, true);
        rows.clear();

        for (const auto& name : names)
            makeRow()->setEquipmentName (name);
    }

    resized();
    edited();
}

juce::StringArray EquipmentEditorContainer::getEquipmentNames() const
{
    juce::StringArray names;

    for (auto* row : rows)
        names.add (row->getEquipmentName());

    return names;
}

void EquipmentEditorContainer::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < rows.size(); ++i)
    {
        if (&rows.getUnchecked (i)->getRemoveButton() == button)
        {
            // The row goes after its button's click has been delivered.
            juce::Component::SafePointer<EquipmentEditorContainer> safeThis (this);
            juce::Component::SafePointer<EquipmentEditor> row (rows.getUnchecked (i));

            juce::MessageManager::callAsync ([safeThis, row]
            {
                if (safeThis != nullptr && row != nullptr)
                    safeThis->removeEquipmentRow (safeThis->rows.indexOf (row.getComponent()));
            });
            return;
        }
    }
}

void EquipmentEditorContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void EquipmentEditorContainer::resized()
{
    const auto n = rows.size();
    const auto w = getWidth();
    const auto h = getHeight();

    // When the rows don't fit, the container grows by one row height per row and returns. The size
    // change runs resized again, which lays out once it fits. For example, 3 rows need 165 pixels:
    // height 200 leaves 120, so the container grows to 320, and then 240 is enough.
    if (h - 80 < n * (rowHeight + rowGap))
    {
        setBounds (getX(), getY(), w, h + n * rowHeight);
        return;
    }

    // Rows are 40 high with 15-pixel gaps, from y 100, inset 50 at each side. Near the bottom, a
    // row and its gap shrink to what is left.
    auto remaining = juce::jmax (0, h - firstRowY);
    auto y = firstRowY;

    for (auto* row : rows)
    {
        const auto height = juce::jmin (remaining, rowHeight);
        row->setBounds (50, y, juce::jmax (0, w - 100), height);
        remaining -= height;

        const auto gap = juce::jmin (remaining, rowGap);
        remaining -= gap;
        y += height + gap;
    }
}
