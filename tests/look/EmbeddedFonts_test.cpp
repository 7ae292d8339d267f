/*
 * Tests the four embedded typefaces returned by the getters, and findEmbeddedTypeface, which maps
 * a requested font to one of them. The helpers draw a string in black on a white 480x80 RGB image,
 * compare two images pixel by pixel, and find the rows that hold dark pixels. The tests compare
 * each face against the default font, against the other faces, and against JUCE's own typeface
 * built from the same font bytes. MappingLookAndFeel sends getTypefaceForFont through
 * findEmbeddedTypeface first, so that drawing and a TextEditor can be checked through a look and
 * feel. Tests that install a default look and feel put it back and clear the typeface cache before
 * comparing images.
 */
#include "look/EmbeddedFonts.h"

#include "VellumFonts.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    using Getter = juce::Font (*)();

    // Pairs the name shown by SCOPED_TRACE with the getter, so every test walks the same four
    // faces in the same order; the thread test also relies on this order for its indices.
    struct Face
    {
        const char* name;
        Getter getter;
    };

    // A function-local static is built once, on the first call, and C++11 makes that
    // initialisation thread-safe, which matters when the thread test's threads reach it first.
    const std::array<Face, 4>& allFaces()
    {
        static const std::array<Face, 4> faces { { { "Montserrat Regular", getMontserratRegularFont },
                                                   { "Montserrat SemiBold", getMontserratSemiBoldFont },
                                                   { "Montserrat Bold", getMontserratBoldFont },
                                                   { "DIN", getAlteDinFont } } };
        return faces;
    }

    // Shared by the first two tests, so their images differ only by font; it mixes capitals, lower
    // case and digits.
    const juce::String sample = "Vellum Credits 0123";

    juce::Image renderText (const juce::Font& font, const juce::String& text)
    {
        // Passing true clears the pixels, and the white fill makes a dark pixel mean ink for
        // inkedRows and the ink counts.
        juce::Image image (juce::Image::RGB, 480, 80, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        // The 4-pixel inset keeps glyphs off the image edge; centredLeft puts the text in the same
        // place at every font size.
        g.drawText (text, image.getBounds().reduced (4), juce::Justification::centredLeft, false);
        return image;
    }

    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        // Images of different sizes never match, which also keeps getPixelAt inside b below.
        if (a.getBounds() != b.getBounds())
            return false;

        // Stops at the first pixel that differs.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** The rows holding ink, or an empty range for a blank image. */
    juce::Range<int> inkedRows (const juce::Image& image)
    {
        // -1 means no inked row has been seen yet.
        int first = -1, last = -1;

        // A row counts as inked once any pixel is darker than half brightness; the break moves on
        // to the next row. For ink in rows 20 to 41 the result is Range (20, 42), of length 22.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                {
                    if (first < 0)
                        first = y;

                    last = y;
                    break;
                }

        // Range ends are exclusive, hence last + 1; a blank image gives an empty range.
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    /** A look and feel that resolves font names as the themes do. */
    struct MappingLookAndFeel : public juce::LookAndFeel_V4
    {
        // Sets the sans-serif name this look and feel reports; one test below expects a
        // height-only font drawn through this class to match Montserrat Regular.
        MappingLookAndFeel() { setDefaultSansSerifTypefaceName ("Montserrat"); }

        // A non-null embedded typeface wins; otherwise LookAndFeel_V4 resolves the font as usual.
        juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
        {
            if (auto embedded = findEmbeddedTypeface (font))
                return embedded;

            return juce::LookAndFeel_V4::getTypefaceForFont (font);
        }
    };
}

//==============================================================================
TEST (EmbeddedFonts, EveryFaceDrawsDifferentlyFromTheSystemFallback)
{
    // Baseline: the default font at the same 30-pixel height as each face below.
    const auto fallback = renderText (juce::Font (30.0f), sample);

    for (const auto& face : allFaces())
    {
        SCOPED_TRACE (face.name);
        const auto embedded = renderText (face.getter().withHeight (30.0f), sample);

        // A blank image would also differ from the fallback, so ink is checked first.
        EXPECT_FALSE (inkedRows (embedded).isEmpty()) << "nothing was drawn";
        EXPECT_FALSE (sameImages (embedded, fallback));
    }
}

