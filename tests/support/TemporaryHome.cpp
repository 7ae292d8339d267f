#include "support/TemporaryHome.h"

#include <cstdlib>

TemporaryHome::TemporaryHome()
{
    home = juce::File::createTempFile ("vellum-home");
    home.createDirectory();

    if (const auto* existing = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = existing;
    }

    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    if (hadHome)
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");

    home.deleteRecursively();
}
