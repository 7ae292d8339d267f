#pragma once

#include "look/LightTheme.h"

/** The look of the upload page's file and release rows: labels without an
    outline, in the standard text colour. */
class UploadTheme : public LightTheme
{
public:
    UploadTheme();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadTheme)
};
