#pragma once

#include "look/BrdlViewportChild.h"

/** The "Upload Credits" page. A plain page until its content is built. */
class UploadContainer : public BrdlViewportChild
{
public:
    UploadContainer();
    ~UploadContainer() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadContainer)
};
