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

/** Every component of type T below root (root itself left out), depth
    first, in the order of each parent's children. */
template <typename T = juce::Component>
juce::Array<T*> findAllComponents (juce::Component& root)
{
    juce::Array<T*> found;

    for (auto* child : root.getChildren())
    {
        if (auto* typed = dynamic_cast<T*> (child))
            found.add (typed);

        found.addArray (findAllComponents<T> (*child));
    }

    return found;
}

/** The same, only those with the given component id. */
template <typename T = juce::Component>
juce::Array<T*> findAllComponents (juce::Component& root, const juce::String& componentId)
{
    auto found = findAllComponents<T> (root);
    found.removeIf ([&] (T* c) { return c->getComponentID() != componentId; });
    return found;
}
