#pragma once

#include "look/BrdlTextEditor.h"

/** The editor of the forms: Montserrat Regular at height 16. */
class VellumTextEditor : public BrdlTextEditor
{
public:
    explicit VellumTextEditor (bool multiLine = false);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellumTextEditor)
};
