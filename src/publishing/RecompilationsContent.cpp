/*
 * Runs the release form: it checks what the user typed and starts one of two background jobs. A
 * look-up fills the form from a published release, and a submission sends the form as JSON. A job
 * starts only while isBusy is false; it records its kind in pendingOperation and launches its
 * progress window, and handleAsyncUpdate later reads that job's outcome and shows a message. Track
 * row 1 is created unremovable and is never deleted. Its button adds rows and the other rows'
 * buttons remove them, after which rows are renumbered and the page laid out again.
 */
#include "publishing/RecompilationsContent.h"

#include "model/WorkerStop.h"
#include "ui/Dialogs.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"
#include "service/UserSession.h"

namespace
{
    // These are the values of pendingOperation. It starts at 0, and while it is 0
    // handleAsyncUpdate shows no message.
    constexpr int lookUpLaunched = 1;
    constexpr int submissionLaunched = 2;

    // This is appended to warnings about links, so it has to describe the same characters that
    // isPlainId accepts.
    const juce::String plainIdRule ("its last part, after the last \"/\", must be an id of letters, digits, "
                                    "\"-\" and \"_\".");

    /** Chooses the item that shows this number, so that "07" picks "7"; a text
        that is no number of the box is shown without a choice. */
    void chooseNumber (juce::ComboBox& box, const juce::String& text)
    {
        const auto digits = text.trim();

        // containsOnly is true for an empty text, so the emptiness check is what keeps a blank
        // part from being read as the number 0.
        if (digits.containsOnly ("0123456789") && digits.isNotEmpty())
        {
            // Leading zeros are dropped before comparing with the item texts. For example, "07"
            // becomes 7 and then "7", which matches an item "7".
            const auto wanted = juce::String (digits.getLargeIntValue());

            for (int i = 0; i < box.getNumItems(); ++i)
            {
                if (box.getItemText (i) == wanted)
                {
                    box.setSelectedId (box.getItemId (i), juce::sendNotificationAsync);
                    return;
                }
            }
        }

        // A text with no matching item leaves the box without a chosen id, so getReleaseDate
        // returns empty until the user picks a value.
        box.setText (text, juce::sendNotificationAsync);
    }
}

//==============================================================================
RecompilationsContent::RecompilationsContent()
    : helpButton (VellumArtwork::helpIconSvg (1.0f, 1.0f), VellumArtwork::helpIconSvg (0.6f, 0.6f),
                  VellumArtwork::helpIconSvg (1.0f, 1.0f), false)
{
    setOpaque (true);

    helpButton.setComponentID ("Help");
    addAndMakeVisible (helpButton);

    editButton.setComponentID ("EDIT RELEASE FROM URL");
    editButton.onClick = [this]
    {
        urlPopup.setVisible (true);
        urlPopup.toFront (true);
    };
    addAndMakeVisible (editButton);

    submitButton.setComponentID ("SUBMIT RELEASE");
    submitButton.addListener (this);
    addAndMakeVisible (submitButton);

    // Each editor takes its trimmed label as ID and title, so "Catalog ID: " gives "Catalog ID:".
    for (auto* field : { &releaseName, &artistName, &upcEan, &catalogId })
    {
        const auto labelText = field->getLabel().getText().trim();
        field->getEditor()->setComponentID (labelText);
        field->getEditor()->setTitle (labelText);
        addAndMakeVisible (field);
    }

    // Row 1 is built unremovable; its button adds rows in buttonClicked.
    addTrackRow (1, {});

    yearBox.setComponentID ("YYYY");
    monthBox.setComponentID ("MM");
    dayBox.setComponentID ("DD");

    // The casts give the initializer list one element type, because the three boxes have different
    // classes.
    for (auto* box : { static_cast<BrdlComboBox*> (&yearBox), static_cast<BrdlComboBox*> (&monthBox),
                       static_cast<BrdlComboBox*> (&dayBox) })
        dateGroup.addComboBox (box);

    addAndMakeVisible (dateGroup);

    // The popup's OK button comes back through buttonClicked, which starts lookUpRelease.
    urlPopup.getOkButton().addListener (this);
    addChildComponent (urlPopup);
}

RecompilationsContent::~RecompilationsContent()
{
    // This runs while every member still exists; both worker threads were handed this page when
    // they were built.
    WorkerStop::stop ({ &uploadThread, &getAlbumThread });
}

