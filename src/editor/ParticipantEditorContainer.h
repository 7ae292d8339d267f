#pragma once

#include "editor/ParticipantEditor.h"
#include "look/BrdlViewportChild.h"

#include <vector>

/** The "Participants" tab: one participant form per participant of the open
    recording, stacked and numbered from 1. The list grows as forms gain role
    rows and never shrinks itself, so the page does not jump while editing.

    A form is made when it first comes into view (or is asked for), and kept:
    a file of a thousand participants shows at once, and its records are
    given back as the forms would give them. Each form writes its edits into
    the document; the list writes the participants as a whole when one is
    added, removed or imported. */
class ParticipantEditorContainer : public BrdlViewportChild,
                                   public juce::Button::Listener
{
public:
    ParticipantEditorContainer();
    ~ParticipantEditorContainer() override;

    /** The document whose record the list shows, handed to every form. */
    void setDocument (RinDocument* documentToUse);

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

    int getNumParticipants() const noexcept { return (int) slots.size(); }

    /** The form at a 0-based position, made now if it was not yet; null when
        there is no such position. */
    ParticipantEditor* getEditor (int position);

    /** True while a form's look-up of a published participant runs or its
        result has not been read yet. */
    bool isLookingUp() const;

    /** Refills the profile box of every form from the profiles file. */
    void reloadProfiles();

    /** The height the list needs for its forms. */
    int getNeededHeight() const;

    void buttonClicked (juce::Button* button) override;
    void parentHierarchyChanged() override;
    void moved() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** A participant's place in the list: its record until its form is made. */
    struct Slot
    {
        Participant record;
        std::unique_ptr<ParticipantEditor> editor;
    };

    int heightOf (const Slot& slot) const;
    int topOf (int position) const;
    int sideMargin() const;
    ParticipantEditor& makeEditor (int position, int top);
    void makeEditorsInView();
    void renumberAndLayOut();
    void edited();

    std::vector<Slot> slots;
    RinDocument* document = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParticipantEditorContainer)
};
