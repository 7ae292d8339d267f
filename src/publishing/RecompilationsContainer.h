#pragma once

#include "look/BrdlViewportChild.h"
#include "publishing/HelpOverlay.h"
#include "publishing/RecompilationsContent.h"

/** The "Recompilations" page: the release form on a grey page that grows with
    its track rows, and the help overlay that its "?" button shows. */
class RecompilationsContainer : public BrdlViewportChild
{
public:
    RecompilationsContainer();
    ~RecompilationsContainer() override;

    RecompilationsContent& getContent() noexcept { return content; }
    HelpOverlay& getHelpOverlay() noexcept       { return helpOverlay; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    RecompilationsContent content;
    HelpOverlay helpOverlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecompilationsContainer)
};
