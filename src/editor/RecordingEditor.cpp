/*
 * The recording-details form: text fields and rows of combo boxes for artist, title, release,
 * format, dates, duration and notes, each change of which is written into the document as it
 * happens. setRecordingDetails and clearFields change the fields with the showing flag raised, so
 * their many per-field changes write nothing, then write the whole form once. getRecordingDetails
 * and getAlbum read the form back, turning box captions such as "44.1k" or "24-bit" into plain
 * values. A click on either batch button only records the action; an async update then asks for
 * confirmation and writes to the loaded files listed at that moment.
 */
#include "editor/RecordingEditor.h"
#include "ui/Dialogs.h"
#include "editor/IdentifierCodesPage.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"
#include "model/RecordingFormats.h"

namespace
{
    juce::String padded (const juce::String& text)
    {
        // Pads to at least two characters: "5" becomes "05", while "123" stays as it is.
        return text.paddedLeft ('0', 2);
    }

    std::unique_ptr<SvgButton> makeHelpIcon()
    {
        auto normal = VellumArtwork::helpIconSvg (1.0f, 1.0f);
        // Each call builds a new button, so the ISRC and ISWC icons each own their own.
        return std::make_unique<SvgButton> (normal, VellumArtwork::helpIconSvg (0.75f, 0.6f), normal, false);
    }
}

