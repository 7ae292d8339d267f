#pragma once

#include "look/SvgWithLabel.h"

/** The strip above the participants with "Add Participant" and
    "Import Participants"; the editor page connects their clicks. */
class ParticipantContainerHeader : public juce::Component
{
public:
    ParticipantContainerHeader();
    ~ParticipantContainerHeader() override;

    SvgWithLabel& getAddParticipantControl() noexcept { return addParticipantControl; }
    SvgWithLabel& getImportParticipantsControl() noexcept { return importParticipantsControl; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    SvgWithLabel addParticipantControl, importParticipantsControl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParticipantContainerHeader)
};
