#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>

TemporaryFolder::TemporaryFolder()
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("vellum-test-XXXXXX").getFullPathName().toStdString();

    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("Could not create a temporary folder");

    folder = juce::File (pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}
