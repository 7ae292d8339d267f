/*
 * Sets each form editor, single- or multi-line, in Montserrat Regular 16.
 */
#include "look/VellumTextEditor.h"

#include "look/EmbeddedFonts.h"

VellumTextEditor::VellumTextEditor (bool multiLine)
    : BrdlTextEditor (multiLine)
{
    setFont (getMontserratRegularFont().withHeight (16.0f));
}
