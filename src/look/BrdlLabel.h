#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that can carry a red "*" directly after its text, the mark of a
    required field. The mark never refuses input: it only tells the user. */
class BrdlLabel : public juce::Label
{
public:
    /** The red "*" child of a BrdlLabel. */
    class RequiredLabel : public juce::Label
    {
    public:
        RequiredLabel();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RequiredLabel)
    };

    /** An empty label whose mark is hidden. */
    BrdlLabel();

    /** A label named and showing text, with the mark shown when isRequired. */
    BrdlLabel (const juce::String& text, bool isRequired);

    void setRequired (bool isRequired);
    bool isRequired() const;

    RequiredLabel& getRequiredMark() noexcept { return requiredMark; }

    void resized() override;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    void initialise (bool isRequired);

    RequiredLabel requiredMark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlLabel)
};