// Checks the six pairs i < j once each, so no two getters return look-alike faces.
TEST (EmbeddedFonts, TheFourFacesDrawDifferently)
{
    const auto& faces = allFaces();

    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
        {
            SCOPED_TRACE (juce::String (faces[i].name) + " against " + faces[j].name);
            EXPECT_FALSE (sameImages (renderText (faces[i].getter().withHeight (30.0f), sample),
                                      renderText (faces[j].getter().withHeight (30.0f), sample)));
        }
}

// DIN's family and style in its data differ from its getter's name; Montserrat's style names its
// weight.
TEST (EmbeddedFonts, GettersNameTheFacesInTheirData)
{
    struct Case { const char* name; Getter getter; const char* family; const char* style; };

    const Case cases[] = {
        { "Regular",  getMontserratRegularFont,  "Montserrat", "Regular"  },
        { "SemiBold", getMontserratSemiBoldFont, "Montserrat", "SemiBold" },
        { "Bold",     getMontserratBoldFont,     "Montserrat", "Bold"     },
        { "DIN",      getAlteDinFont,            "OSP-DIN",    "DIN"      },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto font = c.getter();
        EXPECT_EQ (font.getTypefaceName(), juce::String (c.family));
        EXPECT_EQ (font.getTypefaceStyle(), juce::String (c.style));
        EXPECT_EQ (font.getTypefacePtr()->getName(), juce::String (c.family));
        // Every getter returns a 14-pixel font, which is why the other tests call withHeight.
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
    }
}

// Two calls give equal fonts that share one typeface object, so the typeface is created once and
// kept.
TEST (EmbeddedFonts, EachGetterMakesItsTypefaceOnceAndReturnsEqualFonts)
{
    for (const auto& face : allFaces())
    {
        SCOPED_TRACE (face.name);
        const auto first = face.getter();
        const auto second = face.getter();

        EXPECT_EQ (first, second);
        EXPECT_EQ (first.getTypefacePtr().get(), second.getTypefacePtr().get());
    }
}

// Bold is asked for before Regular, so a getter that handed out whichever typeface came first
// would fail here.
TEST (EmbeddedFonts, GettersCalledInEitherOrderGiveDifferentFaces)
{
    const auto boldFirst = getMontserratBoldFont();
    const auto regularAfter = getMontserratRegularFont();
    const auto regularAgain = getMontserratRegularFont();
    const auto boldAfter = getMontserratBoldFont();

    EXPECT_NE (boldFirst.getTypefacePtr().get(), regularAfter.getTypefacePtr().get());
    EXPECT_NE (regularAgain, boldAfter);
    EXPECT_EQ (boldFirst.getTypefacePtr().get(), boldAfter.getTypefacePtr().get());
}

// withHeight returns a changed copy: the getter's font stays at 14 and the copy keeps the same
// typeface.
TEST (EmbeddedFonts, ChangingTheCopysHeightLeavesTheSharedFontAlone)
{
    const auto tall = getMontserratBoldFont().withHeight (28.0f);

    EXPECT_FLOAT_EQ (tall.getHeight(), 28.0f);
    EXPECT_FLOAT_EQ (getMontserratBoldFont().getHeight(), 14.0f);
    EXPECT_EQ (tall.getTypefacePtr().get(), getMontserratBoldFont().getTypefacePtr().get());
}

// Draws "H" at the default 14 pixels and at 28; the inked row spans should keep roughly a 2:1
// ratio.
TEST (EmbeddedFonts, AFontGivenAHeightDrawsAtThatHeight)
{
    for (const auto& face : allFaces())
    {
        SCOPED_TRACE (face.name);
        const auto small = inkedRows (renderText (face.getter(), "H"));
        const auto large = inkedRows (renderText (face.getter().withHeight (28.0f), "H"));

        ASSERT_GT (small.getLength(), 0);
        // Cast to double so the ratio is not truncated; for example 10 rows and 20 rows give 2.0,
        // within the 0.25 allowed for rounding to whole pixels.
        const auto ratio = (double) large.getLength() / (double) small.getLength();
        EXPECT_NEAR (ratio, 2.0, 0.25);
    }
}

