/*
 * Points HOME at a temporary folder on construction, and on destruction restores the previous
 * value or unsets HOME when there was none.
 */
#include "support/TemporaryHome.h"

#include <cstdlib>

TemporaryHome::TemporaryHome()
{
    if (const auto* existing = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = existing;
    }

    ::setenv ("HOME", home.getFolder().getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    if (hadHome)
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");
}
