#include "look/EmbeddedFonts.h"

#include "VellumFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <glib.h>

#include <map>
#include <mutex>

#if defined (__SANITIZE_ADDRESS__)
 #define VELLUM_LEAK_CHECKS 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (leak_sanitizer)
  #define VELLUM_LEAK_CHECKS 1
 #endif
#endif

#if VELLUM_LEAK_CHECKS
 #include <sanitizer/lsan_interface.h>
#endif

namespace
{
    juce::Point<float> pointAt (const FT_Outline& outline, int index, float unitScale)
    {
        return { unitScale * (float) outline.points[index].x, -unitScale * (float) outline.points[index].y };
    }

    juce::Point<float> midpoint (juce::Point<float> a, juce::Point<float> b)
    {
        return { (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f };
    }

    /** Adds the outline's contours to the path, scaled by unitScale: straight
        segments between points on the curve, quadratic segments through a conic
        control point (two conic points in a row imply an on-curve point halfway
        between), cubic segments through two cubic control points. */
    bool appendOutline (juce::Path& path, const FT_Outline& outline, float unitScale)
    {
        const auto at = [&outline, unitScale] (int index) { return pointAt (outline, index, unitScale); };
        int first = 0;

        for (int contour = 0; contour < outline.n_contours; ++contour)
        {
            const int last = outline.contours[contour];
            const auto tagOf = [&outline] (int index) { return FT_CURVE_TAG (outline.tags[index]); };

            if (tagOf (first) == FT_CURVE_TAG_CONIC)
                path.startNewSubPath (tagOf (last) == FT_CURVE_TAG_ON ? at (last) : midpoint (at (first), at (last)));
            else
                path.startNewSubPath (at (first));

            for (int p = first; p <= last; ++p)
            {
                const auto here = at (p);
                const auto tag = tagOf (p);

                if (tag == FT_CURVE_TAG_ON)
                {
                    if (p != first)
                        path.lineTo (here);
                }
                else if (tag == FT_CURVE_TAG_CONIC)
                {
                    const int next = p == last ? first : p + 1;
                    auto end = at (next);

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

                    path.cubicTo (here, at (second), at (end));
                    p += 2;
                }
            }

            path.closeSubPath();
            first = last + 1;
        }

        return true;
    }

    /** Loads a glyph's outline, unscaled and unhinted; false for a bitmap glyph. */
    bool loadOutline (FT_Face face, FT_UInt glyphIndex)
    {
        return FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) == 0
               && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    }

    /*  The system's fonts, asked through fontconfig, for characters that the
        embedded faces lack (Japanese, Arabic, symbols and emoji in a message
        or a name): each such character is drawn in the outline face that
        fontconfig prefers for sans-serif text holding it, so text outside the
        embedded faces shows instead of empty boxes. Colour bitmap faces are
        passed over, since text is drawn from outlines. */
    class SystemFallbackFaces
    {
    public:
        static SystemFallbackFaces& get()
        {
            static SystemFallbackFaces faces;
            return faces;
        }

        /** The character's outline, in units of the height of the face it
            was found in, and its advance; false when no installed face has it. */
        bool findGlyph (juce::juce_wchar character, juce::Path& shape, float& advance)
        {
            const std::lock_guard<std::mutex> lock (facesLock);

            if (library == nullptr)
                return false;

            auto* face = faceFor (character);

            if (face == nullptr)
                return false;

            const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);

            if (glyphIndex == 0 || ! loadOutline (face, glyphIndex))
                return false;

            const auto unitScale = 1.0f / (float) juce::jmax (1, face->ascender - face->descender);

            if (! appendOutline (shape, face->glyph->outline, unitScale))
                return false;

            advance = (float) face->glyph->metrics.horiAdvance * unitScale;
            return true;
        }

        /** True when an installed outline face has the character. */
        bool hasGlyph (juce::juce_wchar character)
        {
            const std::lock_guard<std::mutex> lock (facesLock);

            if (const auto known = coverage.find (character); known != coverage.end())
                return known->second;

            auto* face = library != nullptr ? faceFor (character) : nullptr;
            const auto found = face != nullptr && FT_Get_Char_Index (face, (FT_ULong) character) != 0;
            coverage[character] = found;
            return found;
        }

    private:
        SystemFallbackFaces()
        {
            if (! loadFontconfig() || FT_Init_FreeType (&library) != 0)
                library = nullptr;
        }

        ~SystemFallbackFaces()
        {
            for (auto& entry : faces)
                if (entry.second != nullptr)
                    FT_Done_Face (entry.second);

            if (library != nullptr)
                FT_Done_FreeType (library);
        }

        /** The face, opened once, of the file that fontconfig names for the character. */
        FT_Face faceFor (juce::juce_wchar character)
        {
            juce::String file;
            int index = 0;

            if (! matchFile (character, file, index))
                return nullptr;

            const auto key = file + ":" + juce::String (index);
            const auto known = faces.find (key);

            if (known != faces.end())
                return known->second;

            FT_Face face = nullptr;

            if (FT_New_Face (library, file.toRawUTF8(), (FT_Long) index, &face) != 0)
                face = nullptr;
            else if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
                FT_Set_Charmap (face, face->charmaps[0]);

            faces[key] = face;
            return face;
        }

        static bool matchFile (juce::juce_wchar character, juce::String& file, int& index)
        {
            auto* pattern = FcPatternCreate();
            auto* wanted = FcCharSetCreate();
            FcCharSetAddChar (wanted, (FcChar32) character);
            FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> ("sans-serif"));
            FcPatternAddCharSet (pattern, FC_CHARSET, wanted);
            FcPatternAddBool (pattern, FC_OUTLINE, FcTrue);
            FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute (pattern);

