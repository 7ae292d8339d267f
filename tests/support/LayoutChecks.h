#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/ComponentSearch.h"

#include <gtest/gtest.h>

#include <functional>

/*  Checks of a laid-out window as a user reads it: no two controls or texts
    lie over each other, and every text and chosen value is whole. They walk
    the component tree below a root and report each fault with the ids of the
    components concerned. */
namespace LayoutChecks
{
    /** True while the component and every parent up to root are visible. */
    inline bool isShownIn (juce::Component& root, juce::Component* c)
    {
        for (; c != nullptr && c != &root; c = c->getParentComponent())
            if (! c->isVisible())
                return false;

        return c == &root;
    }

    inline juce::String describe (juce::Component& c)
    {
        auto name = c.getComponentID();

        if (name.isEmpty())
            if (auto* label = dynamic_cast<juce::Label*> (&c))
                name = "label \"" + label->getText() + "\"";

        if (name.isEmpty())
            if (auto* button = dynamic_cast<juce::Button*> (&c))
                name = "button \"" + button->getButtonText() + "\"";

        if (name.isEmpty())
            name = typeid (c).name();

        const auto* parent = c.getParentComponent();
        return name + " " + c.getBounds().toString() + " in "
               + (parent != nullptr ? parent->getComponentID() + " " + juce::String (typeid (*parent).name()) : juce::String());
    }

    /** Components that are part of the picture rather than things to read or
        use: a full-size overlay or background (checked as a root of its own
        where it matters), a shadow or other drawing that takes no clicks, an
        icon's drawing. */
    inline bool isBackdrop (juce::Component& c)
    {
        if (c.getParentComponent() != nullptr && c.getBounds() == c.getParentComponent()->getLocalBounds())
            return true;

        if (dynamic_cast<juce::Drawable*> (&c) != nullptr)
            return true;

        bool selfClicks = false, childClicks = false;
        c.getInterceptsMouseClicks (selfClicks, childClicks);
        return ! selfClicks && ! childClicks && dynamic_cast<juce::Label*> (&c) == nullptr;
    }

    /** The places, in its parent's coordinates, where a component shows
        something to read or use: a label's text, a text field without the
        margin it keeps for an icon, a control's whole bounds, and for a
        component that only holds others (a row, a form, a viewport's page)
        the places of what it holds. */
    inline juce::Array<juce::Rectangle<int>> occupiedAreas (juce::Component& c)
    {
        juce::Array<juce::Rectangle<int>> areas;

        if (! c.isVisible() || c.getBounds().isEmpty() || isBackdrop (c))
            return areas;

        if (auto* label = dynamic_cast<juce::Label*> (&c))
        {
            const auto font = label->getLookAndFeel().getLabelFont (*label);
            const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
            const auto width = juce::jmin (area.getWidth(), (int) std::ceil (font.getStringWidthFloat (label->getText())));

            if (label->getText().isEmpty() || width <= 0)
                return areas;

            const auto justification = label->getJustificationType();
            auto x = area.getX();

            if (justification.testFlags (juce::Justification::right))
                x = area.getRight() - width;
            else if (justification.testFlags (juce::Justification::horizontallyCentred))
                x = area.getCentreX() - width / 2;

            areas.add (juce::Rectangle<int> (x, area.getY(), width, area.getHeight()) + c.getPosition());
            return areas;
        }

        if (auto* editor = dynamic_cast<juce::TextEditor*> (&c))
        {
            areas.add (c.getBounds().withTrimmedLeft (juce::jmin (c.getWidth(), editor->getBorder().getLeft())));
            return areas;
        }

        if (auto* viewport = dynamic_cast<juce::Viewport*> (&c))
        {
            if (auto* page = viewport->getViewedComponent())
                for (auto* child : page->getChildren())
                    for (auto area : occupiedAreas (*child))
                    {
                        const auto shown = (area + page->getPosition()).getIntersection (viewport->getLocalBounds());

                        if (! shown.isEmpty())
                            areas.add (shown + c.getPosition());
                    }

            for (auto* bar : { &viewport->getVerticalScrollBar(), &viewport->getHorizontalScrollBar() })
                if (bar->isVisible() && ! bar->getBounds().isEmpty())
                    areas.add (bar->getBounds() + c.getPosition());

            return areas;
        }

        const auto isControl = dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::ComboBox*> (&c) != nullptr
                               || dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::ListBox*> (&c) != nullptr;
        auto holdsOthers = false;

        if (! isControl)
        {
            for (auto* child : c.getChildren())
            {
                if (! child->isVisible() || child->getBounds().isEmpty())
                    continue;

                holdsOthers = true;

                for (auto area : occupiedAreas (*child))
                    areas.add ((area + c.getPosition()).getIntersection (c.getBounds()));
            }
        }

        if (! holdsOthers)
            areas.add (c.getBounds());

        return areas;
    }

