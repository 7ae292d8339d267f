#include "publishing/UploadContainer.h"

#include "ui/Dialogs.h"
#include "documents/RinReader.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"
#include "publishing/JsonObjectText.h"
#include "publishing/UploadChecks.h"
#include "service/UserSession.h"
#include "ui/CommandMessages.h"

namespace
{
    constexpr int rinRowHeight = 50;
    constexpr int releaseRowHeight = 70;
}

//==============================================================================
juce::Font UploadContainer::ButtonsTheme::getTextButtonFont (juce::TextButton& button, int)
{
    if (isColourButton (button))
        return getColourButtonFont();

    return getMontserratSemiBoldFont().withHeight (18.0f);
}

//==============================================================================
UploadContainer::UploadContainer()
{
    setComponentID ("Upload Credits");
    setLookAndFeel (&theme);

    addAndMakeVisible (selectFiles);
    uploadButton.setComponentID ("UPLOAD");
    addAndMakeVisible (uploadButton);
    uploadButton.setEnabled (false);
    addAndMakeVisible (options);
    addAndMakeVisible (additionalEmails);
    addAndMakeVisible (terms);
    addChildComponent (verification);
    addChildComponent (attribution);

    uploadButton.onClick = [this] { startUpload(); };
    selectFiles.getSelectButton().onClick = [this] { selectFiles.chooseRinFiles(); };

    // A run asked for again once the last one's window has closed.
    uploadWindow.onClose = [this] (bool)
    {
        if (std::exchange (launchAgainOnClose, false))
            uploadWindow.launch();
    };

    // Nobody else hears of the log's upload, so a cancelled one is said here.
    logWindow.onClose = [this] (bool)
    {
        if (logSender.wasCancelled())
            showMessage ("Cancelled", "The error logs were not sent.");
    };
}

UploadContainer::~UploadContainer()
{
    setLookAndFeel (nullptr);
    cancelPendingUpdate();
}

//==============================================================================
void UploadContainer::resized()
{
    const auto r = selectFiles.getRinRows().size();
    const auto e = selectFiles.getReleaseRows().size();
    const auto withReleases = e > 0;

    // The page grows with its rows; the viewport scrolls what does not fit.
    const auto minimumHeight = withReleases ? rinRowHeight * r + releaseRowHeight * e + 1075
                                            : rinRowHeight * r + 975;

    if (getHeight() < minimumHeight)
    {
        setBounds (getX(), getY(), getWidth(), minimumHeight);
        return;
    }

    const auto x = 50;
    const auto width = getWidth() - 100;
    auto y = 50;

    auto place = [&] (juce::Component& section, int height, int gapAfter)
    {
        const auto shown = juce::jlimit (0, height, getHeight() - y);
        section.setBounds (x, y, width, shown);
        y += shown + gapAfter;
    };

    place (selectFiles, withReleases ? rinRowHeight * r + releaseRowHeight * e + 250 : rinRowHeight * r + 150, 10);
    place (additionalEmails, 150, 10);
    place (options, 200, 10);
    place (terms, 275, 0);

    uploadButton.setBounds (x + width - 130, getHeight() - 100, 130, 50);

    verification.setBounds (getLocalBounds());
    attribution.setBounds (getLocalBounds());
}

void UploadContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void UploadContainer::parentHierarchyChanged()
{
    // Leaving the page empties it; the attribution box goes with the images
    // it was asked for.
    if (getParentComponent() == nullptr)
    {
        attribution.discardAndClose();

        // After an upload that did not go through, what the user chose stays
        // for the next try: its message may send the user to another page
        // first, to restore a file or delete an entry.
        resetPage (! keptAfterFailure);
    }
}

//==============================================================================
void UploadContainer::buttonClicked (juce::Button* button)
{
    if (button == &attribution.getOkButton())
    {
        storeAttributedImages();
        return;
    }

    if (button == &attribution.getCancelButton())
    {
        dropWaitingImages();
        return;
    }

    uploadButton.setEnabled (terms.allConsentsGiven());
}

