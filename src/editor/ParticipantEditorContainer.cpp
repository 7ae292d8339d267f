#include "editor/ParticipantEditorContainer.h"
#include "look/ThemePalette.h"

namespace
{
    constexpr int firstTop = 50, gap = 20;
}

ParticipantEditorContainer::ParticipantEditorContainer()
{
    // Not buffered to an image: the list of a large file is far taller than
    // any image a paint could hold.
    setOpaque (true);
}

ParticipantEditorContainer::~ParticipantEditorContainer() = default;

void ParticipantEditorContainer::setDocument (RinDocument* documentToUse)
{
    document = documentToUse;

    for (auto& slot : slots)
        if (slot.editor != nullptr)
            slot.editor->setDocument (document);
}

void ParticipantEditorContainer::setParticipants (const juce::Array<Participant>& participants, bool clearFirst)
{
    if (clearFirst)
        slots.clear();

    slots.reserve (slots.size() + (size_t) participants.size());

    for (auto& participant : participants)
        slots.push_back ({ participant, nullptr });

    resized();
    edited();
}

void ParticipantEditorContainer::edited()
{
    if (document != nullptr)
        document->editParticipants (getParticipants());
}

juce::Array<Participant> ParticipantEditorContainer::getParticipants() const
{
    juce::Array<Participant> participants;
    participants.ensureStorageAllocated ((int) slots.size());

    for (size_t i = 0; i < slots.size(); ++i)
    {
        const auto& slot = slots[i];
        participants.add (slot.editor != nullptr ? slot.editor->getParticipant()
                                                 : ParticipantEditor::asGivenBack (slot.record, (int) i + 1));
    }

    return participants;
}

void ParticipantEditorContainer::addParticipant()
{
    slots.push_back ({ {}, nullptr });
    makeEditor ((int) slots.size() - 1, topOf ((int) slots.size() - 1));
    resized();
    edited();
}

void ParticipantEditorContainer::removeParticipant (int position)
{
    if (! juce::isPositiveAndBelow (position, (int) slots.size()))
        return;

    slots.erase (slots.begin() + position);
    renumberAndLayOut();
    edited();
}

void ParticipantEditorContainer::clearParticipants()
{
    slots.clear();
    resized();
    edited();
}

ParticipantEditor* ParticipantEditorContainer::getEditor (int position)
{
    if (! juce::isPositiveAndBelow (position, (int) slots.size()))
        return nullptr;

    if (auto* editor = slots[(size_t) position].editor.get())
        return editor;

    return &makeEditor (position, topOf (position));
}

bool ParticipantEditorContainer::isLookingUp() const
{
    for (const auto& slot : slots)
        if (slot.editor != nullptr && slot.editor->isLookingUp())
            return true;

    return false;
}

void ParticipantEditorContainer::reloadProfiles()
{
    // A form made later reads the profiles file itself.
    for (auto& slot : slots)
        if (slot.editor != nullptr)
            slot.editor->loadProfileNames();
}

void ParticipantEditorContainer::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (auto* editor = slots[i].editor.get(); editor != nullptr && &editor->getRemoveParticipantButton() == button)
        {
            // Deleting the form whose button is reporting is safe here: JUCE
            // checks that the button still exists after each listener.
            removeParticipant ((int) i);
            return;
        }
    }
}

void ParticipantEditorContainer::renumberAndLayOut()
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (auto* editor = slots[i].editor.get())
            editor->setIndex ((int) i + 1);

    resized();

    if (auto* viewport = findEnclosingViewport (*this))
        viewport->resized();
}

//==============================================================================
int ParticipantEditorContainer::heightOf (const Slot& slot) const
{
    return slot.editor != nullptr ? slot.editor->getPreferredHeight()
                                  : ParticipantEditor::preferredHeightFor (slot.record);
}

int ParticipantEditorContainer::topOf (int position) const
{
    auto y = firstTop;

    for (int i = 0; i < position; ++i)
        y += heightOf (slots[(size_t) i]) + gap;

    return y;
}

int ParticipantEditorContainer::sideMargin() const
{
    // On a narrow page the forms' side margins give way (down to 20) before
    // the forms narrow below 729.
    return juce::jlimit (20, 50, (getWidth() - 729) / 2);
}

ParticipantEditor& ParticipantEditorContainer::makeEditor (int position, int top)
{
    auto& slot = slots[(size_t) position];
    slot.editor = std::make_unique<ParticipantEditor> (this, position + 1);
    auto& editor = *slot.editor;
    editor.setDocument (document);
    editor.onProfilesChanged = [this] { reloadProfiles(); };

    // Filled before it joins the list, so that its role rows do not lay the
    // whole list out again.
    editor.setParticipant (slot.record);

    const auto margin = sideMargin();
    const auto bottom = getHeight() - 100;
    editor.setBounds (margin, top, juce::jmax (0, getWidth() - 2 * margin),
                      juce::jmax (0, juce::jmin (editor.getPreferredHeight(), bottom - top)));
    addAndMakeVisible (editor);
    return editor;
}

void ParticipantEditorContainer::makeEditorsInView()
{
    // A list that is not on the page shows nothing; one outside a viewport
    // shows all of itself.
    if (getParentComponent() == nullptr)
        return;

    // Taken from the list's own position: while the viewport moves it, the
    // viewport's own idea of its view area is not yet up to date.
    auto visible = getLocalBounds();

    if (auto* viewport = findEnclosingViewport (*this); viewport != nullptr && viewport->getViewedComponent() == this)
        visible = { -getX(), -getY(), viewport->getWidth(), viewport->getHeight() };

    auto y = firstTop;

    for (size_t i = 0; i < slots.size() && y < visible.getBottom(); ++i)
    {
        const auto height = heightOf (slots[i]);

        if (slots[i].editor == nullptr && y + height > visible.getY())
            makeEditor ((int) i, y);

        y += height + gap;
    }
}

//==============================================================================
int ParticipantEditorContainer::getNeededHeight() const
{
    auto height = 150;

    for (auto& slot : slots)
        height += heightOf (slot) + gap;

    return height;
}

void ParticipantEditorContainer::parentHierarchyChanged()
{
    resized();
}

void ParticipantEditorContainer::moved()
{
    // The viewport scrolls the list by moving it.
    makeEditorsInView();
}

void ParticipantEditorContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void ParticipantEditorContainer::resized()
{
    auto needed = getNeededHeight();

    if (getHeight() < needed)
    {
        // Lays out again from the new size.
        setSize (getWidth(), needed);
        return;
    }

    const auto w = getWidth();
    const auto bottom = getHeight() - 100;
    const auto margin = sideMargin();
    auto y = firstTop;

    for (auto& slot : slots)
    {
        if (auto* editor = slot.editor.get())
        {
            auto height = juce::jmax (0, juce::jmin (editor->getPreferredHeight(), bottom - y));
            editor->setBounds (margin, y, juce::jmax (0, w - 2 * margin), height);
        }

        y += heightOf (slot) + gap;
    }

    makeEditorsInView();
}
