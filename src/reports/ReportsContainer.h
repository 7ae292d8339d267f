#pragma once

#include "look/BrdlViewportChild.h"
#include "look/LightTheme.h"
#include "reports/ReportsContent.h"

/** The "Export PDF" page: the list of chosen RIN files on a grey page that
    grows with the list. */
class ReportsContainer : public BrdlViewportChild
{
public:
    ReportsContainer();
    ~ReportsContainer() override;

    ReportsContent& getContent() noexcept { return content; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    class ReportsTheme : public LightTheme
    {
    public:
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        juce::Font getLabelFont (juce::Label&) override;
    };

    ReportsContent content;
    ReportsTheme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReportsContainer)
};