//==============================================================================
void RecompilationsContent::addTrackRow (int number, const juce::String& text)
{
    // Only row 1 is unremovable. For example, number 3 gives the label "Track 3 URL".
    auto* row = trackRows.add (new UrlEditor (this, "Track " + juce::String (number) + " URL", number != 1));

    if (text.isNotEmpty())
        row->getEditor().setText (text, false);

    addAndMakeVisible (row);
    // Laying out again lets the parent page grow to the new getNeededHeight.
    layOutAgain();
}

void RecompilationsContent::renumberTrackRows()
{
    // Labels follow the row's position, not its original number. Deleting row 2 of 3 relabels the
    // old row 3 as "Track 2 URL".
    for (int i = 0; i < trackRows.size(); ++i)
        trackRows[i]->setLabelText ("Track " + juce::String (i + 1) + " URL");
}

void RecompilationsContent::deleteTrackRow (UrlEditor* row)
{
    // trackRows owns its rows, so removing the row also deletes it.
    trackRows.removeObject (row);
    renumberTrackRows();
    layOutAgain();
}

void RecompilationsContent::layOutAgain()
{
    // The parent's resized reads getNeededHeight and enlarges the page when the rows no longer
    // fit.
    resized();

    if (auto* parent = getParentComponent())
        parent->resized();
}

//==============================================================================
juce::String RecompilationsContent::hashidFromUrl (const juce::String& text)
{
    return text.trim().fromLastOccurrenceOf ("/", false, false);
}

bool RecompilationsContent::isPlainId (const juce::String& id)
{
    // containsOnly alone would accept an empty id, so emptiness is checked first.
    return id.isNotEmpty()
        && id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_");
}

juce::String RecompilationsContent::idFromLink (const juce::String& text)
{
    // Any link, with or without its "https://", names what its last segment
    // names; a last segment that is no plain id ("?", "#", "..", "%", a
    // control character, nothing at all) must not go into a request path.
    const auto id = hashidFromUrl (text);
    return isPlainId (id) ? id : juce::String();
}

juce::String RecompilationsContent::getReleaseDate() const
{
    // Any box without a chosen item (id 0) makes the whole date empty rather than partial.
    if (yearBox.getSelectedId() == 0 || monthBox.getSelectedId() == 0 || dayBox.getSelectedId() == 0)
        return {};

    return yearBox.getText() + "-" + monthBox.getText() + "-" + dayBox.getText();
}

void RecompilationsContent::setReleaseDate (const juce::String& date)
{
    // For example, "2021-03-07 00:00:00" gives year "2021" and month "03". The day is taken after
    // the last "-", "07 00:00:00", and cut at the space to "07".
    const auto year = date.upToFirstOccurrenceOf ("-", false, false);
    const auto month = date.fromFirstOccurrenceOf ("-", false, false).upToFirstOccurrenceOf ("-", false, false);
    const auto day = date.fromLastOccurrenceOf ("-", false, false).upToFirstOccurrenceOf (" ", false, false);

    chooseNumber (yearBox, year);
    chooseNumber (monthBox, month);
    chooseNumber (dayBox, day);
}

const Album& RecompilationsContent::buildReleaseFromForm()
{
    // The form's fields overwrite the stored release, so anything else kept from a look-up goes
    // out unchanged.
    release.artistName = artistName.getText().trim();
    release.upcEan = upcEan.getText().trim();
    release.catalogId = catalogId.getText().trim();
    release.albumTitle = releaseName.getText().trim();
    release.releaseDate = getReleaseDate();

    // Recordings are rebuilt from the rows each time. Each row gives its link's last part and its
    // 1-based position, and an empty row gives an empty id.
    release.recordings.clearQuick();

    for (int i = 0; i < trackRows.size(); ++i)
        release.recordings.add ({ hashidFromUrl (trackRows[i]->getEditor().getText()), i + 1 });

    return release;
}

void RecompilationsContent::fillFormFromRelease (const Album& album)
{
    artistName.setText (album.artistName, false);
    upcEan.setText (album.upcEan, false);
    catalogId.setText (album.catalogId, false);
    releaseName.setText (album.albumTitle, false);

    // An empty date leaves the boxes as they were.
    if (album.releaseDate.isNotEmpty())
        setReleaseDate (album.releaseDate);

    // The looked-up release is kept, so the next buildReleaseFromForm starts from it.
    release = album;
}