TEST (EmbeddedFonts, GettersAreSafeFromSeveralThreadsAtOnce)
{
    // Each test runs in a process of its own under ctest, so these are the
    // first calls there and the threads race for the one-time creation.
    constexpr int numThreads = 8;
    // One row of four typeface pointers per thread, filled by face index.
    std::vector<std::array<juce::Typeface*, 4>> seen (numThreads);
    // Holds every thread until all of them exist, so their first getter calls overlap.
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            // Spins with yield until the main thread raises go.
            while (! go.load())
                std::this_thread::yield();

            // Each thread asks in its own order, so every getter is somebody's first.
            for (size_t k = 0; k < 4; ++k)
            {
                // Thread t starts at face t % 4; for example thread 5 asks for faces 1, 2, 3, then
                // 0.
                const auto index = ((size_t) t + k) % 4;
                seen[(size_t) t][index] = allFaces()[index].getter().getTypefacePtr().get();
            }
        });
    }

    // Raised only after all eight threads are created.
    go = true;

    for (auto& thread : threads)
        thread.join();

    for (size_t index = 0; index < 4; ++index)
    {
        SCOPED_TRACE (allFaces()[index].name);
        // ASSERT stops the test, because comparisons against a null pointer would prove nothing.
        ASSERT_NE (seen[0][index], nullptr);

        for (int t = 1; t < numThreads; ++t)
            EXPECT_EQ (seen[(size_t) t][index], seen[0][index]);

        // A later call on the main thread must still return the typeface the threads agreed on.
        EXPECT_EQ (allFaces()[index].getter().getTypefacePtr().get(), seen[0][index]);
    }
}

TEST (EmbeddedFonts, FacesMatchJucesOwnTypefacesOfTheSameBytesGlyphForGlyph)
{
    // The faces are read without JUCE's system font list, yet must draw exactly
    // as JUCE's own typeface from the same bytes: same metrics, same advances,
    // same outlines, for the characters a user types. (A character that no
    // face has is drawn from a system face instead: tested below.)
    struct Case { const char* name; Getter getter; const char* data; int size; };

    // Each getter is paired with the font bytes that JUCE reads itself below.
    const Case cases[] = {
        { "Regular",  getMontserratRegularFont,  VellumFonts::MontserratRegular_ttf,  VellumFonts::MontserratRegular_ttfSize  },
        { "SemiBold", getMontserratSemiBoldFont, VellumFonts::MontserratSemiBold_ttf, VellumFonts::MontserratSemiBold_ttfSize },
        { "Bold",     getMontserratBoldFont,     VellumFonts::MontserratBold_ttf,     VellumFonts::MontserratBold_ttfSize     },
        { "DIN",      getAlteDinFont,            VellumFonts::OSPDIN_ttf,             VellumFonts::OSPDIN_ttfSize             },
    };

    juce::String characters;

    // Code points 32 up to 0x24F, skipping 127 to 159 (DEL and the C1 controls), which are not
    // typed text.
    for (juce::juce_wchar c = 32; c < 0x250; ++c)
        if (c < 127 || c >= 160)
            characters << juce::String::charToString (c);

    // Appends a few characters beyond that range, given as UTF-8 bytes.
    characters += juce::String (juce::CharPointer_UTF8 ("\xd0\x96\xd0\xb8\xd0\xb2\xd0\xbe \xe2\x82\xac \xe2\x80\x9c\xe2\x80\x9d"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto ours = c.getter().getTypefacePtr();
        // JUCE's typeface built from the same bytes, the reference for every comparison below.
        const auto juces = juce::Typeface::createSystemTypefaceFor (c.data, (size_t) c.size);
        ASSERT_NE (juces, nullptr);

        EXPECT_EQ (ours->getName(), juces->getName());
        EXPECT_EQ (ours->getStyle(), juces->getStyle());
        // Exact equality, not nearness: the metrics must come out identically.
        EXPECT_EQ (ours->getAscent(), juces->getAscent());
        EXPECT_EQ (ours->getDescent(), juces->getDescent());
        EXPECT_EQ (ours->getHeightToPointsFactor(), juces->getHeightToPointsFactor());
        // What the face lacks, the framework draws as the face's "missing"
        // box; ours draws it from a system face (tested below).
        const auto shapeOf = [] (juce::Typeface& typeface, juce::juce_wchar character)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
            juce::Path shape;
            if (! glyphs.isEmpty())
                typeface.getOutlineForGlyph (glyphs[0], shape);
            return shape;
        };

        // The shape JUCE draws for this code point is taken as the face's missing box.
        const auto missingBox = shapeOf (*juces, (juce::juce_wchar) 0x10fffd);
        juce::String own;

        // Keeps the characters that JUCE's typeface draws with an outline other than the missing
        // box; space is always kept.
        for (auto character : characters)
            if (character == ' ' || ! (shapeOf (*juces, character) == missingBox))
                own << juce::String::charToString (character);

        // Guards against a filter that throws away nearly every character and so tests almost
        // nothing.
        EXPECT_GT (own.length(), 100);
        // The width of the whole kept string checks advances and spacing together.
        EXPECT_EQ (ours->getStringWidth (own), juces->getStringWidth (own));

        for (auto character : own)
        {
            const auto text = juce::String::charToString (character);
            juce::Array<int> ourGlyphs, juceGlyphs;
            juce::Array<float> ourOffsets, juceOffsets;
            ours->getGlyphPositions (text, ourGlyphs, ourOffsets);
            juces->getGlyphPositions (text, juceGlyphs, juceOffsets);

            // ASSERT because the outline checks below assume both sides give the same glyph
            // numbers.
            ASSERT_EQ (ourGlyphs, juceGlyphs) << "U+" << juce::String::toHexString ((int) character);
            EXPECT_EQ (ourOffsets, juceOffsets) << "U+" << juce::String::toHexString ((int) character);

            for (auto glyph : ourGlyphs)
            {
                juce::Path ourShape, juceShape;
                // Both the return values and the outlines must match.
                EXPECT_EQ (ours->getOutlineForGlyph (glyph, ourShape), juces->getOutlineForGlyph (glyph, juceShape));
                EXPECT_TRUE (ourShape == juceShape) << "U+" << juce::String::toHexString ((int) character);
            }
        }
    }
}