void UploadContainer::handleCommandMessage (int commandId)
{
    if (commandId == CommandMessages::attributionQuestion)
        askForAttribution();
    else if (commandId == CommandMessages::verificationChosen)
        lockCheckAndUpload();
}

//==============================================================================
void UploadContainer::startUpload()
{
    if (isBusy() || ! checkReleaseDates())
        return;

    if (! checkTrackNumbers())
        return;

    verification.toFront (false);
    verification.setVisible (true);
}

bool UploadContainer::checkReleaseDates()
{
    const auto conflict = UploadChecks::findReleaseDateConflict (releaseRows(), readSelectedFiles());

    if (! conflict.has_value())
        return true;

    showWarningMessage ("Inconsistent Release Dates Detected",
                        "There are conflicting release dates entered for the album: " + *conflict
                            + ". Please check the RIN files associated with this album to make sure the dates are correct.");
    return false;
}

bool UploadContainer::checkTrackNumbers()
{
    const auto conflicts = UploadChecks::describeTrackConflicts (releaseRows(), readSelectedFiles());

    if (conflicts.isEmpty())
        return true;

    showMessage ("Conflicting track numbers found",
                 conflicts + "\n\nPlease return to Prepare Credits and make sure all track numbers are correct");
    return false;
}

void UploadContainer::lockCheckAndUpload()
{
    if (options.lockEditing.toggle.getToggleState() && verification.getVerificationType() == "published_details")
    {
        showWarningMessage ("Cannot Lock Entry", "Only Authorizing Agents can lock an entry.");
        return;
    }

    confirmReleasesAndUpload();
}

void UploadContainer::confirmReleasesAndUpload()
{
    if (selectFiles.getReleaseRows().size() > 1
        && ! Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon,
                                         "Multiple Releases Selected",
                                         "You have selected to upload RIN files from multiple releases. "
                                         "Are you sure this is what you want to do?",
                                         "OK", "Cancel"))
        return;

    prepareUploadInputs();
    uploadWindow.launch();
}

void UploadContainer::prepareUploadInputs()
{
    juce::StringArray paths;

    for (const auto& file : selectFiles.getSelectedFiles())
        paths.add (file.getFullPathName());

    juce::Array<UploadRow> rinRows, releaseRows;

    for (auto* row : selectFiles.getRinRows())
        rinRows.add (row->toUploadRow());

    for (auto* row : selectFiles.getReleaseRows())
        releaseRows.add (row->toUploadRow());

    uploadThread.setRinFiles (paths);
    uploadThread.setRecordingImages (rinRows);
    uploadThread.setAlbumImages (releaseRows);
    uploadThread.setVerification (jsonObjectText (verification.getVerificationType(), "1", true));
    uploadThread.setReleaseDescriptions (selectFiles.getReleaseDescriptions());
    uploadThread.setPublicFlag (options.makePrivate.toggle.getToggleState() ? "0" : "1");
    uploadThread.setLockFlag (options.lockEditing.toggle.getToggleState() ? "1" : "0");
    uploadThread.setEmails (additionalEmails.buildEmailsJson());
}

//==============================================================================
void UploadContainer::askForAttribution()
{
    if (Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon,
                                    "Do these images need image credits / attribution?",
                                    "Click Yes to add image attributions",
                                    "Yes", "No"))
    {
        // The row whose images are to be credited comes into view first; the
        // box then opens in the middle of what the page shows.
        for (auto* row : allRows())
        {
            if (row->hasImagesAwaitingCredit())
            {
                scrollIntoView (*row, row->getLocalBounds());
                break;
            }
        }

        attribution.toFront (true);
        attribution.setVisible (true);
        return;
    }

    dropWaitingImages();
}

void UploadContainer::storeAttributedImages()
{
    // The credit belongs to the images of the row that asked for it.
    const auto given = attribution.getAttribution();

    for (auto* row : allRows())
    {
        if (row->hasImagesAwaitingCredit())
        {
            row->creditWaitingImages (given);
            return;
        }
    }
}

