#pragma once

#include "editor/ParticipantEditor.h"
#include "look/BrdlViewportChild.h"

/** The "Participants" tab: one participant form per participant of the open
    recording, stacked and numbered from 1. The list grows as forms gain role
    rows and never shrinks itself, so the page does not jump while editing. */
class ParticipantEditorContainer : public BrdlViewportChild,
                                   public juce::Button::Listener
{
public:
    ParticipantEditorContainer();
    ~ParticipantEditorContainer() override;

    /** Shows the participants after the present ones, or instead of them when
        clearFirst is true; they are numbered on from the present count. */
    void setParticipants (const juce::Array<Participant>& participants, bool clearFirst);

    /** Every participant in display order, incomplete ones included. */
    juce::Array<Participant> getParticipants() const;

    /** Appends an empty form. */
    void addParticipant();

    /** Removes the form at a 0-based position when there is one, then renumbers. */
    void removeParticipant (int position);

    void clearParticipants();

    int getNumParticipants() const noexcept { return editors.size(); }
    ParticipantEditor* getEditor (int position) const noexcept { return editors[position]; }

    /** Refills the profile box of every form from the profiles file. */
    void reloadProfiles();

    /** The height the list needs for its forms. */
    int getNeededHeight() const;

    void buttonClicked (juce::Button* button) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void renumberAndLayOut();

    juce::OwnedArray<ParticipantEditor> editors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParticipantEditorContainer)
};