//==============================================================================
RecordingEditor::RecordingEditor()
    : isrcHelpIcon (makeHelpIcon()),
      iswcHelpIcon (makeHelpIcon())
{
    // paint fills the whole area, so the form can be marked opaque.
    setOpaque (true);

    for (auto* field : { &artistNameField, &songNameField })
    {
        // Each editor's component ID is its label's caption, so the editor can be found by that
        // caption.
        field->getEditor()->setComponentID (field->getLabel().getText());
        field->getLabel().setRequired (true);
        addAndMakeVisible (*field);
    }

    for (auto* field : { &songGenreField, &isrcField, &iswcField, &releaseTitleField, &releaseArtistField,
                         &releaseGenreField, &upcField, &gridField, &recordLabelField, &catalogIdField,
                         &keySignatureField, &timeSignatureField, &tempoField, &moodsField,
                         &originalArtistField, &publicNotesField, &privateNotesField })
    {
        field->getEditor()->setComponentID (field->getLabel().getText());
        field->getEditor()->setColour (juce::TextEditor::textColourId, ThemePalette::text());
        addAndMakeVisible (*field);
    }

    // Hints shown in grey while a field is empty.
    releaseArtistField.getEditor()->setTextToShowWhenEmpty ("If different from Artist Name above", ThemePalette::frameGrey());
    upcField.getEditor()->setTextToShowWhenEmpty ("Enter all numbers", ThemePalette::frameGrey());
    catalogIdField.getEditor()->setTextToShowWhenEmpty ("Often found on the album spine", ThemePalette::frameGrey());
    moodsField.getEditor()->setTextToShowWhenEmpty ("Happy, energetic, somber, etc.", ThemePalette::frameGrey());
    originalArtistField.getEditor()->setTextToShowWhenEmpty ("If different from artist name", ThemePalette::frameGrey());
    publicNotesField.getEditor()->setTextToShowWhenEmpty ("Optional song description for website", ThemePalette::frameGrey());

    for (auto* notes : { &publicNotesField, &privateNotesField })
    {
        // Both notes fields wrap words, and Return starts a new line in them instead of ending the
        // edit.
        notes->getEditor()->setMultiLine (true, true);
        notes->getEditor()->setReturnKeyStartsNewLine (true);
    }

    // Track and disc numbers are small; four digits keep every later
    // conversion to a number far from overflowing.
    for (auto* field : { &discNumberField, &trackNumberField })
    {
        field->getEditor()->setComponentID (field->getLabel().getText());
        field->getEditor()->setInputRestrictions (4, "0123456789");
        addAndMakeVisible (*field);
    }

    // Gives each box its component ID, adds it to the row in the order listed, then shows the row.
    auto addRow = [this] (ComboBoxesWithLabel<BrdlComboBox>& row, std::initializer_list<std::pair<BrdlComboBox*, const char*>> boxes)
    {
        for (auto& [box, id] : boxes)
        {
            box->setComponentID (id);
            row.addComboBox (box);
        }

        addAndMakeVisible (row);
    };

    addRow (sourceFormatRow, { { &sourceFormatBox, "Source Format" }, { &sourceRateBox, "Source Sample Rate" }, { &sourceDepthBox, "Source Bit Depth" } });
    addRow (mixFormatRow, { { &mixFormatBox, "Mix Format" }, { &mixRateBox, "Mix Sample Rate" }, { &mixDepthBox, "Mix Bit Depth" } });
    addRow (containsSamplesRow, { { &containsSamplesBox, "Contains Samples" } });
    addRow (explicitContentRow, { { &explicitContentBox, "Explicit Content" } });
    addRow (dateMasteredRow, { { &masteredYearBox, "Date Mastered Year" }, { &masteredMonthBox, "Date Mastered Month" }, { &masteredDayBox, "Date Mastered Day" } });
    addRow (releaseDateRow, { { &releaseYearBox, "Release Date Year" }, { &releaseMonthBox, "Release Date Month" }, { &releaseDayBox, "Release Date Day" } });
    DateRow::shareOut (dateMasteredRow);
    DateRow::shareOut (releaseDateRow);
    addRow (durationRow, { { &hourBox, "Duration Hours" }, { &minuteBox, "Duration Minutes" }, { &secondBox, "Duration Seconds" } });

    // The release date's day list stays at 31 days: only the mastering date follows its month.
    for (auto* box : std::initializer_list<juce::ComboBox*> { &sourceFormatBox, &mixFormatBox, &masteredYearBox, &masteredMonthBox })
        box->addListener (this);

    for (auto* button : { &releaseButton, &formatButton })
    {
        // The buttons' component IDs come from their caption constants, and a click does not
        // toggle them.
        button->setComponentID (button == &releaseButton ? releaseButtonText : formatButtonText);
        button->setClickingTogglesState (false);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    for (auto* icon : { isrcHelpIcon.get(), iswcHelpIcon.get() })
    {
        // Both icons open the same identifier-codes page.
        icon->onClick = [] { openIdentifierCodesPage(); };
        addAndMakeVisible (*icon);
    }

    isrcHelpIcon->setComponentID ("ISRC Help");
    iswcHelpIcon->setComponentID ("ISWC Help");

    // Every change of a field or a box reaches the document at once.
    for (auto* child : getChildren())
    {
        // Only fields whose editor is a BrdlTextEditor get the change callback; for rows, every
        // box in the row gets it.
        if (auto* field = dynamic_cast<LabelledEditor*> (child))
            if (auto* editor = dynamic_cast<BrdlTextEditor*> (&field->getTextEditor()))
                editor->onEveryChange = [this] { edited(); };

        if (auto* row = dynamic_cast<ComboBoxesWithLabel<BrdlComboBox>*> (child))
            for (auto* box : row->getBoxes())
                box->onEveryChange = [this] { edited(); };
    }
}

RecordingEditor::~RecordingEditor()
{
    // A batch write queued by a click must not run after the form is gone.
    cancelPendingUpdate();
}

//==============================================================================
void RecordingEditor::edited()
{
    // Nothing is written without a document, or while setRecordingDetails or clearFields are
    // filling the form.
    if (document != nullptr && ! showing)
        document->editDetails (getRecordingDetails(), getAlbum());
}

void RecordingEditor::setRecordingDetails (const RecordingDetails& d)
{
    {
        // The setter puts showing back when the block ends, so the edited() call below sees it
        // false and writes the whole form once.
        const juce::ScopedValueSetter<bool> quiet (showing, true);
        showDetails (d);
    }

    edited();
}

void RecordingEditor::showDetails (const RecordingDetails& d)
{
    // Some rows keep their boxes when the value is empty (a date without a
    // year), so they must start empty.
    clearBoxesAndFields();

    artistNameField.setText (d.artistName, false);
    songNameField.setText (d.title, false);
    isrcField.setText (d.isrc, false);
    iswcField.setText (d.iswc, false);
    releaseTitleField.setText (d.releaseTitle, false);
    releaseArtistField.setText (d.releaseArtist, false);
    releaseGenreField.setText (d.releaseGenre, false);
    releaseDate.setDate (d.releaseDate);
    discNumberField.setText (d.discNumber, false);
    trackNumberField.setText (d.trackNumber, false);
    songGenreField.setText (d.genre, false);
    upcField.setText (d.upc, false);
    catalogIdField.setText (d.catalogId, false);
    gridField.setText (d.grid, false);
    recordLabelField.setText (d.recordLabel, false);
    keySignatureField.setText (d.keySignature, false);
    timeSignatureField.setText (d.timeSignature, false);
    originalArtistField.setText (d.originalArtist, false);
    publicNotesField.setText (d.publicNotes, false);
    privateNotesField.setText (d.privateNotes, false);
    tempoField.setText (d.tempo, false);
    moodsField.setText (d.moods, false);
    setDuration (d.duration);

    setYesNo (containsSamplesBox, d.containsSamples, "true");
    setYesNo (explicitContentBox, d.isExplicit, "Explicit");

    masteredDate.setDate (d.dateMastered);

    // With "PCM(WAV)" a rate label gets "k" appended; any other format shows the label alone; a
    // depth of "24" shows as "24-bit"; getRecordingDetails strips these suffixes again.
    auto setFormat = [] (FileFormatBox& formatBox, BrdlComboBox& rateBox, BrdlComboBox& depthBox,
                         const juce::String& format, const juce::String& rate, const juce::String& depth)
    {
        // A synchronous change refills the rate and depth lists before they are set.
        formatBox.setText (format, juce::sendNotificationSync);
        auto rateLabel = normalisedSampleRateLabel (rate);
        rateBox.setText (rateLabel.isNotEmpty() && format == "PCM(WAV)" ? rateLabel + "k" : rateLabel, juce::dontSendNotification);
        depthBox.setText (depth.isNotEmpty() ? depth + "-bit" : depth, juce::dontSendNotification);
    };

    setFormat (sourceFormatBox, sourceRateBox, sourceDepthBox, d.sourceFormat, d.sourceSampleRate, d.sourceBitDepth);
    setFormat (mixFormatBox, mixRateBox, mixDepthBox, d.mixFormat, d.mixSampleRate, d.mixBitDepth);
}

void RecordingEditor::setYesNo (YesNoBox& box, const juce::String& value, const juce::String& yesWord)
{
    // An empty word clears the box (id 0 selects nothing); any other word is chosen by its text.
    auto word = LoadedRinFiles::toYesNo (value, yesWord);

    if (word.isEmpty())
        box.setSelectedId (0, juce::sendNotificationAsync);
    else
        box.setText (word, juce::sendNotificationAsync);
}

RecordingDetails RecordingEditor::getRecordingDetails() const
{
    RecordingDetails d ("", "");
    d.artistName = artistNameField.getText();
    d.title = songNameField.getText();
    d.isrc = isrcField.getText();
    d.iswc = iswcField.getText();
    d.setReleaseTitle (releaseTitleField.getText());

    // An empty release artist falls back to the artist name, as the field's hint says.
    auto releaseArtist = releaseArtistField.getText();
    d.setReleaseArtist (releaseArtist.isNotEmpty() ? releaseArtist : d.artistName);

    d.setReleaseGenre (releaseGenreField.getText());
    d.releaseDate = releaseDate.getDate();
    d.trackNumber = trackNumberField.getText();
    d.discNumber = discNumberField.getText();
    d.setGenre (songGenreField.getText());
    d.setUpc (upcField.getText());
    d.setCatalogId (catalogIdField.getText());
    d.setGrid (gridField.getText());
    d.setRecordLabel (recordLabelField.getText());
    d.setKeySignature (keySignatureField.getText());
    d.setTimeSignature (timeSignatureField.getText());
    d.setOriginalArtist (originalArtistField.getText());
    d.setTempo (tempoField.getText());
    // The yes/no boxes and the dates are handed on as the text they show.
    d.isExplicit = explicitContentBox.getText();
    d.containsSamples = containsSamplesBox.getText();
    d.publicNotes = publicNotesField.getText();
    d.privateNotes = privateNotesField.getText();
    d.duration = getDuration();
    d.moods = moodsField.getText();
    d.dateMastered = masteredDate.getDate();
    d.sourceFormat = sourceFormatBox.getText();
    d.mixFormat = mixFormatBox.getText();
    // removeCharacters removes every listed character wherever it occurs: "44.1k" gives "44.1",
    // and "-bit" strips each '-', 'b', 'i' and 't', so "24-bit" gives "24".
    d.sourceSampleRate = sourceRateBox.getText().removeCharacters ("k");
    d.mixSampleRate = mixRateBox.getText().removeCharacters ("k");
    d.sourceBitDepth = sourceDepthBox.getText().removeCharacters ("-bit");
    d.mixBitDepth = mixDepthBox.getText().removeCharacters ("-bit");
    return d;
}

Album RecordingEditor::getAlbum() const
{
    // Only the five fields an album needs; the release title is taken from the field as it stands.
    Album album;
    album.albumTitle = releaseTitleField.getText();
    album.artistName = artistNameField.getText();
    album.trackNumber = trackNumberField.getText();
    album.upcEan = upcField.getText();
    album.catalogId = catalogIdField.getText();
    return album;
}

void RecordingEditor::clearFields()
{
    {
        // Same pattern as setRecordingDetails: quiet while clearing, then one write of the empty
        // form.
        const juce::ScopedValueSetter<bool> quiet (showing, true);
        clearBoxesAndFields();
    }

    edited();
}

void RecordingEditor::clearBoxesAndFields()
{
    for (auto* child : getChildren())
    {
        // The three field kinds are different template types, so each needs its own cast; a child
        // that is none of them is left as it is.
        if (auto* field = dynamic_cast<EditorWithLabel<VellumTextEditor>*> (child))
            field->getEditor()->setText ({}, false);
        else if (auto* required = dynamic_cast<EditorWithLabel<VellumRequiredEditor>*> (child))
            required->getEditor()->setText ({}, false);
        else if (auto* number = dynamic_cast<EditorWithLabel<UnsignedIntegerEditor>*> (child))
            number->getEditor()->setText ({}, false);
        else if (auto* row = dynamic_cast<ComboBoxesWithLabel<BrdlComboBox>*> (child))
            for (auto* box : row->getBoxes())
                box->setSelectedId (0, juce::sendNotificationSync);
    }

    // The dates shown before are forgotten with their boxes.
    masteredDate.clear (juce::sendNotificationSync);
    releaseDate.clear (juce::sendNotificationSync);
}

//==============================================================================
void RecordingEditor::setDuration (const juce::String& duration)
{
    // An empty duration clears all three boxes.
    if (duration.isEmpty())
    {
        for (auto* box : std::initializer_list<juce::ComboBox*> { &hourBox, &minuteBox, &secondBox })
            box->setSelectedId (0, juce::sendNotificationAsync);
        return;
    }

    juce::StringArray tokens;
    // "1:02:03" gives the tokens "1", "02" and "03", shown as "1 hrs", "02 min" and "03 sec"; a
    // StringArray gives an empty string for a missing token.
    tokens.addTokens (duration, ":", {});
    hourBox.setText (tokens[0] + " hrs", juce::sendNotificationAsync);
    minuteBox.setText (tokens[1] + " min", juce::sendNotificationAsync);
    secondBox.setText (tokens[2] + " sec", juce::sendNotificationAsync);
}

juce::String RecordingEditor::getDuration() const
{
    auto hours = hourBox.getHours();
    auto minutes = minuteBox.getMinutes();
    auto seconds = secondBox.getSeconds();

    // Only when all three boxes are empty is the duration empty; otherwise each part is written
    // out.
    if (hours.isEmpty() && minutes.isEmpty() && seconds.isEmpty())
        return {};

    // Each part goes through a number, so an empty part becomes "00" and "7" becomes "07": empty
    // hours, 3 minutes and 45 seconds give "00:03:45".
    auto part = [] (const juce::String& text) { return padded (juce::String (text.getIntValue())); };
    return part (hours) + ":" + part (minutes) + ":" + part (seconds);
}

//==============================================================================
void RecordingEditor::comboBoxChanged (juce::ComboBox* box)
{
    // Only the four boxes given this listener reach here; a year or month change of the mastering
    // date refills its day list.
    if (box == &sourceFormatBox)
        refillFormatChoices (sourceFormatBox, sourceRateBox, sourceDepthBox);
    else if (box == &mixFormatBox)
        refillFormatChoices (mixFormatBox, mixRateBox, mixDepthBox);
    else if (masteredDate.decidesDays (box))
        masteredDate.refillDays();
}

void RecordingEditor::refillFormatChoices (FileFormatBox& formatBox, BrdlComboBox& rateBox, BrdlComboBox& depthBox)
{
    // Only "PCM(WAV)" and "DSD" add choices after the none item; any other format adds none.
    rateBox.addNoneItem (juce::sendNotificationAsync);
    depthBox.addNoneItem (juce::sendNotificationAsync);

    auto format = formatBox.getText();

    if (format == "PCM(WAV)")
    {
        rateBox.addItemList (pcmSampleRates(), 1);
        depthBox.addItemList (pcmBitDepths(), 1);
    }
    else if (format == "DSD")
    {
        rateBox.addItemList (dsdSampleRates(), 1);
        depthBox.addItemList (dsdBitDepths(), 1);
    }
}

//==============================================================================
RecordingEditor::BatchWriteResult RecordingEditor::writeReleaseDetailsToLoadedFiles()
{
    // The targets are listed at the moment of the call.
    return writeToLoadedFiles (BatchAction::releaseDetails, batchTargets());
}

RecordingEditor::BatchWriteResult RecordingEditor::writeFormatDetailsToLoadedFiles()
{
    return writeToLoadedFiles (BatchAction::formatDetails, batchTargets());
}

juce::Array<LoadedRinBatch::Target> RecordingEditor::batchTargets() const
{
    // Without a document there are no targets.
    return document != nullptr ? document->batchTargets (false) : juce::Array<LoadedRinBatch::Target>();
}

RecordingEditor::BatchWriteResult RecordingEditor::writeToLoadedFiles (BatchAction action,
                                                                      const juce::Array<LoadedRinBatch::Target>& targets)
{
    // Without a document a default result is returned and nothing is written.
    if (document == nullptr)
        return {};

    return action == BatchAction::releaseDetails ? document->writeReleaseDetails (targets)
                                                 : document->writeFormatDetails (targets);
}

void RecordingEditor::showBatchWriteResult (const BatchWriteResult& result)
{
    // The message depends on whether every target was written; describe adds the details of the
    // result.
    if (result.allWritten())
    {
        showMessage ("Success!", result.describe ("Your details were successfully written to all loaded files.", {}));
        return;
    }

    showWarningMessage ("An error occurred",
                        result.describe ("An error occurred while writing your details to the loaded files.", {}));
}

void RecordingEditor::buttonClicked (juce::Button* button)
{
    // The click only records which write to run; the question and the write happen in
    // handleAsyncUpdate, outside the button's click callback. A second click before that update
    // replaces the action, and only one write runs.
    if (button == &formatButton)
        pendingAction = BatchAction::formatDetails;
    else if (button == &releaseButton)
        pendingAction = BatchAction::releaseDetails;
    else
        return;

    triggerAsyncUpdate();
}

void RecordingEditor::handleAsyncUpdate()
{
    // The pending action is reset before running, so each recorded action is handled once.
    auto action = std::exchange (pendingAction, BatchAction::none);

    if (action != BatchAction::none)
        runBatchWrite (action);
}

void RecordingEditor::runBatchWrite (BatchAction action)
{
    // The rows listed at the moment of the click, whichever way each came.
    const auto targets = batchTargets();

    // With no loaded files nothing is asked and nothing is written.
    if (targets.isEmpty())
    {
        showMessage ("Nothing Written", "No RIN files are loaded, so your details were not written to any file.");
        return;
    }

    // The release button writes format details as well as release details, so its question says
    // so.
    const auto what = action == BatchAction::releaseDetails ? juce::String ("release and format details")
                                                            : juce::String ("format details");
    const auto count = targets.size();

    if (! Dialogs::get().askQuestion (juce::MessageBoxIconType::QuestionIcon,
                                      "Write to Loaded RINs",
                                      "The " + what + " of this form will be written into "
                                          + juce::String (count) + (count == 1 ? " loaded file:" : " loaded files:")
                                          + "\n\n" + LoadedRinBatch::listOfNames (targets)
                                          + "\n\nFields left empty in the form keep each file's own value. Continue?",
                                      "OK", "Cancel"))
        return;

    // The same targets the user was shown are written, not a list taken again after the question.
    showBatchWriteResult (writeToLoadedFiles (action, targets));
}

//==============================================================================
void RecordingEditor::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());

    struct Panel { int top, height; };
    // The six white panels frame the six groups of rows that resized places.
    static constexpr Panel panels[] = { { 50, 130 }, { 205, 380 }, { 605, 280 }, { 905, 250 }, { 1175, 100 }, { 1295, 165 } };

    // The panels keep a 50-pixel margin below as above, so the last panel
    // still frames the "Explicit Content" row at the form's full height.
    auto width = juce::jmax (0, getWidth() - 100);
    auto bottom = juce::jmax (0, getHeight() - 50);

    for (auto& panel : panels)
    {
        // With a height of 1000, bottom is 950: the panel at 905 shrinks to 45 high, and the panel
        // at 1175 moves to 950 with a height of 0.
        auto top = juce::jmin (panel.top, bottom);
        auto height = juce::jmin (panel.height, bottom - top);
        juce::Rectangle<int> area (50, top, width, height);

        g.setColour (ThemePalette::white());
        g.fillRect (area);
        g.setColour (ThemePalette::frameGrey());
        g.drawRect (area, 1);
    }
}