void UploadContainer::dropWaitingImages()
{
    // "No" or "CANCEL": the images just attached go up without a credit,
    // whatever another attachment of the same file was credited with.
    for (auto* row : allRows())
        row->creditWaitingImages ({});
}

//==============================================================================
void UploadContainer::handleAsyncUpdate()
{
    showUploadOutcome();

    // The user must know when what went up could not be remembered: after
    // a restart those files would be sent as new.
    if (const auto& problem = uploadThread.getHistoryProblem(); problem.isNotEmpty())
        showWarningMessage ("An error occurred", problem);
}

void UploadContainer::showUploadOutcome()
{
    // The session ended: the frame says so and empties the page; no log of
    // a session the service refused is worth sending. What went up before
    // it ended is said here.
    if (uploadThread.hasFailed() && ! uploadThread.wasCancelled() && UserSession::getInstance().hasEnded())
    {
        if (uploadThread.hasSentAnything())
            showMessage ("Upload Stopped", describeEndedSession());

        resetPage (false);
        return;
    }

    if (! uploadThread.hasFailed())
    {
        // What the run sent, and what it did not send because the service
        // holds it already, as it is now.
        juce::StringArray paragraphs;
        paragraphs.add (uploadThread.hasSentAnything() ? "Your data was successfully uploaded"
                                                       : "Nothing was sent: every file is already published as it is now.");

        if (const auto& earlier = uploadThread.getAlreadyPublished(); ! earlier.isEmpty())
            paragraphs.add ("Already published by an earlier upload, and not sent again: " + earlier.joinIntoString ("; ") + ".");

        paragraphs.addArray (uploadThread.getSameRecordingNotes());
        paragraphs.addArray (uploadThread.getOptionNotes());
        showMessage (uploadThread.hasSentAnything() ? "Success!" : "Already published", paragraphs.joinIntoString ("\n\n"));
        resetPage (true);
        return;
    }

    // Files that an upload without an answer may have published, and that
    // the look-up does not show: the user looks, and decides.
    if (const auto& unsure = uploadThread.getFilesToConfirm(); ! unsure.isEmpty() && ! uploadThread.wasCancelled())
    {
        const auto one = unsure.size() == 1;

        if (Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "Upload Again?",
                                        namesOf (unsure) + (one ? " was" : " were") + " sent by an earlier upload that got "
                                        "no answer, and may have been published, although the service does not list "
                                        + (one ? "it" : "them") + " among your published recordings yet. Look for "
                                        + (one ? "it" : "them") + " on \"Published Credits\" before "
                                        + (one ? "it is" : "they are") + " sent again.\n\nUpload "
                                        + (one ? "it" : "them") + " as new now?",
                                        "Upload as New", "Cancel"))
        {
            uploadThread.confirmNewUploads (unsure);
            launchAgain();
            return;
        }

        resetPage (false);
        return;
    }

    // What went up stays up: it leaves the selection, so that uploading again
    // sends only the rest.
    const auto published = describePublishedFiles (uploadThread.wasCancelled() ? "the upload was cancelled" : "the failure");

    if (! uploadThread.getPublishedFiles().isEmpty())
        selectFiles.removeFiles (uploadThread.getPublishedFiles());

    if (uploadThread.wasCancelled())
    {
        const juce::String cancelled ("The upload was cancelled.");
        showMessage ("Cancelled", published.isEmpty() ? cancelled : cancelled + "\n\n" + published);
    }
    else if (uploadThread.isServerError() || uploadThread.getServerMessage().isEmpty())
    {
        const auto text = describeFailure() + (published.isEmpty() ? juce::String() : "\n\n" + published)
                        + "\n\nWould you like to send the error logs to be reviewed?";

        if (Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "An error occurred", text, "OK", "Cancel"))
            logWindow.launch();
    }
    else
    {
        const auto message = uploadThread.getServerMessage();
        showMessage ("An error occurred", published.isEmpty() ? message : message + "\n\n" + published);
    }

    resetPage (false);
}

void UploadContainer::launchAgain()
{
    // The last run's thread may still be finishing behind its window.
    if (uploadThread.isThreadRunning() || uploadWindow.getAlertWindow().isVisible())
        launchAgainOnClose = true;
    else
        uploadWindow.launch();
}

