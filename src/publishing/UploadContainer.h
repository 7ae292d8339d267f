#pragma once

#include "look/BrdlColourButton.h"
#include "look/BrdlViewportChild.h"
#include "look/LightTheme.h"
#include "look/ProgressWindow.h"
#include "publishing/AdditionalEmailsComponent.h"
#include "publishing/AttributionComponent.h"
#include "publishing/OptionsComponent.h"
#include "publishing/SelectFilesComponent.h"
#include "publishing/TermsComponent.h"
#include "publishing/UploadChecks.h"
#include "publishing/VerificationComponent.h"
#include "service/LogSender.h"
#include "service/UploadThread.h"

/** The "Upload Credits" page: the selected RIN files with their images and
    release descriptions, notice addresses, options and consents. UPLOAD
    checks the files, asks how the credits were verified, checks the lock
    permission and hands everything to the upload worker; the result is shown
    when the worker ends, and the page resets itself. Leaving the page empties
    it, unless the last upload did not go through: then what was chosen stays
    for the next try. */
class UploadContainer : public BrdlViewportChild,
                        public juce::AsyncUpdater,
                        public juce::Button::Listener
{
public:
    UploadContainer();
    ~UploadContainer() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void parentHierarchyChanged() override;

    /** 1024: a row attached images; 1025: the verification was chosen. */
    void handleCommandMessage (int commandId) override;

    /** The consent toggles and the attribution overlay's "OK" and "CANCEL". */
    void buttonClicked (juce::Button* button) override;

    /** The upload worker has ended. */
    void handleAsyncUpdate() override;

    /** Empties the page of everything the last user chose or typed, the
        attributions and the open overlays included, and lets go of that
        user's upload history, which stays in the user's own file. */
    void forgetUser();

    /** True while an upload runs. */
    bool isUploading() const { return uploadThread.isThreadRunning(); }

    /** True while the upload or the log sender runs, or the upload's outcome
        has not been read yet: no new run starts before then. */
    bool isBusy() const { return uploadThread.isThreadRunning() || logSender.isThreadRunning() || isUpdatePending(); }

    /** True while the description or the attribution box is open: a file
        handed over by a second launch waits until it closes. */
    bool isBoxOpen() const noexcept { return attribution.isVisible() || selectFiles.isDescriptionOpen(); }

private:
    /** Coloured buttons in the DIN face, other text buttons in Montserrat. */
    class ButtonsTheme : public LightTheme
    {
    public:
        juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    };

    void startUpload();
    void showUploadOutcome();
    bool checkReleaseDates();
    bool checkTrackNumbers();
    void askForAttribution();
    void storeAttributedImages();
    void dropWaitingImages();
    juce::String describePublishedFiles (const juce::String& ending) const;
    juce::String describeEndedSession() const;
    void launchAgain();
    juce::String describeFailure() const;
    static juce::String namesOf (const juce::StringArray& paths);
    void lockCheckAndUpload();
    void confirmReleasesAndUpload();
    void prepareUploadInputs();
    void resetPage (bool clearSelections);

    juce::Array<UploadChecks::ReleaseRow> releaseRows() const;
    juce::Array<RecordingDetails> readSelectedFiles() const;
    juce::Array<RinListEntry*> allRows() const;

    SelectFilesComponent selectFiles;
    AdditionalEmailsComponent additionalEmails;
    OptionsComponent options;
    TermsComponent terms { this };
    VerificationComponent verification;
    AttributionComponent attribution { this };
    BrdlColourButton uploadButton { "UPLOAD", juce::Colour (0xff29abe2), false, juce::Colours::white };
    UploadThread uploadThread { this };
    LogSender logSender;
    ProgressWindow uploadWindow { uploadThread, "Uploading", true };
    ProgressWindow logWindow { logSender, "Sending...", true };
    ButtonsTheme theme;

    // The last upload did not go through: leaving the page keeps the selection.
    bool keptAfterFailure = false;

    // The user asked for a run again before the last one's window closed.
    bool launchAgainOnClose = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadContainer)
};
