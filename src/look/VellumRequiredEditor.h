#pragma once

#include "look/BrdlRequiredTextEditor.h"

/** A mandatory single-line form field in Montserrat 16 that outlines itself
    in red while it is empty. It never refuses input; a freshly built editor
    shows the normal outline until its text first changes. */
class VellumRequiredEditor : public BrdlRequiredTextEditor
{
public:
    VellumRequiredEditor();

    /** The outline that a filled editor shows: the outline colour of the first
        editor built in the process, taken before it had a parent. */
    static juce::Colour getSavedOutlineColour();

private:
    void updateOutline();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellumRequiredEditor)
};
