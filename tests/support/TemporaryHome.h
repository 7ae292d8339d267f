#pragma once

#include "support/TemporaryFolder.h"

/** Points HOME at a fresh temporary folder for its lifetime, so tests that
    touch per-user files never see the real ones, and removes it afterwards. */
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    const juce::File& folder() const noexcept { return home.getFolder(); }

private:
    TemporaryFolder home;
    juce::String previousHome;
    bool hadHome = false;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
