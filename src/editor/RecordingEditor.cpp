#include "editor/RecordingEditor.h"
#include "look/ThemePalette.h"

namespace
{
    constexpr int labelWidth = 180;
    constexpr int rowHeight = 40;
    constexpr int rowGap = 15;

    // Disc and track numbers of a release never need more digits.
    constexpr int numberDigits = 4;
}

RecordingEditor::RecordingEditor()
    : artistName (addField (std::make_unique<RequiredField> ("Artist Name", 120))),
      songName (addField (std::make_unique<RequiredField> ("Song Name", 120))),
      releaseTitle (addField (std::make_unique<Field> ("Album / EP Name", labelWidth))),
      discNumber (addField (std::make_unique<Field> ("Disc Number", labelWidth))),
      trackNumber (addField (std::make_unique<Field> ("Track Number", labelWidth)))
{
    setOpaque (true);
    discNumber.getEditor()->setInputRestrictions (numberDigits, "0123456789");
    trackNumber.getEditor()->setInputRestrictions (numberDigits, "0123456789");
}

RecordingEditor::~RecordingEditor() = default;

template <typename FieldType>
FieldType& RecordingEditor::addField (std::unique_ptr<FieldType> field)
{
    field->getEditor()->setComponentID (field->getLabel().getText());
    editors.add (field->getEditor());
    addAndMakeVisible (*field);
    return *static_cast<FieldType*> (fields.add (std::move (field)));
}

void RecordingEditor::setRecordingDetails (const RecordingDetails& details)
{
    shown = details;
    artistName.setText (details.artistName, false);
    songName.setText (details.title, false);
    releaseTitle.setText (details.releaseTitle, false);
    discNumber.setText (details.discNumber, false);
    trackNumber.setText (details.trackNumber, false);
}

RecordingDetails RecordingEditor::getRecordingDetails() const
{
    auto details = shown;
    details.artistName = artistName.getText();
    details.title = songName.getText();
    details.setReleaseTitle (releaseTitle.getText());
    details.discNumber = discNumber.getText();
    details.trackNumber = trackNumber.getText();
    return details;
}

Album RecordingEditor::getAlbum() const
{
    const auto details = getRecordingDetails();

    Album album;
    album.albumTitle = details.releaseTitle;
    album.artistName = details.artistName;
    album.trackNumber = details.trackNumber;
    album.upcEan = details.upc;
    album.catalogId = details.catalogId;
    return album;
}

void RecordingEditor::clearFields()
{
    shown = {};

    for (auto* editor : editors)
        editor->setText ({}, false);
}

void RecordingEditor::setLoadedFiles (const juce::Array<juce::File>& files)
{
    loadedFiles = files;
}

void RecordingEditor::clearLoadedFiles()
{
    loadedFiles.clear();
}

void RecordingEditor::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void RecordingEditor::resized()
{
    auto y = 30;

    for (auto* field : fields)
    {
        field->setBounds (50, y, juce::jmax (0, getWidth() - 100), rowHeight);
        y += rowHeight + rowGap;
    }
}
