#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The first component with the given component id anywhere below root
    (depth first, root itself included), as type T; null when there is none
    or it is of another type. Tests find the controls a user reads this way
    instead of reaching into a page's private members. */
template <typename T = juce::Component>
T* findComponent (juce::Component& root, const juce::String& componentId)
{
    if (root.getComponentID() == componentId)
        if (auto* found = dynamic_cast<T*> (&root))
            return found;

    for (auto* child : root.getChildren())
        if (auto* found = findComponent<T> (*child, componentId))
            return found;

    return nullptr;
}

/** The same, failing the calling test's expectations when nothing is found. */
template <typename T = juce::Component>
T& requireComponent (juce::Component& root, const juce::String& componentId)
{
    auto* found = findComponent<T> (root, componentId);

    if (found == nullptr)
        throw std::runtime_error (("no component with the id " + componentId).toStdString());

    return *found;
}
