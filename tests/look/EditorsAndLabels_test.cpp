/*
 * Tests the text editors and labels: BrdlTextEditor's defaults, its focus loss and its hold of a
 * value too long to show, VellumRequiredEditor's red outline when emptied, BrdlLabel's required
 * mark, the layouts of EditorWithLabel and ComboBoxesWithLabel, and LightTheme's caret, which
 * blinks only in the focused field. The painting test renders into an image and reads one pixel on
 * the top edge as the frame. The caret test puts a real window on the desktop and waits for
 * keyboard focus with pumpUntil.
 */
#include "look/BrdlLabel.h"
#include "look/BrdlTextEditor.h"
#include "look/ComboBoxesWithLabel.h"
#include "look/DisplayText.h"
#include "look/EditorWithLabel.h"
#include "look/EmbeddedFonts.h"
#include "look/LightTheme.h"
#include "look/VellumRequiredEditor.h"
#include "look/VellumTextEditor.h"

#include "look/LookTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST (BrdlTextEditor, DefaultsFollowTheMultiLineFlag)
{
    for (bool multiLine : { false, true })
    {
        SCOPED_TRACE (multiLine);
        // The one flag sets both multi-line mode and whether Return starts a new line.
        BrdlTextEditor editor (multiLine);
        EXPECT_TRUE (editor.getName().isEmpty());
        EXPECT_FALSE (editor.isReadOnly());
        EXPECT_TRUE (editor.isCaretVisible());
        EXPECT_TRUE (editor.isPopupMenuEnabled());
        EXPECT_EQ (editor.isMultiLine(), multiLine);
        EXPECT_EQ (editor.getReturnKeyStartsNewLine(), multiLine);
        EXPECT_TRUE (editor.getText().isEmpty());
    }

    VellumTextEditor formEditor;
    // Comparing typeface pointers checks that the form editor uses the very same embedded typeface
    // object, at height 16.
    EXPECT_EQ (formEditor.getFont().getTypefacePtr().get(), getMontserratRegularFont().getTypefacePtr().get());
    EXPECT_FLOAT_EQ (formEditor.getFont().getHeight(), 16.0f);
}

TEST (BrdlTextEditor, LosingFocusDropsTheSelectionButKeepsTheCaret)
{
    BrdlTextEditor editor (false);
    editor.setText ("Vellum Publisher", false);
    // The range 2 to 9 of "Vellum Publisher" covers the seven characters "llum Pu".
    editor.setHighlightedRegion ({ 2, 9 });
    ASSERT_EQ (editor.getHighlightedText(), "llum Pu");
    const auto caret = editor.getCaretPosition();

    // Focus loss clears the highlight but leaves the caret where it was.
    editor.focusLost (juce::Component::focusChangedDirectly);

    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
    EXPECT_EQ (editor.getCaretPosition(), caret);
}

TEST (BrdlTextEditor, AValueTooLongToShowIsShownCutReadOnlyAndGivenBackWhole)
{
    // One character over DisplayText::maxShownLength is too long; exactly the maximum is not.
    const auto longValue = juce::String::repeatedString ("x", DisplayText::maxShownLength + 1);
    const auto shortValue = juce::String::repeatedString ("x", DisplayText::maxShownLength);

    for (bool ownerMadeItReadOnly : { false, true })
    {
        SCOPED_TRACE (ownerMadeItReadOnly);
        // A notes field as the forms lay it out; the text is set once the
        // field has its width, as they do.
        BrdlTextEditor editor (true);
        editor.setSize (420, 120);
        editor.setReadOnly (ownerMadeItReadOnly);

        editor.setText (longValue, false);
        // The editor's own getText returns the whole value, while the base TextEditor::getText
        // shows the first maxShownLength characters, the character 0x2026 and a notice; the field
        // turns read-only whatever the owner chose.
        EXPECT_EQ (editor.getText(), longValue);
        EXPECT_TRUE (editor.isHoldingLongValue());
        EXPECT_TRUE (editor.isReadOnly());
        EXPECT_TRUE (editor.juce::TextEditor::getText().startsWith (shortValue + juce::String::charToString (0x2026)));
        EXPECT_TRUE (editor.juce::TextEditor::getText().contains ("too long to show or edit here; kept whole"));

        // Another value, or one set past the field's own setText, ends the hold.
        editor.setText (shortValue, false);
        EXPECT_EQ (editor.getText(), shortValue);
        EXPECT_FALSE (editor.isHoldingLongValue());
        // Ending the hold brings back the owner's read-only choice, false or true.
        EXPECT_EQ (editor.isReadOnly(), ownerMadeItReadOnly);

        editor.setText (longValue, false);
        // clear ends the hold too, so getText returns an empty string, not the held value.
        editor.clear();
        EXPECT_EQ (editor.getText(), juce::String());
    }
}