void RecompilationsContent::resetForm()
{
    // Track rows are not touched here; emptyForm handles them.
    for (auto* field : { &releaseName, &artistName, &upcEan, &catalogId })
        field->getEditor()->clear();

    for (auto* box : dateGroup.getBoxes())
        box->setText ({}, juce::sendNotificationAsync);

    // Forgetting the stored release means a later submission carries nothing from an earlier
    // look-up.
    release = Album();
}

//==============================================================================
void RecompilationsContent::buttonClicked (juce::Button* button)
{
    // Buttons are matched in a fixed order: OK, submit, the first row's button (which adds a row),
    // then the removable rows' buttons (which delete their own row).
    if (button == &urlPopup.getOkButton())
        return lookUpRelease();

    if (button == &submitButton)
        return submitRelease();

    // The new row is numbered after the last one. With 2 rows it becomes "Track 3 URL".
    if (trackRows.size() > 0 && button == &trackRows[0]->getShownButton())
        return addTrackRow (trackRows.size() + 1, {});

    // The return right after deleting keeps the loop from going on over the changed array.
    for (auto* row : trackRows)
        if (row->removable && button == &row->getShownButton())
            return deleteTrackRow (row);
}

void RecompilationsContent::lookUpRelease()
{
    // The popup closes even when no look-up starts.
    urlPopup.setVisible (false);

    if (isBusy())
        return;

    const auto hashid = idFromLink (urlPopup.getEditor().getText());

    // The id goes into the request's path, so only a plain id is sent.
    if (hashid.isEmpty())
    {
        showWarningMessage ("Invalid URL", "The URL " + urlPopup.getEditor().getText().quoted()
                                               + " must link to an Album / EP on Vellum: " + plainIdRule);
        return;
    }

    // The kind of job is recorded before it is launched, so the outcome handler knows which thread
    // to read.
    pendingOperation = lookUpLaunched;
    getAlbumThread.setHashid (hashid);
    lookUpWindow.launch();
}

bool RecompilationsContent::checkForm()
{
    // A release needs its name and at least one of its tracks; the service
    // would make a nameless or empty release of a form sent without them.
    juce::StringArray missing;

    if (releaseName.getText().trim().isEmpty())
        missing.add ("the release name (\"Release Name:\")");

    auto anyTrack = false;

    // A row holding only white space counts as empty.
    for (auto* row : trackRows)
        anyTrack = anyTrack || row->getEditor().getText().trim().isNotEmpty();

    if (! anyTrack)
        missing.add ("the URL of at least one track (\"Track 1 URL\")");

    // With both parts missing, the message reads "Please enter the release name (...) and the URL
    // of at least one track (...)."
    if (! missing.isEmpty())
    {
        showWarningMessage ("Missing Information",
                            "The release was not submitted. Please enter " + missing.joinIntoString (" and ") + ".");
        return false;
    }

    // Each link is checked as the release link is: a text whose last part
    // names no recording must not go out as some id, and the message shows
    // each such row with the text as the user typed it. Empty rows are sent
    // as they are; the service answers for them.
    juce::StringArray invalid;

    for (auto* row : trackRows)
    {
        const auto text = row->getEditor().getText();

        // For example, "host/d e" in Track 2 names "d e". The blank makes it no plain id, so the
        // message shows The Track 2 URL "host/d e".
        if (text.trim().isNotEmpty() && idFromLink (text).isEmpty())
            invalid.add ("The " + row->getLabelText() + " " + text.quoted());
    }

    if (invalid.isEmpty())
        return true;

    showWarningMessage ("Invalid URL", invalid.joinIntoString ("\n")
                                           + (invalid.size() == 1 ? " must link to a recording on Vellum: "
                                                                  : "\nmust each link to a recording on Vellum: ")
                                           + plainIdRule);
    return false;
}

void RecompilationsContent::submitRelease()
{
    // Being busy is checked first, so no warning appears while a job runs.
    if (isBusy() || ! checkForm())
        return;

    pendingOperation = submissionLaunched;
    // The JSON is built from the form as it is now. This also refreshes release, whose title
    // releaseCreated reports.
    uploadThread.setJson (albumJsonText (buildReleaseFromForm()));
    uploadWindow.launch();
}

