#include "look/EmbeddedFonts.h"

#include "VellumFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace
{
    /*  A typeface that FreeType reads straight from the bytes compiled into the
        program. JUCE's own typeface from memory first builds its list of the
        system's fonts, opening every font file in every font folder, which held
        back the first window by tens of milliseconds with a handful of fonts
        installed and by far more with many. These faces never need that list.
        Glyph outlines are made on first use, at the same scale and in the same
        order of points as JUCE's FreeType typefaces make them, so text draws
        exactly as it did. */
    class EmbeddedTypeface final : public juce::CustomTypeface
    {
    public:
        EmbeddedTypeface (const char* data, int size)
        {
            if (FT_Init_FreeType (&library) != 0)
            {
                library = nullptr;
                return;
            }

            if (FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) != 0)
            {
                face = nullptr;
                return;
            }

            if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
                FT_Set_Charmap (face, face->charmaps[0]);

            // Glyphs are stored in units of the font's whole height, ascent plus descent.
            unitsPerHeight = (float) (face->ascender - face->descender);
            unitScale = 1.0f / unitsPerHeight;
            setCharacteristics (juce::String (face->family_name), juce::String (face->style_name),
                                (float) face->ascender / unitsPerHeight, L' ');
        }

        ~EmbeddedTypeface() override
        {
            if (face != nullptr)
                FT_Done_Face (face);

            if (library != nullptr)
                FT_Done_FreeType (library);
        }

        bool isValid() const noexcept { return face != nullptr; }

        bool loadGlyphIfPossible (juce::juce_wchar character) override
        {
            if (face == nullptr)
                return false;

            // A FreeType face serves one thread at a time.
            const std::lock_guard<std::mutex> lock (faceLock);

            // A character the face lacks takes its "missing" glyph, index 0.
            const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);

            if (FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
                || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                return false;

            juce::Path shape;

            if (! appendOutline (shape, face->glyph->outline))
                return false;

            addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance * unitScale);

            if (FT_HAS_KERNING (face))
                addKerningAfter (character, glyphIndex);

            return true;
        }

    private:
        juce::Point<float> pointAt (const FT_Outline& outline, int index) const
        {
            // Font units grow upwards, the path's y downwards.
            return { unitScale * (float) outline.points[index].x, -unitScale * (float) outline.points[index].y };
        }

        static juce::Point<float> midpoint (juce::Point<float> a, juce::Point<float> b)
        {
            return { (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f };
        }

        /** Adds the outline's contours to the path: straight segments between
            points on the curve, quadratic segments through a conic control point
            (two conic points in a row imply an on-curve point halfway between),
            cubic segments through two cubic control points. */
        bool appendOutline (juce::Path& path, const FT_Outline& outline) const
        {
            int first = 0;

            for (int contour = 0; contour < outline.n_contours; ++contour)
            {
                const int last = outline.contours[contour];
                const auto tagOf = [&outline] (int index) { return FT_CURVE_TAG (outline.tags[index]); };

                // A contour that opens on a control point starts at its last
                // point, or halfway to it when that is a control point too.
                if (tagOf (first) == FT_CURVE_TAG_CONIC)
                    path.startNewSubPath (tagOf (last) == FT_CURVE_TAG_ON ? pointAt (outline, last)
                                                                           : midpoint (pointAt (outline, first), pointAt (outline, last)));
                else
                    path.startNewSubPath (pointAt (outline, first));

                for (int p = first; p <= last; ++p)
                {
                    const auto here = pointAt (outline, p);
                    const auto tag = tagOf (p);

                    if (tag == FT_CURVE_TAG_ON)
                    {
                        if (p != first)
                            path.lineTo (here);
                    }
                    else if (tag == FT_CURVE_TAG_CONIC)
                    {
                        const int next = p == last ? first : p + 1;
                        auto end = pointAt (outline, next);

                        if (tagOf (next) == FT_CURVE_TAG_CONIC)
                            end = midpoint (here, end);
                        else
                            ++p;

                        path.quadraticTo (here, end);
                    }
                    else
                    {
                        const int second = p + 1;
                        const int end = p == last - 1 ? first : p + 2;

                        if (p >= last || tagOf (second) != FT_CURVE_TAG_CUBIC || tagOf (end) != FT_CURVE_TAG_ON)
                            return false;

                        path.cubicTo (here, pointAt (outline, second), pointAt (outline, end));
                        p += 2;
                    }
                }

                path.closeSubPath();
                first = last + 1;
            }

            return true;
        }

        /** Records how much closer each character of the face sits after this one. */
        void addKerningAfter (juce::juce_wchar character, FT_UInt glyphIndex)
        {
            FT_UInt rightIndex = 0;

            for (auto rightCode = FT_Get_First_Char (face, &rightIndex); rightIndex != 0;
                 rightCode = FT_Get_Next_Char (face, rightCode, &rightIndex))
            {
                FT_Vector kerning {};

                if (FT_Get_Kerning (face, glyphIndex, rightIndex, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                    addKerningPair (character, (juce::juce_wchar) rightCode, (float) kerning.x / unitsPerHeight);
            }
        }

        FT_Library library = nullptr;
        FT_Face face = nullptr;
        float unitsPerHeight = 1.0f, unitScale = 1.0f;
        std::mutex faceLock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedTypeface)
    };

    juce::Typeface::Ptr createEmbeddedTypeface (const char* data, int size)
    {
        auto* typeface = new EmbeddedTypeface (data, size);
        juce::Typeface::Ptr owner (typeface);
        jassert (typeface->isValid() && typeface->getName().isNotEmpty());
        return owner;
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