    /** No two shown siblings anywhere below root show anything over each
        other. A text field, choice box, button or label is one thing; its
        own parts are not checked against each other. */
    inline void expectNoOverlaps (juce::Component& root, std::function<bool (juce::Component&)> leftOut = {})
    {
        std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
        {
            juce::Array<juce::Component*> shown;

            for (auto* child : parent.getChildren())
                if (child->isVisible() && ! child->getBounds().isEmpty() && ! isBackdrop (*child)
                    && ! (leftOut && leftOut (*child)))
                    shown.add (child);

            for (int i = 0; i < shown.size(); ++i)
            {
                const auto first = occupiedAreas (*shown[i]);

                for (int j = i + 1; j < shown.size(); ++j)
                {
                    const auto second = occupiedAreas (*shown[j]);
                    auto meet = false;

                    for (auto a : first)
                        for (auto b : second)
                            meet = meet || a.intersects (b);

                    EXPECT_FALSE (meet) << describe (*shown[i]) << "  overlaps  " << describe (*shown[j]);
                }
            }

            const auto isOneThing = dynamic_cast<juce::TextEditor*> (&parent) != nullptr || dynamic_cast<juce::ComboBox*> (&parent) != nullptr
                                    || dynamic_cast<juce::Label*> (&parent) != nullptr || dynamic_cast<juce::Button*> (&parent) != nullptr;

            if (! isOneThing)
                for (auto* child : parent.getChildren())
                    if (child->isVisible())
                        walk (*child);
        };

        walk (root);
    }

    /** True when the text, broken into lines at its spaces, takes at most
        the given lines of the width, each line squeezed at most by scale. */
    inline bool fitsInLines (const juce::String& text, const juce::Font& font, float width, int lines, float scale)
    {
        auto fits = [&] (const juce::String& line) { return font.getStringWidthFloat (line) * scale <= width; };

        if (lines <= 1)
            return fits (text);

        juce::String current;
        auto used = 1;

        for (auto& word : juce::StringArray::fromTokens (text, " ", ""))
        {
            const auto candidate = current.isEmpty() ? word : current + " " + word;

            if (fits (candidate))
            {
                current = candidate;
                continue;
            }

            if (current.isEmpty() || ! fits (word))
                return false;

            ++used;
            current = word;
        }

        return used <= lines;
    }

    /** The label's text, with the font its look and feel draws it in, fits
        the lines the label has room for, squeezed at most as far as JUCE
        squeezes a line before it cuts it. */
    inline void expectTextFits (juce::Label& label, const juce::String& text)
    {
        const auto font = label.getLookAndFeel().getLabelFont (label);
        const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        const auto lines = juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
        const auto scale = label.getMinimumHorizontalScale() > 0.0f ? label.getMinimumHorizontalScale()
                                                                     : juce::Font::getDefaultMinimumHorizontalScaleFactor();
        EXPECT_TRUE (fitsInLines (text, font, (float) area.getWidth(), lines, scale))
            << "\"" << text << "\" at " << font.getHeight() << " px on " << lines << " lines in " << describe (label);
    }

    /** The text that a label draws: a label may draw a shortened text of its own. */
    using ShownText = std::function<juce::String (juce::Label&)>;

    /** Every shown label's text, with the font its look and feel draws it in,
        fits the lines its label has room for, squeezed at most as far as
        JUCE squeezes a line before it cuts it; so does a choice box's value
        and the hint of an empty box ("YYYY"), which its label draws. */
    inline void expectWholeTexts (juce::Component& root, ShownText shownText = {})
    {
        auto expectFits = [] (juce::Label& label, const juce::String& text) { expectTextFits (label, text); };

        for (auto* box : findAllComponents<juce::ComboBox> (root))
            if (isShownIn (root, box) && box->getText().isEmpty() && box->getTextWhenNothingSelected().isNotEmpty())
                for (auto* label : findAllComponents<juce::Label> (*box))
                    expectFits (*label, box->getTextWhenNothingSelected());

        for (auto* label : findAllComponents<juce::Label> (root))
        {
            if (! isShownIn (root, label))
                continue;

            const auto text = shownText ? shownText (*label) : label->getText();

            if (text.isNotEmpty())
                expectFits (*label, text);
        }
    }
}
