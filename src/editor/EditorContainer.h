#pragma once

#include "look/BrdlViewportChild.h"

#include "documents/RinDocumentState.h"
#include "model/Recording.h"

/** The "Prepare Credits" page. A plain page until its content is built. */
class EditorContainer : public BrdlViewportChild
{
public:
    EditorContainer (juce::Component* ownerComponent, RinDocumentState* state);
    ~EditorContainer() override;

    void paint (juce::Graphics& g) override;

    /** The record shown, assembled afresh from the page's editors. */
    Recording getCurrentRecording() const;

    /** Opens a RIN file into the editors; addToList also gives it a row. */
    bool loadRinFile (const juce::File& file, bool addToList);

    /** Rebuilds and re-selects the loaded-file list. */
    void refreshFileList();

    /** Renames the current file to the given name (typed text + ".rin") and saves it. */
    void renameCurrentFile (const juce::String& newFileName);

    /** The file the content belongs to; may not exist yet. */
    const juce::File& getCurrentFile() const noexcept { return currentFile; }

private:
    juce::Component* owner;
    RinDocumentState* documentState;
    juce::File currentFile;
    Recording recording;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContainer)
};
