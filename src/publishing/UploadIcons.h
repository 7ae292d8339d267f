#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The SVG texts of the upload page's icons, compiled into the program. */
namespace UploadIcons
{
    juce::String album();
    juce::String attachImage();
    juce::String attachImages();
    juce::String removeImage();
    juce::String removeRin();
    juce::String pencil();
}
