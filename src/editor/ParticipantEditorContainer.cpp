#include "editor/ParticipantEditorContainer.h"
#include "look/ThemePalette.h"

ParticipantEditorContainer::ParticipantEditorContainer()
{
    setOpaque (true);
    setBufferedToImage (true);
}

ParticipantEditorContainer::~ParticipantEditorContainer() = default;

void ParticipantEditorContainer::setParticipants (const juce::Array<Participant>& participants, bool clearFirst)
{
    if (clearFirst)
        editors.clear();

    for (auto& participant : participants)
    {
        auto* editor = editors.add (std::make_unique<ParticipantEditor> (this, editors.size() + 1));
        editor->setParticipant (participant);
        addAndMakeVisible (editor);
    }

    resized();
}

juce::Array<Participant> ParticipantEditorContainer::getParticipants() const
{
    juce::Array<Participant> participants;

    for (auto* editor : editors)
        participants.add (editor->getParticipant());

    return participants;
}

void ParticipantEditorContainer::addParticipant()
{
    auto* editor = editors.add (std::make_unique<ParticipantEditor> (this, editors.size() + 1));
    addAndMakeVisible (editor);
    resized();
}

void ParticipantEditorContainer::removeParticipant (int position)
{
    editors.remove (position);
    renumberAndLayOut();
}

void ParticipantEditorContainer::clearParticipants()
{
    editors.clear();
    resized();
}

void ParticipantEditorContainer::reloadProfiles()
{
    for (auto* editor : editors)
        editor->loadProfileNames();
}

void ParticipantEditorContainer::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < editors.size(); ++i)
    {
        if (&editors[i]->getRemoveParticipantButton() == button)
        {
            // Deleting the form whose button is reporting is safe here: JUCE
            // checks that the button still exists after each listener.
            removeParticipant (i);
            return;
        }
    }
}

void ParticipantEditorContainer::renumberAndLayOut()
{
    for (int i = 0; i < editors.size(); ++i)
        editors[i]->setIndex (i + 1);

    resized();

    if (auto* viewport = findEnclosingViewport (*this))
        viewport->resized();
}

int ParticipantEditorContainer::getNeededHeight() const
{
    auto height = 150;

    for (auto* editor : editors)
        height += 39 * editor->getNumExtraRoleRows() + 20 + 508;

    return height;
}

void ParticipantEditorContainer::parentHierarchyChanged()
{
    resized();
}

void ParticipantEditorContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void ParticipantEditorContainer::resized()
{
    auto w = getWidth();
    auto bottom = getHeight() - 100;
    auto y = 50;

    // On a narrow page the forms' side margins give way (down to 20) before
    // the forms narrow below 729.
    const auto margin = juce::jlimit (20, 50, (w - 729) / 2);

    for (auto* editor : editors)
    {
        auto height = juce::jmax (0, juce::jmin (editor->getPreferredHeight(), bottom - y));
        editor->setBounds (margin, y, juce::jmax (0, w - 2 * margin), height);
        y += editor->getPreferredHeight() + 20;
    }

    auto needed = getNeededHeight();

    if (getHeight() < needed)
        setSize (getWidth(), needed);
}