juce::String UploadContainer::describeEndedSession() const
{
    juce::StringArray paragraphs { "Your session ended during the upload." };

    if (const auto& published = uploadThread.getPublishedFiles(); ! published.isEmpty())
        paragraphs.add ("Published before it ended: " + namesOf (published) + ".");

    if (const auto& unsent = uploadThread.getUnsentParts(); ! unsent.isEmpty())
        paragraphs.add (unsent.joinIntoString (" "));

    if (const auto notSent = uploadThread.getFilesNotSent(); ! notSent.isEmpty())
        paragraphs.add ("Not sent: " + namesOf (notSent) + ". Log in again and upload "
                        + (notSent.size() == 1 ? "it." : "them."));

    return paragraphs.joinIntoString ("\n\n");
}

juce::String UploadContainer::describeFailure() const
{
    const auto status = uploadThread.getFailedStatus();
    const auto message = uploadThread.getServerMessage();

    if (uploadThread.hadUnreadableReply())
        return "The upload failed: the service's reply could not be read.";

    if (status == 0)
        return "The upload failed: the service did not answer.";

    return "The upload failed: the service answered with the status " + juce::String (status)
         + (message.isEmpty() ? juce::String (".") : " (" + message.quoted() + ").");
}

juce::String UploadContainer::namesOf (const juce::StringArray& paths)
{
    juce::StringArray names;

    for (const auto& path : paths)
        names.add (juce::File (path).getFileName().quoted());

    return names.joinIntoString (", ");
}

juce::String UploadContainer::describePublishedFiles (const juce::String& ending) const
{
    const auto& paths = uploadThread.getPublishedFiles();
    const auto& unsent = uploadThread.getUnsentParts();

    const auto& options = uploadThread.getOptionNotes();

    if (paths.isEmpty() && unsent.isEmpty())
        return options.joinIntoString (" ");

    juce::StringArray sentences;

    if (! paths.isEmpty())
        sentences.add ("Published before " + ending + ", and taken out of the selection: " + namesOf (paths) + ".");

    sentences.addArray (unsent);
    sentences.add ("Uploading again sends only what did not go up.");
    sentences.addArray (options);
    return sentences.joinIntoString (" ");
}

void UploadContainer::forgetUser()
{
    verification.setVisible (false);
    attribution.discardAndClose();
    resetPage (true);

    // What went up was the last user's: it stays in that user's record, and
    // the next upload reads the record of its own user.
    uploadThread.forgetSentFiles();
}

void UploadContainer::resetPage (bool clearSelections)
{
    keptAfterFailure = ! clearSelections;

    if (clearSelections)
    {
        // What went up is not forgotten with the page: the worker keeps it
        // for this user, so that selecting the files again sends only the rest.
        selectFiles.clearSelection();
        options.switchOff();
        additionalEmails.clear();
    }

    terms.withdrawConsents();
    uploadButton.setEnabled (false);
    resized();

    if (auto* viewport = findEnclosingViewport (*this))
        viewport->resized();
}

//==============================================================================
juce::Array<UploadChecks::ReleaseRow> UploadContainer::releaseRows() const
{
    juce::Array<UploadChecks::ReleaseRow> rows;

    for (auto* row : selectFiles.getReleaseRows())
        rows.add ({ row->getReleaseTitle(), row->getReleaseArtist() });

    return rows;
}

juce::Array<RecordingDetails> UploadContainer::readSelectedFiles() const
{
    juce::Array<RecordingDetails> records;

    // Quiet reads: the selection named every file it could not take.
    for (const auto& file : selectFiles.getSelectedFiles())
    {
        RinReadNotes notes;
        records.add (readRinFileQuietly (file, notes).details);
    }

    return records;
}

juce::Array<RinListEntry*> UploadContainer::allRows() const
{
    juce::Array<RinListEntry*> rows;

    for (auto* row : selectFiles.getRinRows())
        rows.add (row);

    for (auto* row : selectFiles.getReleaseRows())
        rows.add (row);

    return rows;
}
