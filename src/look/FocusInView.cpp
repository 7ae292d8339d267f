#include "look/FocusInView.h"

#include "look/BrdlViewportChild.h"

bool focusFirstControlIn (juce::Component& component)
{
    if (auto traverser = component.createKeyboardFocusTraverser())
    {
        if (auto* first = traverser->getDefaultComponent (&component))
        {
            first->grabKeyboardFocus();
            return true;
        }
    }

    return false;
}

namespace
{
    /** Hands the keys to a box's first control whenever the box is shown. */
    struct KeysToShownBox final : public juce::ComponentListener
    {
        void componentVisibilityChanged (juce::Component& box) override
        {
            if (box.isShowing() && ! box.hasKeyboardFocus (true))
                focusFirstControlIn (box);
        }

        void componentBeingDeleted (juce::Component& box) override
        {
            box.removeComponentListener (this);
            delete this;
        }
    };
}

void keepKeysInBox (juce::Component& box)
{
    box.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    box.addComponentListener (new KeysToShownBox());
}

FocusInView::FocusInView()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusInView::~FocusInView()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusInView::globalFocusChanged (juce::Component* focusedComponent)
{
    if (focusedComponent != nullptr && focusedComponent->isShowing())
        scrollIntoView (*focusedComponent, focusedComponent->getLocalBounds());
}
