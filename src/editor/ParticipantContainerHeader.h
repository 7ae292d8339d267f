#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip above the participants with "Add Participant" and
    "Import Participants"; the editor page connects their clicks. */
class ParticipantContainerHeader : public juce::Component
{
public:
    ParticipantContainerHeader();
    ~ParticipantContainerHeader() override;

    juce::Button& getAddParticipantControl() noexcept { return addParticipantControl; }
    juce::Button& getImportParticipantsControl() noexcept { return importParticipantsControl; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::TextButton addParticipantControl { "Add Participant" };
    juce::TextButton importParticipantsControl { "Import Participants" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParticipantContainerHeader)
};