//==============================================================================
TEST (EmbeddedTypefaceMapping, FontNamesFindTheirEmbeddedFace)
{
    // Each case names the getter whose typeface the font should map to.
    struct Case { const char* name; juce::Font font; Getter expected; };

    // Italic falls back to the upright face of the same weight; a SemiBold family name with a
    // Regular style still maps to SemiBold.
    const Case cases[] = {
        { "Montserrat plain",          juce::Font ("Montserrat", 16.0f, juce::Font::plain),  getMontserratRegularFont  },
        { "Montserrat bold flag",      juce::Font ("Montserrat", 16.0f, juce::Font::bold),   getMontserratBoldFont     },
        { "Montserrat bold italic",    juce::Font ("Montserrat", 16.0f, juce::Font::bold | juce::Font::italic), getMontserratBoldFont },
        { "Montserrat italic",         juce::Font ("Montserrat", 16.0f, juce::Font::italic), getMontserratRegularFont  },
        { "Montserrat SemiBold style", juce::Font ("Montserrat", "SemiBold", 16.0f),         getMontserratSemiBoldFont },
        { "Montserrat Semi Bold",      juce::Font ("Montserrat", "Semi Bold", 16.0f),        getMontserratSemiBoldFont },
        { "SemiBold family name",      juce::Font ("Montserrat SemiBold", "Regular", 16.0f), getMontserratSemiBoldFont },
        { "default sans-serif",        juce::Font (16.0f),                                   getMontserratRegularFont  },
        { "default sans-serif bold",   juce::Font (16.0f, juce::Font::bold),                 getMontserratBoldFont     },
        { "DIN by its own name",       juce::Font ("OSP-DIN", 20.0f, juce::Font::plain),     getAlteDinFont            },
        { "DIN by the theme's name",   juce::Font ("Alte DIN 1451 Mittelschrift gepraegt", 20.0f, juce::Font::plain), getAlteDinFont },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Compares typeface pointers, so the mapping must return the getters' own typeface
        // objects.
        EXPECT_EQ (findEmbeddedTypeface (c.font).get(), c.expected().getTypefacePtr().get());
    }
}

