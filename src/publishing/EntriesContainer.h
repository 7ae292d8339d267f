#pragma once

#include "look/BrdlViewportChild.h"
#include "look/ProgressWindow.h"
#include "look/SvgButton.h"
#include "look/VellumTextEditor.h"
#include "publishing/RecordingEntriesComponent.h"
#include "publishing/RecordingReleasesComponent.h"
#include "service/DeleteEntriesThread.h"
#include "service/GetEntriesThread.h"
#include "service/UpdateThread.h"

/** The "Published Credits" page: the releases that the user's recordings
    appear on and the recordings themselves, a search over them, and the
    actions picked in the lists' action boxes. Each request runs on a worker
    behind a modal progress window; the outcome is shown in a message box and
    a success reloads the lists. */
class EntriesContainer : public BrdlViewportChild,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public juce::AsyncUpdater,
                         public juce::Timer
{
public:
    EntriesContainer();
    ~EntriesContainer() override;

    //==============================================================================
    /** The texts that the recordings list shows in its status column:
        "Public" or "Private", " / ", then "Locked" or "Unlocked". A flag counts
        as set only when its leading digits read 1. */
    static juce::String statusText (const juce::String& isPublic, const juce::String& isLocked);

    /** What the next asynchronous update reports; 0 before the first request. */
    enum Operation
    {
        loadOperation = 1,
        recordingUpdateOperation,
        recordingDeleteOperation,
        releaseUpdateOperation,
        releaseDeleteOperation
    };

    int getPendingOperation() const noexcept { return pendingOperation; }

    /** True while one of the page's requests runs, or its outcome has not
        been taken yet: no other request may start before then. */
    bool isBusy() const;

    /** True while a download of either list is under way or its outcome has
        not been told yet. */
    bool isDownloadUnderWay() const { return recordingsList.isDownloadUnderWay() || releasesList.isDownloadUnderWay(); }

    /** Empties the search field and the term of the next load, and makes the
        field editable: a new log-in lists all of that user's entries. */
    void clearSearch();

    /** Empties the lists and the search, and drops a load still to come:
        nothing of the last user stays readable. */
    void forgetUser();

    /** Fills both lists with the entries of a list reply and their releases,
        as a finished load does, and lays the page out for them. */
    void showEntries (const juce::Array<RecordingDetails>& entries, const juce::Array<juce::Array<Album>>& entryAlbums);

    RecordingEntriesComponent& getRecordingsList() noexcept { return recordingsList; }
    RecordingReleasesComponent& getReleasesList() noexcept  { return releasesList; }

    /** The line beside the search field that says why the lists show less
        than the service sent, or nothing at all; empty when they show it all. */
    juce::String getListNote() const { return listNote.getText(); }

    /** That line for a list as it was loaded: what was left out and why,
        that nothing matches the search, or that there is nothing yet. */
    static juce::String listNoteFor (bool loaded, int entriesShown, const EntryListReader::LeftOut& leftOut,
                                     const juce::String& searchTerm);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** CommandMessages::reloadEntries loads the lists. */
    void handleCommandMessage (int commandId) override;

    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

private:
    void loadEntries();
    void runRecordingAction (const juce::String& entryId, RecordingEntry::Action action);
    void runReleaseAction (const juce::String& entryId, ReleaseEntry::Action action);
    void launchFlagChange (const juce::String& model, const juce::String& entryId, const juce::String& property, const juce::String& value);
    void launchDelete (const juce::String& model, const juce::String& entryId);

    /** Asks before a delete; true when the user chose to delete. */
    bool confirmDelete (const juce::String& kind, const juce::String& entryName);
    void reportResult (bool succeeded, const juce::String& successText, const juce::String& failureText);

    /** What to tell the user when the pending operation's run was cancelled;
        empty when it was not. */
    juce::String cancellationText() const;

    void rebuildLists();
    bool refuseWhileBusy();

    RecordingEntriesComponent recordingsList;
    RecordingReleasesComponent releasesList;
    GetEntriesThread listWorker { this };
    DeleteEntriesThread deleteWorker { this };
    UpdateThread flagWorker { this };
    ProgressWindow listWindow { listWorker, "Fetching Entries...", true };
    ProgressWindow deleteWindow { deleteWorker, "Fetching Entries...", true };
    ProgressWindow flagWindow { flagWorker, "Loading...", true };
    int pendingOperation = 0;
    VellumTextEditor searchEditor;
    SvgButton searchButton;
    juce::Label listNote;

    // The worker forgets its search term after each run; the page keeps the
    // last one submitted so that every load lists what the user was looking at.
    juce::String lastSearchTerm;

    bool discardRunningLoad = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntriesContainer)
};