TEST (VellumRequiredEditor, OutlineTurnsRedWhenClearedAndBackWhenTyped)
{
    VellumRequiredEditor first;
    // The saved outline colour is taken when the first editor is made, and it is not red.
    const auto saved = VellumRequiredEditor::getSavedOutlineColour();
    EXPECT_NE (saved, juce::Colours::red);

    // A later editor under another theme still returns to the first one's colour.
    LightTheme theme;
    juce::Component page;
    page.setLookAndFeel (&theme);
    VellumRequiredEditor editor;
    page.addAndMakeVisible (editor);
    // A second editor made under LightTheme leaves the saved colour unchanged.
    EXPECT_EQ (VellumRequiredEditor::getSavedOutlineColour(), saved);
    EXPECT_FALSE (editor.isColourSpecified (juce::TextEditor::outlineColourId)) << "fresh editors show the normal outline";

    struct Step { const char* name; juce::String text; juce::Colour outline; };

    const Step steps[] = {
        { "typed",           "A",   saved },
        { "cleared",         "",    juce::Colours::red },
        { "typed again",     "Ab",  saved },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        // Text set with notification, followed by a pump, updates the outline: empty text turns it
        // red, any text restores the saved colour.
        editor.setText (step.text, true);
        pumpMessages();
        EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), step.outline);
    }

    // Typing through the editor's own path also updates the outline.
    editor.setText ({}, true);
    pumpMessages();
    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), juce::Colours::red);
    // insertTextAtCaret goes through the editor's typing path instead of setText, and the outline
    // follows it as well.
    editor.insertTextAtCaret ("x");
    pumpMessages();
    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), saved);

    EXPECT_FALSE (editor.isMultiLine());
    EXPECT_FLOAT_EQ (editor.getFont().getHeight(), 16.0f);
    page.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (BrdlLabel, RequiredMarkStartsFivePixelsAfterTheText)
{
    BrdlLabel label ("Name", true);
    // Width of "Name" in the label's font, rounded up to whole pixels.
    const auto textWidth = (int) std::ceil (label.getFont().getStringWidthFloat ("Name"));

    struct Case { const char* name; int width; juce::Rectangle<int> mark; };

    // The mark starts at textWidth + 5 and takes the rest of the width. For a label narrower than
    // its text (textWidth − 2) the start is clamped to the label's width and the mark gets width
    // 0.
    const Case cases[] = {
        { "wide label",              200,           { textWidth + 5, 0, 200 - textWidth - 5, 30 } },
        { "label narrower than text", textWidth - 2, { textWidth - 2, 0, 0, 30 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        label.setBounds (0, 0, c.width, 30);
        EXPECT_EQ (label.getRequiredMark().getBounds(), c.mark);
    }

    EXPECT_TRUE (label.getRequiredMark().isVisible());
    EXPECT_EQ (label.getRequiredMark().getText(), "*");
    // The mark is a separate child label named "Required Label", drawn in red.
    EXPECT_EQ (label.getRequiredMark().getName(), "Required Label");
    EXPECT_EQ (label.getRequiredMark().findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_EQ (label.getName(), "Name");
    EXPECT_FALSE (label.isEditable());

    // A default label has no text, no visible mark and left-centred justification.
    BrdlLabel plain;
    EXPECT_FALSE (plain.getRequiredMark().isVisible());
    EXPECT_TRUE (plain.getText().isEmpty());
    EXPECT_EQ (plain.getJustificationType(), juce::Justification::centredLeft);

    BrdlLabel optional ("Title", false);
    EXPECT_FALSE (optional.getRequiredMark().isVisible());
}

TEST (EditorWithLabel, TheLabelTakesItsWidthOrAllThereIs)
{
    struct Case { const char* name; int w, h; juce::Rectangle<int> label, editor; };

    // The label takes its given 120 when there is room; in a row 100 wide it takes all 100 and the
    // editor gets 0.
    const Case cases[] = {
        { "wide",   300, 30, { 0, 0, 120, 30 }, { 120, 0, 180, 30 } },
        { "narrow", 100, 30, { 0, 0, 100, 30 }, { 100, 0, 0, 30 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorWithLabel<VellumTextEditor> field ("Artist", 120);
        field.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (field.label.getBounds(), c.label);
        EXPECT_EQ (field.editor.getBounds(), c.editor);
    }
}

TEST (EditorWithLabel, IsASingleLineFieldWithItsLabelOnTheLeftAndNoMark)
{
    EditorWithLabel<VellumRequiredEditor> required ("Song Title", 120);
    EditorWithLabel<VellumTextEditor> optional ("ISRC", 85);
    required.setBounds (0, 0, 400, 30);
    optional.setBounds (0, 0, 400, 30);

    // getEditor and getTextEditor both lead to the public editor member.
    EXPECT_EQ (required.getEditor(), &required.editor);
    EXPECT_EQ (&required.getTextEditor(), &required.editor);
    EXPECT_EQ (required.label.getText(), "Song Title");
    // The row's label shows no required mark, even beside a VellumRequiredEditor.
    EXPECT_FALSE (required.label.isRequired());
    EXPECT_FALSE (required.editor.isMultiLine());
    EXPECT_EQ (required.editor.getBounds(), juce::Rectangle<int> (120, 0, 280, 30));
    EXPECT_EQ (optional.label.getBounds(), juce::Rectangle<int> (0, 0, 85, 30));

    // setText and getText on the row reach its editor.
    optional.setText ("US-S1Z-99-00001", false);
    EXPECT_EQ (optional.getText(), "US-S1Z-99-00001");
}

TEST (ComboBoxesWithLabel, BoxesShareTheRestOfTheRowWithGapsOf15)
{
    struct Case { const char* name; int w; int labelWidth; int boxes; std::vector<juce::Rectangle<int>> expected; };

    // For 500: 500 − 100 = 400, less two gaps of 15, leaves 370 for three boxes, 123 each rounded
    // down, at x = 100, 238 and 376. For 140: 40 − 15 = 25, so 12 each. With no room every box
    // sits at the clamped label's right edge with width 0.
    const Case cases[] = {
        { "three in 500",   500, 100, 3, { { 100, 0, 123, 30 }, { 238, 0, 123, 30 }, { 376, 0, 123, 30 } } },
        { "one box",        300, 120, 1, { { 120, 0, 180, 30 } } },
        { "two in 140",     140, 100, 2, { { 100, 0, 12, 30 }, { 127, 0, 12, 30 } } },
        { "no room",         80, 100, 2, { { 80, 0, 0, 30 }, { 80, 0, 0, 30 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ComboBoxesWithLabel<juce::ComboBox> row ("Date", c.labelWidth);
        juce::OwnedArray<juce::ComboBox> boxes;

        // The local OwnedArray holds the boxes; the row is expected to make each one a visible
        // child of itself.
        for (int i = 0; i < c.boxes; ++i)
            row.addComboBox (boxes.add (new juce::ComboBox()));

        row.setBounds (0, 0, c.w, 30);
        EXPECT_EQ (row.label.getBounds(), juce::Rectangle<int> (0, 0, juce::jmin (c.w, c.labelWidth), 30));

        for (int i = 0; i < c.boxes; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (boxes[i]->getBounds(), c.expected[(size_t) i]);
            EXPECT_TRUE (boxes[i]->isVisible());
            EXPECT_EQ (boxes[i]->getParentComponent(), &row);
        }
    }
}

TEST (VellumRequiredEditor, AnEmptiedFieldIsDrawnWithARedFrame)
{
    LightTheme theme;
    EditorWithLabel<VellumRequiredEditor> field ("Artist Name", 120);
    field.setLookAndFeel (&theme);
    field.setBounds (0, 0, 400, 30);

    auto framePixel = [&field]
    {
        juce::Image image (juce::Image::ARGB, 400, 30, true);
        juce::Graphics g (image);
        field.paintEntireComponent (g, false);
        // Pixel (250, 0) lies on the editor's top edge, since the editor starts at x = 120.
        return image.getPixelAt (250, 0);
    };

    EXPECT_NE (framePixel(), juce::Colours::red);

    // The field must hold text and then be emptied; a fresh field shows the normal frame, as the
    // first expectation shows.
    field.setText ("Someone", true);
    field.setText ({}, true);
    pumpMessages();
    EXPECT_EQ (framePixel(), juce::Colours::red);

    field.setText ("Someone", true);
    pumpMessages();
    EXPECT_NE (framePixel(), juce::Colours::red);
    field.setLookAndFeel (nullptr);
}

TEST (LightTheme, OnlyTheCaretOfTheFocusedFieldBlinks)
{
    // A caret that blinks in a field without the focus shows nothing and
    // only keeps the program busy at rest.
    LightTheme theme;
    // The window goes on the desktop because real keyboard focus needs a showing window.
    juce::Component window;
    window.setLookAndFeel (&theme);
    BrdlTextEditor first (false), second (false);

    for (auto* field : { &first, &second })
    {
        window.addAndMakeVisible (*field);
        field->setText ("Vellum", false);
    }

    first.setBounds (0, 0, 200, 30);
    second.setBounds (0, 40, 200, 30);
    window.setBounds (100, 100, 200, 80);
    window.addToDesktop (0);
    window.setVisible (true);

    // Walks the field's component tree depth-first for the caret component the theme created, or
    // null if there is none.
    const auto caretOf = [] (juce::Component& field) -> LightTheme::RestingCaret*
    {
        std::vector<juce::Component*> pending { &field };

        while (! pending.empty())
        {
            auto* next = pending.back();
            pending.pop_back();

            if (auto* caret = dynamic_cast<LightTheme::RestingCaret*> (next))
                return caret;

            for (auto* child : next->getChildren())
                pending.push_back (child);
        }

        return nullptr;
    };

    const auto blinking = [&] (juce::Component& field)
    {
        auto* caret = caretOf (field);
        // A field without a caret counts as not blinking.
        return caret != nullptr && caret->isBlinking();
    };

    EXPECT_FALSE (blinking (first));
    EXPECT_FALSE (blinking (second));

    first.grabKeyboardFocus();
    // Focus arrives through the message loop, so the test pumps until it lands instead of checking
    // at once.
    ASSERT_TRUE (pumpUntil ([&] { return first.hasKeyboardFocus (false); }));
    EXPECT_TRUE (blinking (first));
    EXPECT_FALSE (blinking (second));

    second.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return second.hasKeyboardFocus (false); }));
    EXPECT_FALSE (blinking (first));
    // The field that lost focus has a caret that neither blinks nor shows.
    EXPECT_FALSE (caretOf (first)->isVisible());
    EXPECT_TRUE (blinking (second));

    // A change of the text in a field without the focus moves its caret.
    first.setText ("Vellum Publisher", false);
    // Moving the caret to the end of the new text still does not start the unfocused caret
    // blinking.
    first.moveCaretToEnd();
    EXPECT_FALSE (blinking (first));

    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}
