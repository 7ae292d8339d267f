#pragma once

#include "app/MainComponent.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Types text into an editor through its own input path, in place of its
    selection or at its caret. */
inline void typeInto (juce::TextEditor& editor, const juce::String& text)
{
    editor.insertTextAtCaret (text);
}

/** Keeps a picture of a component for a look by eye when VELLUM_SNAPSHOT_DIR
    names a folder. */
inline void keepSnapshot (juce::Component& component, const char* pngName)
{
    if (const auto* folder = std::getenv ("VELLUM_SNAPSHOT_DIR"))
    {
        const auto image = component.createComponentSnapshot (component.getLocalBounds());
        const auto file = juce::File (folder).getChildFile (pngName);
        file.deleteFile();

        if (auto out = file.createOutputStream())
            juce::PNGImageFormat().writeImageToStream (image, *out);
    }
}

/** Waits until the window shows its first page, as a user sees it before the
    first click: the pages are made after the first paint. */
inline bool waitForFirstPage (MainComponent& main)
{
    return pumpUntil ([&] { return main.arePagesBuilt()
                                   && main.getPageViewport().getViewedComponent() == &main.getEntriesPage(); });
}
