#include "look/EmbeddedFonts.h"

#include "VellumFonts.h"

#include <mutex>

namespace
{
    juce::Typeface::Ptr createEmbeddedTypeface (const char* data, int size)
    {
        // JUCE's FreeType font list and the FreeType library object behind it
        // are not safe for two threads creating faces at once.
        static std::mutex creationLock;
        const std::lock_guard<std::mutex> lock (creationLock);

        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        jassert (typeface != nullptr && typeface->getName().isNotEmpty());
        return typeface;
    }

    const juce::Typeface::Ptr& montserratRegular()
    {
        static const juce::Typeface::Ptr typeface = createEmbeddedTypeface (VellumFonts::MontserratRegular_ttf,
                                                                            VellumFonts::MontserratRegular_ttfSize);
        return typeface;
    }

    const juce::Typeface::Ptr& montserratSemiBold()
    {
        static const juce::Typeface::Ptr typeface = createEmbeddedTypeface (VellumFonts::MontserratSemiBold_ttf,
                                                                            VellumFonts::MontserratSemiBold_ttfSize);
        return typeface;
    }

    const juce::Typeface::Ptr& montserratBold()
    {
        static const juce::Typeface::Ptr typeface = createEmbeddedTypeface (VellumFonts::MontserratBold_ttf,
                                                                            VellumFonts::MontserratBold_ttfSize);
        return typeface;
    }

    const juce::Typeface::Ptr& din()
    {
        static const juce::Typeface::Ptr typeface = createEmbeddedTypeface (VellumFonts::OSPDIN_ttf,
                                                                            VellumFonts::OSPDIN_ttfSize);
        return typeface;
    }

    bool styleContains (const juce::String& style, const char* word)
    {
        return style.removeCharacters (" -").containsIgnoreCase (word);
    }
}

//==============================================================================
juce::Font getMontserratRegularFont()
{
    static const juce::Font font (montserratRegular());
    return font;
}

juce::Font getMontserratSemiBoldFont()
{
    static const juce::Font font (montserratSemiBold());
    return font;
}

juce::Font getMontserratBoldFont()
{
    static const juce::Font font (montserratBold());
    return font;
}

juce::Font getAlteDinFont()
{
    static const juce::Font font (din());
    return font;
}

//==============================================================================
juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font, const juce::String& defaultSansSerifName)
{
    auto family = font.getTypefaceName().trim();

    if (family == juce::Font::getDefaultSansSerifFontName())
        family = defaultSansSerifName;

    const auto style = font.getTypefaceStyle();

    if (family.equalsIgnoreCase ("Montserrat"))
    {
        if (styleContains (style, "SemiBold"))
            return montserratSemiBold();

        if (styleContains (style, "Bold"))
            return montserratBold();

        return montserratRegular();
    }

    if (family.equalsIgnoreCase ("Montserrat SemiBold"))
        return montserratSemiBold();

    if (family.equalsIgnoreCase (din()->getName())
        || family.equalsIgnoreCase ("Alte DIN 1451 Mittelschrift gepraegt"))
        return din();

    return nullptr;
}