TEST (EmbeddedTypefaceMapping, OtherFamiliesAreLeftToTheSystem)
{
    // Families other than the embedded ones return null, which MappingLookAndFeel takes as the cue
    // to defer to the system.
    EXPECT_EQ (findEmbeddedTypeface (juce::Font ("DejaVu Sans", 16.0f, juce::Font::plain)), nullptr);
    EXPECT_EQ (findEmbeddedTypeface (juce::Font (juce::Font::getDefaultMonospacedFontName(), 16.0f, juce::Font::plain)), nullptr);
    // The two-argument call, given "DejaVu Sans", returns null for a height-only font that the
    // one-argument call maps to Montserrat Regular.
    EXPECT_EQ (findEmbeddedTypeface (juce::Font (16.0f), "DejaVu Sans"), nullptr);
}

TEST (EmbeddedTypefaceMapping, ALookAndFeelUsingItDrawsNamedFontsInTheEmbeddedFaces)
{
    // Graphics keeps recent glyph arrangements by font name and text, so this
    // test draws a text of its own that no other test draws by name.
    const juce::String text = "Named Montserrat 4567";

    MappingLookAndFeel lookAndFeel;
    // Installed as the default, so fonts drawn by Graphics resolve through its getTypefaceForFont.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // Clears typefaces cached before this look and feel was installed, so the names are resolved
    // again.
    juce::Typeface::clearTypefaceCache();

    const auto byName = renderText (juce::Font ("Montserrat", 30.0f, juce::Font::bold), text);
    const auto plainHeight = renderText (juce::Font (30.0f), text);

    // Restored and cleared before drawing the reference images, which name their typeface directly
    // and so need no mapping.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();

    EXPECT_TRUE (sameImages (byName, renderText (getMontserratBoldFont().withHeight (30.0f), text)));
    EXPECT_TRUE (sameImages (plainHeight, renderText (getMontserratRegularFont().withHeight (30.0f), text)));
}

