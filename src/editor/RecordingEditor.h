#pragma once

#include "look/BrdlViewportChild.h"
#include "look/EditorWithLabel.h"
#include "look/VellumRequiredEditor.h"
#include "look/VellumTextEditor.h"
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
    using RequiredField = EditorWithLabel<VellumRequiredEditor>;
    using Field = EditorWithLabel<VellumTextEditor>;

    /** The fields in form order, each with its editor named after its label. */
    template <typename FieldType>
    FieldType& addField (std::unique_ptr<FieldType> field);

    juce::OwnedArray<juce::Component> fields;
    juce::Array<juce::TextEditor*> editors;
    RequiredField& artistName;
    RequiredField& songName;
    Field& releaseTitle;
    Field& discNumber;
    Field& trackNumber;

    RecordingDetails shown;
    juce::Array<juce::File> loadedFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingEditor)
};
