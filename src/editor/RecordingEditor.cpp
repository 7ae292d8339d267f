#include "editor/RecordingEditor.h"
#include "look/EmbeddedFonts.h"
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
    : artistName (addField ("Artist Name")),
      songName (addField ("Song Name")),
      releaseTitle (addField ("Album / EP Name")),
      discNumber (addField ("Disc Number")),
      trackNumber (addField ("Track Number"))
{
    setOpaque (true);
    discNumber.editor.setInputRestrictions (numberDigits, "0123456789");
    trackNumber.editor.setInputRestrictions (numberDigits, "0123456789");
}

RecordingEditor::~RecordingEditor() = default;

RecordingEditor::Field& RecordingEditor::addField (const juce::String& labelText)
{
    auto* field = fields.add (std::make_unique<Field>());
    field->label.setText (labelText, juce::dontSendNotification);
    field->label.setFont (getMontserratRegularFont().withHeight (15.0f));
    field->label.setColour (juce::Label::textColourId, ThemePalette::text());
    field->editor.setComponentID (labelText);
    field->editor.setFont (getMontserratRegularFont().withHeight (15.0f));
    addAndMakeVisible (field->label);
    addAndMakeVisible (field->editor);
    return *field;
}

void RecordingEditor::setRecordingDetails (const RecordingDetails& details)
{
    shown = details;
    artistName.editor.setText (details.artistName, false);
    songName.editor.setText (details.title, false);
    releaseTitle.editor.setText (details.releaseTitle, false);
    discNumber.editor.setText (details.discNumber, false);
    trackNumber.editor.setText (details.trackNumber, false);
}

RecordingDetails RecordingEditor::getRecordingDetails() const
{
    auto details = shown;
    details.artistName = artistName.editor.getText();
    details.title = songName.editor.getText();
    details.setReleaseTitle (releaseTitle.editor.getText());
    details.discNumber = discNumber.editor.getText();
    details.trackNumber = trackNumber.editor.getText();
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

    for (auto* field : fields)
        field->editor.setText ({}, false);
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
    const auto editorWidth = juce::jmax (0, getWidth() - 100 - labelWidth);

    for (auto* field : fields)
    {
        field->label.setBounds (50, y, labelWidth, rowHeight);
        field->editor.setBounds (50 + labelWidth, y, editorWidth, rowHeight);
        y += rowHeight + rowGap;
    }
}
