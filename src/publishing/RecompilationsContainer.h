#pragma once

#include "look/BrdlViewportChild.h"
#include "look/LightTheme.h"
#include "publishing/HelpOverlay.h"
#include "publishing/RecompilationsContent.h"

/** The "Recompilations" page: the release form on a grey page that grows with
    its track rows, and the help overlay that its "?" button shows. */
class RecompilationsContainer : public BrdlViewportChild
{
public:
    RecompilationsContainer();
    ~RecompilationsContainer() override;

    RecompilationsContent& getContent() noexcept             { return content; }
    const RecompilationsContent& getContent() const noexcept { return content; }
    HelpOverlay& getHelpOverlay() noexcept       { return helpOverlay; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // The page draws in the light look whatever its parent uses.
    LightTheme theme;
    RecompilationsContent content;
    HelpOverlay helpOverlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecompilationsContainer)
};
