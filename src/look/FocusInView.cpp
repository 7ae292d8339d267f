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
    auto* window = focusedComponent != nullptr ? focusedComponent->getTopLevelComponent() : nullptr;

    // The keys left a window: when they come back, they go to the control
    // that had them.
    if (windowWithKeys != nullptr && windowWithKeys.getComponent() != window)
    {
        auto& left = keysOf (*windowWithKeys);
        left.comingBack = left.lastFocused;
    }

    if (window == nullptr)
        return;

    windowWithKeys = window;
    auto& keys = keysOf (*window);

    // A click may give the keys to the control it hit before the window
    // hands them back, so the one they come back to is awaited until then.
    const auto comingBack = focusedComponent == keys.comingBack.getComponent();

    if (comingBack)
        keys.comingBack = nullptr;

    keys.lastFocused = focusedComponent;

    if (! comingBack && focusedComponent->isShowing())
        scrollIntoView (*focusedComponent, focusedComponent->getLocalBounds());
}

FocusInView::WindowKeys& FocusInView::keysOf (juce::Component& window)
{
    windows.removeIf ([] (const WindowKeys& keys) { return keys.window == nullptr; });

    for (auto& keys : windows)
        if (keys.window == &window)
            return keys;

    windows.add ({ &window, nullptr, nullptr });
    return windows.getReference (windows.size() - 1);
}
