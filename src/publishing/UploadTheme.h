#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the upload page's file and release rows: labels without an
    outline, in the standard text colour. */
class UploadTheme : public juce::LookAndFeel_V4
{
public:
    UploadTheme();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadTheme)
};
