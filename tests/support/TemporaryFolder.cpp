/*
 * Makes a uniquely named folder under the system's temporary folder with mkdtemp, deletes it
 * recursively on destruction, and lists a folder's direct children by name.
 */
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>

TemporaryFolder::TemporaryFolder()
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("vellum-test-XXXXXX").getFullPathName().toStdString();

    // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so pattern then holds the
    // real path.
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("Could not create a temporary folder");

    folder = juce::File (pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}

juce::StringArray childFileNames (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    names.sort (false);
    return names;
}