void RecordingEditor::resized()
{
    // For a width of 1000, c is 830, so wide, medium and narrow are 500, 400 and 320; rows start
    // at x 85.
    auto c = getWidth() - 170;
    auto x = 85;

    // Each row takes what is left of the height, so a short form squeezes its last rows to nothing.
    auto place = [this, x] (juce::Component& component, int y, int width, int height = 25)
    {
        // A row below the form's bottom is moved to the bottom with a height of 0.
        auto top = juce::jmin (y, getHeight());
        component.setBounds (x, top, juce::jmax (0, width), juce::jmin (height, getHeight() - top));
    };

    // A batch button too narrow for its caption on one line also takes the
    // free space right of the row below it, where the caption wraps onto a
    // second line instead of being cut.
    auto placeBatchButton = [this, x, c] (LightGreyTextButton& button, int y, int width)
    {
        auto top = juce::jmin (y, getHeight());
        width = juce::jmax (0, width);

        // The caption's line is squeezed down to JUCE's smallest horizontal
        // scale before it is cut.
        auto& caption = button.getCaption();
        // The caption's full width is scaled by JUCE's smallest horizontal scale: if even that
        // does not fit inside the button's borders, the button is 60 high so the caption wraps.
        const auto squeezed = caption.getLookAndFeel().getLabelFont (caption).getStringWidthFloat (caption.getText())
                            * juce::Font::getDefaultMinimumHorizontalScaleFactor();
        const auto height = squeezed <= (float) (width - caption.getBorderSize().getLeftAndRight()) ? 25 : 60;

        // The button is right-aligned to the rows' right edge: for c 830 and width 330 it runs
        // from x 585 to 915.
        button.setBounds (x + c - width, top, width, juce::jmin (height, getHeight() - top));
    };

    auto wide = juce::jmin (c, 500);
    auto medium = juce::jmin (c, 400);
    auto narrow = juce::jmin (c, 320);

    // Where a batch button beside its box's wide fields would be too narrow
    // for its caption on two lines, it goes down beside the narrow fields
    // under them.
    constexpr int smallestBatchButtonWidth = 185;
    // For c 830, c - wide is 330, so the buttons sit beside the wide rows; for c 630 it is 130,
    // below 185, so the release button drops to the track-number row with a width of 630 - 320 =
    // 310.
    const auto besideWideFields = c - wide >= smallestBatchButtonWidth;
    auto placeBatchButtonBeside = [&] (LightGreyTextButton& button, int wideRowY, int narrowRowY, int largestWidth)
    {
        if (besideWideFields)
            placeBatchButton (button, wideRowY, juce::jmin (c - wide, largestWidth));
        else
            placeBatchButton (button, narrowRowY, juce::jmin (c - narrow, largestWidth));
    };

    place (artistNameField, 70, c);
    place (songNameField, 105, c);
    place (songGenreField, 140, c);

    place (releaseTitleField, 225, wide);
    placeBatchButtonBeside (releaseButton, 225, 295, 400);
    place (releaseArtistField, 260, wide);
    place (trackNumberField, 295, narrow);
    place (discNumberField, 330, narrow);
    place (releaseGenreField, 365, wide);
    place (releaseDateRow, 400, medium);
    place (upcField, 435, narrow);
    place (gridField, 470, medium);
    place (recordLabelField, 505, wide);
    place (catalogIdField, 540, medium);

    place (keySignatureField, 625, narrow);
    place (timeSignatureField, 660, narrow);
    place (tempoField, 695, narrow);
    place (moodsField, 730, wide);
    place (originalArtistField, 765, wide);
    place (durationRow, 800, wide);
    place (dateMasteredRow, 835, wide);

    place (publicNotesField, 920, c, 100);
    place (privateNotesField, 1030, c, 100);

    place (isrcField, 1190, c);
    place (iswcField, 1225, c);

    // For any c of 100 or more the icons sit at x 135 and are 50 wide; at smaller c they shrink
    // toward x 85.
    auto iconX = x + juce::jmin (c, 100) - juce::jmin (c, 50);
    for (auto [icon, y] : { std::pair<SvgButton*, int> { isrcHelpIcon.get(), 1190 }, { iswcHelpIcon.get(), 1225 } })
    {
        auto top = juce::jmin (y, getHeight());
        icon->setBounds (iconX, top, juce::jmax (0, juce::jmin (c, 50)), juce::jmin (25, getHeight() - top));
    }

    // The format button goes beside the format rows when there is room, otherwise beside the
    // contains-samples row, and is at most 350 wide.
    place (sourceFormatRow, 1310, wide);
    placeBatchButtonBeside (formatButton, 1310, 1380, 350);
    place (mixFormatRow, 1345, wide);
    place (containsSamplesRow, 1380, narrow);
    place (explicitContentRow, 1415, narrow);
}
