#pragma once

#include "look/BrdlViewportChild.h"
#include "model/Recording.h"

/** The "Recording Details" tab of the editor page: the form that shows and
    edits the details of the open recording.

    This form carries the artist, song and release names and the disc and
    track numbers; every other detail of a shown record is kept as it came,
    so that a loaded file is saved again without losing anything. */
class RecordingEditor : public BrdlViewportChild
{
public:
    RecordingEditor();
    ~RecordingEditor() override;

    /** Shows a record's details; the fields send no change messages. */
    void setRecordingDetails (const RecordingDetails& details);

    /** The details as the form holds them now. */
    RecordingDetails getRecordingDetails() const;

    /** The release entry built from the form. */
    Album getAlbum() const;

    /** Empties the form. */
    void clearFields();

    /** The files chosen in the page's latest "Load RIN(s)", in chooser order. */
    void setLoadedFiles (const juce::Array<juce::File>& files);
    void clearLoadedFiles();
    const juce::Array<juce::File>& getLoadedFiles() const noexcept { return loadedFiles; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct Field
    {
        juce::Label label;
        juce::TextEditor editor;
    };

    Field& addField (const juce::String& labelText);

    juce::OwnedArray<Field> fields;
    Field& artistName;
    Field& songName;
    Field& releaseTitle;
    Field& discNumber;
    Field& trackNumber;

    RecordingDetails shown;
    juce::Array<juce::File> loadedFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingEditor)
};
