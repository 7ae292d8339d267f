#pragma once

#include "look/BrdlComponent.h"
#include "look/BrdlLabel.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

/** A label followed by a row of combo boxes of equal width with gaps of 15
    pixels between them (the day, month and year of a date, say), and a short
    note after the boxes when the owner gives one. The owner keeps the boxes;
    the row only places them. */
template <typename BoxType>
class ComboBoxesWithLabel : public BrdlComponent
{
public:
    /** Small grey text with its whole text as a tooltip, for a value that
        the boxes cannot show: one line, or two where the text holds a line
        break (what the value is, then what the user can do about it). */
    class Note : public juce::Component,
                 public juce::SettableTooltipClient
    {
    public:
        Note() = default;

        const juce::String& getText() const noexcept { return text; }

        void setText (const juce::String& newText, const juce::String& tooltip)
        {
            text = newText;
            setTooltip (tooltip);
            setVisible (text.isNotEmpty());
            repaint();
        }

        void paint (juce::Graphics& g) override
        {
            g.setColour (ThemePalette::frameGrey());
            const auto lines = juce::StringArray::fromLines (text);

            if (lines.size() < 2)
            {
                g.setFont (getMontserratRegularFont().withHeight (13.0f));
                g.drawFittedText (text, getLocalBounds(), juce::Justification::centredLeft, 1, 0.8f);
                return;
            }

            // The value in the upper half, what to do about it below.
            auto area = getLocalBounds();
            const auto height = juce::jmin (13.0f, (float) area.getHeight() / 2.0f);
            g.setFont (getMontserratRegularFont().withHeight (height));
            g.drawFittedText (lines[0], area.removeFromTop (area.getHeight() / 2), juce::Justification::bottomLeft, 1, 0.8f);
            g.setFont (getMontserratRegularFont().withHeight (height - 1.0f));
            g.drawFittedText (lines[1], area, juce::Justification::topLeft, 1, 0.8f);
        }

    private:
        juce::String text;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Note)
    };

    ComboBoxesWithLabel (const juce::String& labelText, int labelWidthToUse)
        : label (labelText, false),
          labelWidth (labelWidthToUse)
    {
        addAndMakeVisible (label);
        note.setComponentID (labelText + " Note");
        addChildComponent (note);
    }

    /** Appends a box that the owner keeps alive for as long as this row. */
    void addComboBox (BoxType* box)
    {
        boxes.add (box);
        addAndMakeVisible (box);
    }

    /** Shares the boxes' room out by these weights, one per box, with the
        given gap between boxes, instead of in equal parts 15 apart: a date
        gives its year box more room than its month and day. */
    void setBoxWeights (const juce::Array<int>& weightsToUse, int gapToUse)
    {
        weights = weightsToUse;
        gap = gapToUse;
        resized();
    }

    /** Shows a note in the row (none when empty): while it shows, only the
        first boxesShown boxes are there, in their usual places, and the note
        takes the room of the others. */
    void setNote (const juce::String& text, const juce::String& tooltip, int boxesShown)
    {
        note.setText (text, tooltip);
        boxesBesideNote = boxesShown;
        resized();
    }

    const juce::Array<BoxType*>& getBoxes() const noexcept   { return boxes; }

    void resized() override
    {
        const auto w = getWidth();
        const auto h = getHeight();
        const auto d = juce::jmin (w, labelWidth);
        label.setBounds (0, 0, d, h);

        const auto n = boxes.size();

        if (n == 0)
            return;

        auto r = w - d;
        const auto e = (r - (n - 1) * gap) / n;
        auto x = d;

        const auto weighted = weights.size() == n;
        auto totalWeight = 0;

        for (auto weight : weights)
            totalWeight += weight;

        for (int i = 0; i < n; ++i)
        {
            auto* box = boxes[i];
            const auto share = weighted && totalWeight > 0 ? (w - d - (n - 1) * gap) * weights[i] / totalWeight : e;
            const auto boxWidth = juce::jmax (0, juce::jmin (r, share));
            box->setBounds (x, 0, boxWidth, h);

            const auto besideNote = note.isVisible() && i >= boxesBesideNote;
            box->setVisible (! besideNote);

            if (besideNote && i == boxesBesideNote)
                note.setBounds (x, 0, w - x, h);

            const auto advance = boxWidth + juce::jmin (r - boxWidth, gap);
            x += advance;
            r -= advance;
        }
    }

    BrdlLabel label;

private:
    juce::Array<BoxType*> boxes;
    juce::Array<int> weights;
    Note note;
    int labelWidth;
    int gap = 15;
    int boxesBesideNote = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxesWithLabel)
};
