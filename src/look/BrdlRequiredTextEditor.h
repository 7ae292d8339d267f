#pragma once

#include "look/BrdlTextEditor.h"

/** The base of the single-line editors of mandatory fields. */
class BrdlRequiredTextEditor : public BrdlTextEditor
{
public:
    BrdlRequiredTextEditor() : BrdlTextEditor (false) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlRequiredTextEditor)
};