            FcResult result = FcResultNoMatch;
            auto* sorted = FcFontSort (nullptr, pattern, FcFalse, nullptr, &result);
            auto found = false;

            for (int i = 0; sorted != nullptr && i < sorted->nfont && ! found; ++i)
            {
                auto* candidate = sorted->fonts[i];
                FcCharSet* coverage = nullptr;
                FcBool outline = FcFalse;
                FcChar8* path = nullptr;

                if (FcPatternGetCharSet (candidate, FC_CHARSET, 0, &coverage) != FcResultMatch
                    || FcCharSetHasChar (coverage, (FcChar32) character) == FcFalse
                    || FcPatternGetBool (candidate, FC_OUTLINE, 0, &outline) != FcResultMatch || outline == FcFalse
                    || FcPatternGetString (candidate, FC_FILE, 0, &path) != FcResultMatch)
                    continue;

                if (FcPatternGetInteger (candidate, FC_INDEX, 0, &index) != FcResultMatch)
                    index = 0;

                file = juce::String::fromUTF8 (reinterpret_cast<const char*> (path));
                found = true;
            }

            if (sorted != nullptr)
                FcFontSetDestroy (sorted);

            FcCharSetDestroy (wanted);
            FcPatternDestroy (pattern);
            return found;
        }

        FT_Library library = nullptr;
        std::map<juce::String, FT_Face> faces;
        std::map<juce::juce_wchar, bool> coverage;
        std::mutex facesLock;
    };
}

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

            addGlyph (absorbedMark, {}, 0.0f);
        }

        ~EmbeddedTypeface() override
        {
            if (face != nullptr)
                FT_Done_Face (face);

            if (library != nullptr)
                FT_Done_FreeType (library);
        }

        bool isValid() const noexcept { return face != nullptr; }

        float getStringWidth (const juce::String& text) override
        {
            return juce::CustomTypeface::getStringWidth (composedForDrawing (text));
        }

        void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
        {
            juce::CustomTypeface::getGlyphPositions (composedForDrawing (text), glyphs, xOffsets);
        }

        bool loadGlyphIfPossible (juce::juce_wchar character) override
        {
            if (face == nullptr)
                return false;

            // A FreeType face serves one thread at a time.
            const std::lock_guard<std::mutex> lock (faceLock);

            // A character the face lacks takes its "missing" glyph, index 0.
            const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);
            juce::Path shape;

            // A character the face lacks comes from a system face that has it
            // (else the face's own "missing" box is drawn).
            if (auto advance = 0.0f; glyphIndex == 0 && character > 0x20
                                     && SystemFallbackFaces::get().findGlyph (character, shape, advance))
            {
                addGlyph (character, shape, advance);
                return true;
            }

            if (! loadOutline (face, glyphIndex) || ! appendOutline (shape, face->glyph->outline, unitScale))
                return false;

            addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance * unitScale);

            if (FT_HAS_KERNING (face))
                addKerningAfter (character, glyphIndex);

            return true;
        }

    private:
        /** Stands for a combining mark drawn as part of the letter before it:
            no outline and no width. U+FFFF is no character, so no text holds it. */
        static constexpr juce::juce_wchar absorbedMark = 0xffff;

        /** The text as it is drawn. The framework draws a combining mark on its
            own, beside the letter before it instead of over it, so a letter
            and the marks that compose with it into one character (an "e" and
            U+0301 into U+00E9) are drawn as that character, as the composed
            form (NFC) of the text would be; each mark taken in becomes an
            absorbedMark. Every character keeps a glyph of its own, because the
            editors place their caret by them; the text itself is unchanged. */
        juce::String composedForDrawing (const juce::String& text)
        {
            // Nothing below the first block of combining marks composes.
            auto t = text.getCharPointer();

            while (! t.isEmpty() && *t < 0x300)
                ++t;

            if (t.isEmpty())
                return text;

            juce::Array<juce::juce_wchar> characters;

            for (auto c = text.getCharPointer(); ! c.isEmpty();)
                characters.add (c.getAndAdvance());

            auto isMark = [] (juce::juce_wchar c) { return g_unichar_combining_class ((gunichar) c) != 0; };

            for (int i = 0; i < characters.size(); ++i)
            {
                auto composed = (gunichar) characters[i];
                auto end = i + 1;

                for (gunichar next = 0; end < characters.size() && isMark (characters[end])
                                          && g_unichar_compose (composed, (gunichar) characters[end], &next); ++end)
                    composed = next;

                if (end > i + 1 && canDraw ((juce::juce_wchar) composed))
                {
                    characters.set (i, (juce::juce_wchar) composed);

                    for (int mark = i + 1; mark < end; ++mark)
                        characters.set (mark, absorbedMark);

                    i = end - 1;
                }
            }

            characters.add (0);
            return juce::String (juce::CharPointer_UTF32 (characters.getRawDataPointer()));
        }

        /** True when this face or an installed one has the character. */
        bool canDraw (juce::juce_wchar character)
        {
            {
                const std::lock_guard<std::mutex> lock (faceLock);

                if (face != nullptr && FT_Get_Char_Index (face, (FT_ULong) character) != 0)
                    return true;
            }

            return SystemFallbackFaces::get().hasGlyph (character);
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

bool loadFontconfig()
{
   #if VELLUM_LEAK_CHECKS
    // fontconfig 2.14 keeps a block of 256 bytes (and one of 32 that only it
    // points to) unreachable while it parses its configuration files, once
    // per process, in FcInitLoadConfigAndFonts. Only what this one call
    // allocates is left out of the leak report; later calls find the
    // configuration loaded and allocate nothing.
    const __lsan::ScopedDisabler fontconfigsOwnLoss;
   #endif

    return FcInit() == FcTrue;
}
