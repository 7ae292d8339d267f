#include "editor/EditorContainer.h"
#include "look/ThemePalette.h"

EditorContainer::EditorContainer (juce::Component* ownerComponent, RinDocumentState* state)
    : owner (ownerComponent), documentState (state)
{
    setComponentID ("Prepare Credits");
}

EditorContainer::~EditorContainer() = default;

void EditorContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

Recording EditorContainer::getCurrentRecording() const
{
    return recording;
}

bool EditorContainer::loadRinFile (const juce::File&, bool)
{
    return false;
}

void EditorContainer::refreshFileList()
{
}

void EditorContainer::renameCurrentFile (const juce::String&)
{
}