void RecompilationsContent::handleAsyncUpdate()
{
    // The session ended: the frame says so and empties the page.
    if (UserSession::getInstance().hasEnded() && ! getAlbumThread.wasCancelled() && ! uploadThread.wasCancelled())
        return;

    if (pendingOperation == lookUpLaunched)
    {
        if (getAlbumThread.wasCancelled())
            return showMessage ("Cancelled", "The look-up of the release was cancelled.");

        // A failed look-up leaves what the user typed in place.
        if (getAlbumThread.getStatus() != 200)
        {
            showWarningMessage ("An error occurred", "The release could not be loaded. Please check the URL.");
            return;
        }

        fillFormFromRelease (getAlbumThread.getAlbum());
        return;
    }

    if (pendingOperation == submissionLaunched)
    {
        const auto& serviceMessage = uploadThread.getServiceMessage();

        // Cancelling does not stop the service, so the message cannot say that nothing was made.
        if (uploadThread.wasCancelled())
            showMessage ("Cancelled", "The release was cancelled before the service answered; it may have been created all the same.");
        else if (uploadThread.getStatus() == 200)
            releaseCreated();
        else
            showWarningMessage ("An error occurred", serviceMessage.isNotEmpty() ? serviceMessage : juce::String ("An error has occurred"));
    }
}

void RecompilationsContent::releaseCreated()
{
    // The service answers 200 for a release made; where it says which, so
    // does the message.
    const auto made = uploadThread.getCreatedReleaseName();
    // For example, the title Road made as "abc12" gives: The album was created successfully:
    // "Road" (abc12).
    showMessage ("Success!", made.isEmpty() ? juce::String ("The album was created successfully")
                                            : "The album was created successfully: " + release.albumTitle.quoted()
                                                  + " (" + made + ").");

    // The release is made: a second click must not make another.
    emptyForm();
}

void RecompilationsContent::forgetUser()
{
    // The look-up link is cleared as well, unlike in emptyForm.
    urlPopup.getEditor().clear();
    urlPopup.setVisible (false);
    emptyForm();
}

void RecompilationsContent::emptyForm()
{
    // Row 1 stays because it holds the add button. The first-row access below relies on it, since
    // the constructor creates it and nothing deletes it.
    while (trackRows.size() > 1)
        trackRows.removeLast();

    trackRows.getFirst()->getEditor().clear();
    resetForm();
    layOutAgain();
}

void RecompilationsContent::visibilityChanged()
{
    // Showing or hiding the page clears the fields, the date and the stored release, but not the
    // track rows.
    resetForm();
}

//==============================================================================
void RecompilationsContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.setColour (ThemePalette::frameGrey());
    g.drawRect (getLocalBounds(), 1);
    g.setColour (ThemePalette::text());
    // This draws a 2-pixel rule under the edit button, 50 pixels in from each side.
    g.fillRect (50, 75, getWidth() - 100, 2);
}

void RecompilationsContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // a is the width inside the 50-pixel margins, never negative. For example, width 900 gives a
    // 800 and half 400. Left fields are 395 wide and right fields start at 450, which leaves a
    // 5-pixel gap.
    const auto a = juce::jmax (0, w - 100);
    const auto half = a / 2;

    urlPopup.setBounds (getLocalBounds().withSizeKeepingCentre (300, 200));
    helpButton.setBounds (w - 115, 10, 65, 55);
    editButton.setBounds (50, 25, juce::jmin (a, 200), 40);

    artistName.setBounds (50, 105, juce::jmax (0, half - 5), 24);
    releaseName.setBounds (50 + half, 105, half, 24);
    upcEan.setBounds (50, 139, juce::jmax (0, half - 5), 24);
    catalogId.setBounds (50 + half, 139, half, 24);

    dateGroup.setBounds (50, 173, half, 24);

    for (int k = 0; k < trackRows.size(); ++k)
        trackRows[k]->setBounds (50, 217 + 34 * k, a, 24);

    // The submit button is right-aligned to the form's column and kept 25 pixels above the bottom.
    submitButton.setBounds (50 + a - 150, juce::jmax (0, h - 65), 150, 40);
}
