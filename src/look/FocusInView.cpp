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
    /** Hands the keys to a box's first control whenever the box is shown,
        and back to the control that had them before once it is hidden. */
    struct KeysToShownBox final : public juce::ComponentListener,
                                  private juce::FocusChangeListener
    {
        explicit KeysToShownBox (juce::Component& boxToWatch) : box (boxToWatch) { boxes().add (this); }

        ~KeysToShownBox() override
        {
            juce::Desktop::getInstance().removeFocusChangeListener (this);
            boxes().removeFirstMatchingValue (this);
        }

        static juce::Array<KeysToShownBox*>& boxes()
        {
            static juce::Array<KeysToShownBox*> all;
            return all;
        }

        void componentVisibilityChanged (juce::Component&) override
        {
            if (box.isShowing())
            {
                if (box.hasKeyboardFocus (true))
                    return;

                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                opener = focused;
                hadKeys = focusFirstControlIn (box);
                juce::Desktop::getInstance().addFocusChangeListener (this);
                return;
            }

            if (box.isVisible())
                return;

            // Hiding the box handed the keys to a control of its parent, one
            // the user never chose: they go back where the user was.
            juce::Desktop::getInstance().removeFocusChangeListener (this);

            if (std::exchange (hadKeys, false))
                if (auto* target = keysTargetFor (opener); target != nullptr && isUsable (*target))
                    target->grabKeyboardFocus();
        }

        void componentBeingDeleted (juce::Component&) override
        {
            box.removeComponentListener (this);
            delete this;
        }

        /** The box kept the keys while they went to another window (a question
            asked from it) or nowhere; it lost them only to a control of its
            own window outside it. */
        void globalFocusChanged (juce::Component* focused) override
        {
            if (box.isVisible() && focused != nullptr && focused->getTopLevelComponent() == box.getTopLevelComponent())
                hadKeys = box.isParentOf (focused);
        }

        static bool isUsable (juce::Component& control)
        {
            return control.isShowing() && control.isEnabled() && control.getWantsKeyboardFocus()
                   && ! control.isCurrentlyBlockedByAnotherModalComponent();
        }

        juce::Component& box;
        juce::Component::SafePointer<juce::Component> opener;
        bool hadKeys = false;
    };
}

void keepKeysInBox (juce::Component& box)
{
    box.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    box.addComponentListener (new KeysToShownBox (box));
}

juce::Component* keysTargetFor (juce::Component* control)
{
    // A control of a box that is closed stands for the control that opened it.
    for (int depth = 0; control != nullptr && depth < 8; ++depth)
    {
        const auto* closed = [control]() -> KeysToShownBox*
        {
            for (auto* kept : KeysToShownBox::boxes())
                if (! kept->box.isShowing() && (&kept->box == control || kept->box.isParentOf (control)))
                    return kept;

            return nullptr;
        }();

        if (closed == nullptr)
            return control;

        control = closed->opener.getComponent();
    }

    return nullptr;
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
