#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

/** One place of a snapshot and the colour it must have. */
struct PixelSample
{
    const char* what;
    juce::Point<int> point;
    juce::Colour colour;
};

/** Checks every sample against a snapshot of the whole component. */
inline void expectPixels (juce::Component& component, const std::vector<PixelSample>& samples)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds());

    for (const auto& sample : samples)
    {
        SCOPED_TRACE (sample.what);
        EXPECT_EQ (image.getPixelAt (sample.point.x, sample.point.y).toString(), sample.colour.toString());
    }
}

/** Installs a look and feel as the default for its lifetime, as the program
    does with its light theme. */
template <typename Theme>
struct ScopedDefaultTheme
{
    ScopedDefaultTheme()  { juce::LookAndFeel::setDefaultLookAndFeel (&theme); }
    ~ScopedDefaultTheme() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    Theme theme;
};
