#pragma once

#include "model/Participant.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The "Participants" tab of the editor page: the participants of the open
    recording in display order, numbered from 1.

    Each row shows the participant's name (editable) and main role; every
    other field of a participant is kept as it came, so that a loaded file is
    saved again without losing anything. */
class ParticipantEditorContainer : public juce::Component,
                                   public juce::Button::Listener
{
public:
    ParticipantEditorContainer();
    ~ParticipantEditorContainer() override;

    /** Shows the participants after the present ones, or instead of them when
        clearFirst is true; they are numbered on from the present count. */
    void setParticipants (const juce::Array<Participant>& participants, bool clearFirst);

    /** Every participant in display order, incomplete ones included, with
        index set to its 1-based position. */
    juce::Array<Participant> getParticipants() const;

    /** Appends an empty participant. */
    void addParticipant();

    /** Removes the participant at a 0-based position, when there is one. */
    void removeParticipant (int position);

    void clearParticipants();

    int getNumParticipants() const noexcept { return rows.size(); }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    class Row;
    void addRow (const Participant& participant);

    juce::OwnedArray<Row> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParticipantEditorContainer)
};
