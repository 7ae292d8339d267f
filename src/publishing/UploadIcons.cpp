/*
 * Returns the upload page's SVG icons as text decoded from bytes compiled into the program; each
 * call builds a new String from the same embedded data.
 */
#include "publishing/UploadIcons.h"

#include "VellumBinaryData.h"

namespace
{
    // Decodes exactly size bytes as UTF-8, so the embedded data needs no terminating zero.
    juce::String textOf (const char* data, int size)
    {
        return juce::String::fromUTF8 (data, size);
    }
}

namespace UploadIcons
{
    juce::String album()        { return textOf (VellumBinaryData::UploadAlbum_svg, VellumBinaryData::UploadAlbum_svgSize); }
    juce::String attachImage()  { return textOf (VellumBinaryData::UploadAttachImage_svg, VellumBinaryData::UploadAttachImage_svgSize); }
    juce::String attachImages() { return textOf (VellumBinaryData::UploadAttachImages_svg, VellumBinaryData::UploadAttachImages_svgSize); }
    juce::String removeImage()  { return textOf (VellumBinaryData::UploadRemoveImage_svg, VellumBinaryData::UploadRemoveImage_svgSize); }
    juce::String removeRin()    { return textOf (VellumBinaryData::UploadRemoveRin_svg, VellumBinaryData::UploadRemoveRin_svgSize); }
    juce::String pencil()       { return textOf (VellumBinaryData::UploadPencil_svg, VellumBinaryData::UploadPencil_svgSize); }
}
