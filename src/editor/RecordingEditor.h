#pragma once

#include "documents/FileWriteError.h"
#include "editor/DateRow.h"
#include "editor/RinDocument.h"
#include "editor/RecordingEditorWidgets.h"
#include "look/BrdlViewportChild.h"
#include "look/ComboBoxesWithLabel.h"
#include "look/EditorWithLabel.h"
#include "look/LightGreyTextButton.h"
#include "look/VellumRequiredEditor.h"
#include "model/Recording.h"

/** The "Recording Details" tab of the "Prepare Credits" page: one tall form
    for the details of the open recording and the release fields from which
    its release entry is built, with the two buttons that write release or
    format details into every file listed on the page.

    It shows the details of its document's record, and writes each edit
    into the document as it happens (the details as getRecordingDetails
    and getAlbum give them); the document's batch writes take the values
    from there. Message thread only. */
class RecordingEditor : public BrdlViewportChild,
                        private juce::ComboBox::Listener,
                        private juce::Button::Listener,
                        private juce::AsyncUpdater
{
public:
    RecordingEditor();
    ~RecordingEditor() override;

    //==============================================================================
    /** Shows a record in the form, without text-change messages, and writes
        what the form shows into the document once. The form is emptied
        first, so nothing of a record shown before stays behind in a field
        that this record leaves empty. */
    void setRecordingDetails (const RecordingDetails& details);

    /** A new record built from the form; fields the form does not show stay empty. */
    RecordingDetails getRecordingDetails() const;

    /** The release entry built from the form: its artist is the recording's. */
    Album getAlbum() const;

    /** Empties every field and box. */
    void clearFields();

    //==============================================================================
    /** The document whose record the form edits, and whose listed files the
        batch writes rewrite as they are at the moment of each write; without
        one the form edits nothing but itself, and the buttons write nothing. */
    void setDocument (RinDocument* documentToUse) noexcept { document = documentToUse; }

    /** The outcome of one batch write. */
    using BatchWriteResult = LoadedRinBatch::Result;

    /** Copies the release fields (and the formats) of the form into every
        listed file; the form format fields only for the second. A field left
        empty in the form keeps each file's value. A file whose content the
        page did not read is left untouched and counted as a failure. */
    BatchWriteResult writeReleaseDetailsToLoadedFiles();
    BatchWriteResult writeFormatDetailsToLoadedFiles();

    /** The closing message of a batch write. */
    static void showBatchWriteResult (const BatchWriteResult& result);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The height the page gives the form. */
    static constexpr int preferredHeight = 1515;

    static constexpr const char* releaseButtonText = "WRITE RELEASE DETAILS TO ALL LOADED RINS";
    static constexpr const char* formatButtonText  = "WRITE FORMAT DETAILS TO ALL LOADED RINS";

private:
    enum class BatchAction { none, formatDetails, releaseDetails };

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;

    /** Writes what the form shows into the document, unless a change in
        code is under way (which writes once it is done). */
    void edited();
    void showDetails (const RecordingDetails& details);
    void clearBoxesAndFields();

    juce::Array<LoadedRinBatch::Target> batchTargets() const;
    BatchWriteResult writeToLoadedFiles (BatchAction action, const juce::Array<LoadedRinBatch::Target>& targets);
    void runBatchWrite (BatchAction action);

    void refillFormatChoices (FileFormatBox& formatBox, BrdlComboBox& rateBox, BrdlComboBox& depthBox);

    void setDuration (const juce::String& duration);
    juce::String getDuration() const;
    static void setYesNo (YesNoBox& box, const juce::String& value, const juce::String& yesWord);

    //==============================================================================
    std::unique_ptr<SvgButton> isrcHelpIcon, iswcHelpIcon;

    EditorWithLabel<VellumRequiredEditor> artistNameField { "Artist Name", 120 };
    EditorWithLabel<VellumRequiredEditor> songNameField { "Song Name", 120 };
    EditorWithLabel<VellumTextEditor> songGenreField { "Song Genre", 120 };
    EditorWithLabel<VellumTextEditor> isrcField { "ISRC", 120 };
    EditorWithLabel<VellumTextEditor> iswcField { "ISWC", 120 };
    EditorWithLabel<VellumTextEditor> releaseTitleField { "Album / EP Name", 180 };
    EditorWithLabel<VellumTextEditor> releaseArtistField { "Album / EP Artist Name", 180 };
    EditorWithLabel<VellumTextEditor> releaseGenreField { "Album / EP Genre", 180 };
    EditorWithLabel<VellumTextEditor> upcField { "UPC/EAN", 180 };
    EditorWithLabel<VellumTextEditor> gridField { "GRid", 180 };
    EditorWithLabel<VellumTextEditor> recordLabelField { "Record Label", 180 };
    EditorWithLabel<VellumTextEditor> catalogIdField { "Catalog ID", 180 };
    EditorWithLabel<VellumTextEditor> keySignatureField { "Key Signature", 180 };
    EditorWithLabel<VellumTextEditor> timeSignatureField { "Time Signature", 180 };
    EditorWithLabel<VellumTextEditor> tempoField { "Tempo", 180 };
    EditorWithLabel<VellumTextEditor> moodsField { "Moods", 180 };
    EditorWithLabel<VellumTextEditor> originalArtistField { "Original Artist", 180 };
    EditorWithLabel<VellumTextEditor> publicNotesField { "Vellum Description", 180 };
    EditorWithLabel<VellumTextEditor> privateNotesField { "Private Notes", 180 };
    EditorWithLabel<UnsignedIntegerEditor> discNumberField { "Disc Number", 180 };
    EditorWithLabel<UnsignedIntegerEditor> trackNumberField { "Track Number", 180 };

    ComboBoxesWithLabel<BrdlComboBox> sourceFormatRow { "Source Format", 180 };
    ComboBoxesWithLabel<BrdlComboBox> mixFormatRow { "Mix Format", 180 };
    ComboBoxesWithLabel<BrdlComboBox> containsSamplesRow { "Contains Samples", 180 };
    ComboBoxesWithLabel<BrdlComboBox> explicitContentRow { "Explicit Content", 180 };
    ComboBoxesWithLabel<BrdlComboBox> dateMasteredRow { "Date Mastered", 180 };
    ComboBoxesWithLabel<BrdlComboBox> releaseDateRow { "Release Date", 180 };
    ComboBoxesWithLabel<BrdlComboBox> durationRow { "Duration", 180 };

    LightGreyTextButton releaseButton { releaseButtonText };
    LightGreyTextButton formatButton { formatButtonText };

    FileFormatBox sourceFormatBox, mixFormatBox;
    BrdlComboBox sourceRateBox, sourceDepthBox, mixRateBox, mixDepthBox;
    YesNoBox containsSamplesBox, explicitContentBox;
    YearBox masteredYearBox { 0 }, releaseYearBox { 1 };
    MonthBox masteredMonthBox, releaseMonthBox;
    DayBox masteredDayBox, releaseDayBox;
    DateRow masteredDate { dateMasteredRow, masteredYearBox, masteredMonthBox, masteredDayBox };
    DateRow releaseDate { releaseDateRow, releaseYearBox, releaseMonthBox, releaseDayBox };
    HourBox hourBox;
    MinuteBox minuteBox;
    SecondBox secondBox;

    RinDocument* document = nullptr;
    bool showing = false;
    BatchAction pendingAction = BatchAction::none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingEditor)
};