//==============================================================================
TEST (EmbeddedFonts, CharactersOutsideTheFacesAreDrawnFromASystemFace)
{
    // A character that no face has draws the face's "missing" box; Japanese,
    // Arabic, symbols and emoji are drawn from the system's faces instead.
    const auto outlineOf = [] (const juce::Font& font, juce::juce_wchar character)
    {
        // Lays out one character at 40 pixels and returns its outline, whichever typeface supplied
        // the glyph.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font.withHeight (40.0f), juce::String::charToString (character), 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    };

    for (const auto& face : allFaces())
    {
        SCOPED_TRACE (face.name);
        const auto font = face.getter();
        // Outline of a code point the face lacks, used as the face's missing box.
        const auto missing = outlineOf (font, (juce::juce_wchar) 0x10fffd);

        // The emoji beyond the smileys come from a monochrome face (Symbola):
        // the colour face installed is bitmaps, which are never drawn.
        for (const juce::juce_wchar character : { 0x65e5, 0x672c, 0x0627, 0x1f600, 0x2713, 0x1f3b8, 0x1f525, 0x1f3a4 })
        {
            SCOPED_TRACE (juce::String::toHexString ((int) character));
            const auto outline = outlineOf (font, character);
            EXPECT_FALSE (outline.isEmpty());
            // A different bounding box means the glyph came from somewhere other than the missing
            // box.
            EXPECT_NE (outline.getBounds(), missing.getBounds());
        }
    }

    // Drawn, the Japanese word covers about as much as a Latin one.
    const auto image = renderText (getMontserratRegularFont().withHeight (30.0f),
                                   juce::String (juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")));
    // Counts the dark pixels; more than 300 means the word was drawn as real glyphs.
    auto ink = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ink += image.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;
    EXPECT_GT (ink, 300);
}

TEST (EmbeddedFonts, ALetterAndTheMarksThatComposeWithItAreDrawnAsOneCharacter)
{
    // The framework draws a combining mark on its own, after its letter; a
    // letter and marks that compose into one character are drawn as that
    // character. Each character keeps a glyph of its own (editors place
    // their caret by them), and the text is never changed.
    struct Case { const char* name; const char* decomposed; const char* composed; };
    // Each pair gives the same text with separate combining marks and in precomposed form.
    const Case cases[] = {
        { "acute",              "Cafe\xcc\x81 au lait",      "Caf\xc3\xa9 au lait" },
        { "ring above",         "A\xcc\x8a" "ngstr\xc3\xb6m", "\xc3\x85ngstr\xc3\xb6m" },
        { "two marks",          "Vie\xcc\xa3\xcc\x82t",  "Vi\xe1\xbb\x87t" },
        { "tilde at the end",   "Espan\xcc\x83",             "Espa\xc3\xb1" },
    };

    for (const auto& face : allFaces())
    {
        SCOPED_TRACE (face.name);
        const auto font = face.getter().withHeight (30.0f);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto decomposed = juce::String (juce::CharPointer_UTF8 (c.decomposed));
            const auto composed = juce::String (juce::CharPointer_UTF8 (c.composed));

            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            // One glyph per character, the mark included, so the glyph and character counts match.
            font.getGlyphPositions (decomposed, glyphs, offsets);
            EXPECT_EQ (glyphs.size(), decomposed.length());
            // Equal width and equal pixels mean the letter and its marks are drawn as the
            // precomposed character.
            EXPECT_FLOAT_EQ (font.getStringWidthFloat (decomposed), font.getStringWidthFloat (composed));
            EXPECT_TRUE (sameImages (renderText (font, decomposed), renderText (font, composed)));
        }

        // A mark with no composed form is still drawn, after its letter.
        const auto markOnly = juce::String (juce::CharPointer_UTF8 ("q\xcc\x81"));
        // A letter followed by a mark must draw differently from the letter alone, so the mark is
        // not dropped.
        EXPECT_FALSE (sameImages (renderText (font, markOnly), renderText (font, "q")));
    }
}

TEST (EmbeddedFonts, AFieldShowsTypedMarksComposedAndKeepsTheTextAsTyped)
{
    // An empty subclass of MappingLookAndFeel used by the editors.
    struct LightFonts : public MappingLookAndFeel {};
    LightFonts look;
    const auto typed = juce::String (juce::CharPointer_UTF8 ("Cafe\xcc\x81 Ro\xcc\x88hre"));
    const auto composed = juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 R\xc3\xb6hre"));

    // Sets up the editor, inserts the text, and hides the caret so the snapshot holds only text.
    auto snapshotOf = [&] (const juce::String& text, juce::TextEditor& editor)
    {
        editor.setLookAndFeel (&look);
        editor.setFont (getMontserratRegularFont().withHeight (16.0f));
        editor.setSize (300, 30);
        editor.insertTextAtCaret (text);
        editor.setCaretVisible (false);
        auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        // Detaches the look and feel after each snapshot, so neither editor keeps a pointer to
        // look.
        editor.setLookAndFeel (nullptr);
        return image;
    };

    juce::TextEditor typedInto, composedInto;
    const auto typedImage = snapshotOf (typed, typedInto);
    EXPECT_TRUE (sameImages (typedImage, snapshotOf (composed, composedInto)));
    // The composed look is display only: the editor's text stays as typed.
    EXPECT_EQ (typedInto.getText(), typed);

    // The caret still steps over every character, the mark included.
    typedInto.moveCaretToEnd (false);
    // The caret counts the mark as a character of its own.
    EXPECT_EQ (typedInto.getCaretPosition(), typed.length());
    // In the typed text index 4 is the mark: the caret before it is right of the one before the e,
    // and the caret after it is at the same x, so the mark adds no width.
    EXPECT_GT (typedInto.getCaretRectangleForCharIndex (4).getX(), typedInto.getCaretRectangleForCharIndex (3).getX());
    EXPECT_EQ (typedInto.getCaretRectangleForCharIndex (5).getX(), typedInto.getCaretRectangleForCharIndex (4).getX());
}
