#pragma once

#include "look/BrdlComponent.h"
#include "look/BrdlLabel.h"

/** One editor with a label beside, above or below it.

    The label takes labelSize pixels (at most the whole width) when it stands
    left or right of the editor, and half the height when it stands above or
    below it. */
template <typename EditorType>
class ComponentWithLabel : public BrdlComponent
{
public:
    enum LabelPosition
    {
        labelLeft = 1,
        labelRight = 2,
        labelAbove = 3,
        labelBelow = 4
    };

    /** The editor is default-constructed; the label never shows the required
        mark unless the owner asks for it. */
    ComponentWithLabel (const juce::String& labelText, int labelSizeToUse, int labelPositionToUse)
        : label (labelText, false),
          labelSize (labelSizeToUse),
          labelPosition (labelPositionToUse)
    {
        addAndMakeVisible (editor);
        addAndMakeVisible (label);
    }

    void setLabelSize (int newSize)                { labelSize = newSize; resized(); }
    void setLabelPosition (int newPosition)        { labelPosition = newPosition; resized(); }
    int getLabelSize() const noexcept              { return labelSize; }
    int getLabelPosition() const noexcept          { return labelPosition; }

    void resized() override
    {
        const auto w = getWidth();
        const auto h = getHeight();

        switch (labelPosition)
        {
            case labelLeft:
            {
                const auto d = juce::jmin (w, labelSize);
                label.setBounds (0, 0, d, h);
                editor.setBounds (d, 0, w - d, h);
                break;
            }
            case labelRight:
            {
                const auto e = juce::jmin (w, labelSize);
                label.setBounds (w - e, 0, e, h);
                editor.setBounds (0, 0, w - e, h);
                break;
            }
            case labelAbove:
                label.setBounds (0, 0, w, h / 2);
                editor.setBounds (0, h / 2, w, h - h / 2);
                break;
            case labelBelow:
                label.setBounds (0, h - h / 2, w, h / 2);
                editor.setBounds (0, 0, w, h - h / 2);
                break;
            default:
                editor.setBounds (0, 0, w, h);
                break;
        }
    }

    EditorType editor;
    BrdlLabel label;

protected:
    int labelSize;
    int labelPosition;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentWithLabel)
};
