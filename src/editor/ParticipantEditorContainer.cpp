#include "editor/ParticipantEditorContainer.h"
#include "documents/Dialogs.h"
#include "editor/EditorContainer.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

namespace
{
    constexpr int firstRowY = 100;
    constexpr int rowHeight = 60;
    constexpr int rowGap = 15;
}

/** One participant: its record, an editable name and its main role. */
class ParticipantEditorContainer::Row : public juce::Component
{
public:
    Row (const Participant& p, juce::Button::Listener& removeListener)
        : participant (p)
    {
        nameEditor.setComponentID ("Name");
        nameEditor.setText (p.name, false);
        nameEditor.setFont (getMontserratRegularFont().withHeight (15.0f));
        addAndMakeVisible (nameEditor);

        const auto roleText = p.role.category.isEmpty() ? juce::String()
                                                        : p.role.category + ": " + p.role.role;
        roleLabel.setText (roleText, juce::dontSendNotification);
        roleLabel.setFont (getMontserratRegularFont().withHeight (15.0f));
        roleLabel.setColour (juce::Label::textColourId, ThemePalette::text());
        addAndMakeVisible (roleLabel);

        numberLabel.setFont (getMontserratSemiBoldFont().withHeight (16.0f));
        numberLabel.setColour (juce::Label::textColourId, ThemePalette::text());
        addAndMakeVisible (numberLabel);

        removeButton.setComponentID ("Remove Participant");
        removeButton.addListener (&removeListener);
        addAndMakeVisible (removeButton);

        addToAllButton.setComponentID ("Add Participant to all loaded RINs");
        addToAllButton.onClick = [this] { addParticipantToAllLoadedRins(); };
        addAndMakeVisible (addToAllButton);
    }

    /** Appends this participant to every file of the page's list. */
    void addParticipantToAllLoadedRins()
    {
        auto* page = findParentComponentOfClass<EditorContainer>();

        if (page == nullptr)
            return;

        if (page->addParticipantToAllFiles (getParticipant()))
            showMessage ("Success!", "This participant was added to all selected RINs");
        else
            showMessage ("An error occurred", "An error occurred while adding this participant to all loaded RINs\n Please try again");
    }

    Participant getParticipant() const
    {
        auto p = participant;
        p.name = nameEditor.getText();
        return p;
    }

    void setNumber (int number)
    {
        numberLabel.setText (juce::String (number), juce::dontSendNotification);
    }

    juce::Button& getRemoveButton() noexcept { return removeButton; }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (ThemePalette::white());
        g.setColour (ThemePalette::dark());
        g.drawRect (getLocalBounds(), 1);
    }

    void resized() override
    {
        auto area = getLocalBounds().reduced (10);
        numberLabel.setBounds (area.removeFromLeft (40));
        removeButton.setBounds (area.removeFromRight (160).reduced (0, 5));
        addToAllButton.setBounds (area.removeFromRight (260).reduced (5));
        nameEditor.setBounds (area.removeFromLeft (area.getWidth() / 2).reduced (0, 5));
        roleLabel.setBounds (area.withTrimmedLeft (10));
    }

private:
    Participant participant;
    juce::Label numberLabel;
    juce::TextEditor nameEditor;
    juce::Label roleLabel;
    juce::TextButton removeButton { "Remove Participant" };
    juce::TextButton addToAllButton { "Add Participant to all loaded RINs" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};

//==============================================================================
ParticipantEditorContainer::ParticipantEditorContainer()
{
    setOpaque (true);
}

ParticipantEditorContainer::~ParticipantEditorContainer() = default;

void ParticipantEditorContainer::addRow (const Participant& participant)
{
    auto* row = rows.add (std::make_unique<Row> (participant, *this));
    row->setNumber (rows.size());
    addAndMakeVisible (row);
}

void ParticipantEditorContainer::setParticipants (const juce::Array<Participant>& participants, bool clearFirst)
{
    if (clearFirst)
        rows.clear();

    for (const auto& p : participants)
        addRow (p);

    resized();
}

juce::Array<Participant> ParticipantEditorContainer::getParticipants() const
{
    juce::Array<Participant> result;

    for (int i = 0; i < rows.size(); ++i)
    {
        auto p = rows.getUnchecked (i)->getParticipant();
        p.index = i + 1;
        result.add (p);
    }

    return result;
}

void ParticipantEditorContainer::addParticipant()
{
    addRow ({});
    resized();
}

void ParticipantEditorContainer::removeParticipant (int position)
{
    if (juce::isPositiveAndBelow (position, rows.size()))
        rows.remove (position);

    for (int i = 0; i < rows.size(); ++i)
        rows.getUnchecked (i)->setNumber (i + 1);

    resized();
}

void ParticipantEditorContainer::clearParticipants()
{
    rows.clear();
    resized();
}

void ParticipantEditorContainer::buttonClicked (juce::Button* button)
{
    for (auto* row : rows)
    {
        if (&row->getRemoveButton() == button)
        {
            // The row goes after its button's click has been delivered.
            juce::Component::SafePointer<ParticipantEditorContainer> safeThis (this);
            juce::Component::SafePointer<Row> safeRow (row);

            juce::MessageManager::callAsync ([safeThis, safeRow]
            {
                if (safeThis != nullptr && safeRow != nullptr)
                    safeThis->removeParticipant (safeThis->rows.indexOf (safeRow.getComponent()));
            });
            return;
        }
    }
}

void ParticipantEditorContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void ParticipantEditorContainer::resized()
{
    const auto needed = firstRowY + rows.size() * (rowHeight + rowGap);

    if (getHeight() < needed)
    {
        setSize (getWidth(), needed);
        return;
    }

    auto y = firstRowY;

    for (auto* row : rows)
    {
        row->setBounds (50, y, juce::jmax (0, getWidth() - 100), rowHeight);
        y += rowHeight + rowGap;
    }
}
