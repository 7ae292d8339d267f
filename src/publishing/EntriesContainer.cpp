/*
 * Runs the Published Credits page. A search starts a list load, and each choice in a row's action
 * box becomes a flag change or, once confirmed, a delete. Each request goes to one of three worker
 * threads through its progress window, and pendingOperation records which one so that
 * handleAsyncUpdate knows whose outcome to read. isBusy holds back new requests until that outcome
 * has been read. After a successful change the timer reloads the lists as soon as nothing is busy,
 * and forgetUser marks a running load so that its rows are dropped.
 */
#include "publishing/EntriesContainer.h"

#include "VellumBinaryData.h"
#include "ui/Dialogs.h"
#include "service/UserSession.h"
#include "look/EmbeddedFonts.h"
#include "look/NavigationButtonsHost.h"
#include "look/ThemePalette.h"
#include "ui/CommandMessages.h"

#include <set>
#include <utility>

namespace
{
    /** One flag change that an action box offers. */
    template <typename Action>
    struct FlagAction
    {
        // The action-box choice that this entry answers.
        Action action;
        // The field sent to the service, and the value it is set to.
        const char* property;
        const char* value;
    };

    // The service takes the values as JSON strings, not numbers.
    using RecordingAction = RecordingEntry::Action;
    // Only flag changes are listed here. An action absent from the table, such as remove, falls
    // through to the delete branch.
    const FlagAction<RecordingAction> recordingFlagActions[] = {
        { RecordingAction::lock,              "is_locked",     "1" },
        { RecordingAction::unlock,            "is_locked",     "0" },
        { RecordingAction::makeSearchable,    "is_searchable", "1" },
        { RecordingAction::makeNonSearchable, "is_searchable", "0" },
        { RecordingAction::makePublic,        "is_public",     "1" },
        { RecordingAction::makePrivate,       "is_public",     "0" },
    };

    using ReleaseAction = ReleaseEntry::Action;
    const FlagAction<ReleaseAction> releaseFlagActions[] = {
        { ReleaseAction::lock,        "is_locked", "1" },
        { ReleaseAction::unlock,      "is_locked", "0" },
        { ReleaseAction::makePublic,  "is_public", "1" },
        { ReleaseAction::makePrivate, "is_public", "0" },
    };

    // The timer period, in milliseconds, for starting a load. A timer callback that finds the page
    // busy waits for the next tick.
    constexpr int reloadDelayMs = 100;

    /** A failure text followed by what the service said about it, when it said anything. */
    juce::String withServiceMessage (const juce::String& text, const juce::String& serviceMessage)
    {
        // With an empty service message the text is returned alone; otherwise a blank line
        // separates the two.
        return serviceMessage.isEmpty() ? text : text + "\n\n" + serviceMessage;
    }

    // Returns the first entry whose action matches, or nullptr when the action has no flag change.
    template <typename Action, size_t size>
    const FlagAction<Action>* findFlagAction (const FlagAction<Action> (&actions)[size], Action action)
    {
        for (const auto& candidate : actions)
            if (candidate.action == action)
                return &candidate;

        return nullptr;
    }
}

namespace
{
    juce::String searchIconSvg()
    {
        // The same embedded SVG, read as UTF-8, is drawn in all three of the button's states.
        return juce::String::fromUTF8 (VellumBinaryData::SearchIcon_svg, VellumBinaryData::SearchIcon_svgSize);
    }
}

EntriesContainer::EntriesContainer()
    : searchButton (searchIconSvg(), searchIconSvg(), searchIconSvg(), false)
{
    setComponentID ("Published Credits");

    addAndMakeVisible (recordingsList);
    addAndMakeVisible (releasesList);

    // A row's choice comes with its entry and action.
    recordingsList.onAction = [this] (const juce::String& entryId, RecordingEntry::Action action) { runRecordingAction (entryId, action); };
    releasesList.onAction = [this] (const juce::String& entryId, ReleaseEntry::Action action) { runReleaseAction (entryId, action); };

    searchEditor.setComponentID ("Search Text");
    searchEditor.setFont (getMontserratRegularFont().withHeight (18.0f));
    // The left 30 pixels hold the search button.
    searchEditor.setBorder (juce::BorderSize<int> (3, 30, 1, 3));
    // The search field's listener only reacts to Return, which clicks the search button.
    searchEditor.addListener (this);
    addAndMakeVisible (searchEditor);

    searchButton.setComponentID ("Search");
    // A click reaches buttonClicked, which saves the term and loads.
    searchButton.addListener (this);
    addAndMakeVisible (searchButton);

    listNote.setComponentID ("List Note");
    listNote.setFont (getMontserratRegularFont().withHeight (16.0f));
    listNote.setColour (juce::Label::textColourId, ThemePalette::text());
    listNote.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    listNote.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    listNote.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (listNote);
}

EntriesContainer::~EntriesContainer()
{
    // Both stop here, before the members are destroyed, so neither timerCallback nor
    // handleAsyncUpdate runs against a half-destroyed page.
    stopTimer();
    cancelPendingUpdate();
}

juce::String EntriesContainer::statusText (const juce::String& isPublic, const juce::String& isLocked)
{
    // getIntValue reads only the leading digits. So ("1", "0") gives "Public / Unlocked", while
    // "", "0" or "true" count as not set.
    return juce::String (isPublic.getIntValue() == 1 ? "Public" : "Private")
         + " / "
         + (isLocked.getIntValue() == 1 ? "Locked" : "Unlocked");
}

//==============================================================================
void EntriesContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void EntriesContainer::resized()
{
    // For example, 3 release rows give max (50, 150 + 155) = 305, and 0 recording rows give 155.
    // The page then wants 305 + 155 + 200 = 660 pixels.
    const auto releasesHeight = juce::jmax (50, 50 * releasesList.getNumRows() + 155);
    const auto recordingsHeight = juce::jmax (100, 50 * recordingsList.getNumRows() + 155);
    const auto wantedHeight = releasesHeight + recordingsHeight + 200;

    // The page grows to hold every row, and never shrinks.
    if (wantedHeight > getHeight())
    {
        // The size really changes here, so JUCE calls resized() again and that call lays the
        // children out. Returning avoids laying them out twice.
        setSize (getWidth(), wantedHeight);
        return;
    }

    auto area = getLocalBounds();
    area.removeFromTop (25);
    area.removeFromRight (50);
    area.removeFromLeft (50);

    auto searchRow = area.removeFromTop (35);
    // The search field takes up to 400 pixels at the right of the row; the note gets what is left.
    const auto editorBounds = searchRow.removeFromRight (juce::jmin (searchRow.getWidth(), 400));
    searchEditor.setBounds (editorBounds);
    listNote.setBounds (searchRow.withTrimmedRight (20));
    // The button sits inside the field's 30-pixel left border, inset by 1 pixel (y 26 is the
    // 25-pixel top margin plus 1). It is 28 pixels wide unless the field is narrower.
    searchButton.setBounds (editorBounds.getX() + 1, 26, juce::jmax (0, juce::jmin (editorBounds.getWidth(), 30) - 2), 33);

    area.removeFromTop (10);
    releasesList.setBounds (area.removeFromTop (releasesHeight));
    area.removeFromTop (50);
    recordingsList.setBounds (area.removeFromTop (recordingsHeight));
}

//==============================================================================
void EntriesContainer::handleCommandMessage (int commandId)
{
    // The timer is used instead of loading at once, so a reload asked for while another request
    // runs waits for it instead of overwriting its outcome.
    if (commandId == CommandMessages::reloadEntries)
        startTimer (reloadDelayMs);
}

void EntriesContainer::timerCallback()
{
    // Another request still runs: try again at the next tick.
    if (isBusy())
        return;

    // The timer is stopped before the load, so each reload request leads to one load.
    stopTimer();
    loadEntries();
}

void EntriesContainer::buttonClicked (juce::Button* button)
{
    if (button != &searchButton)
        return;

    // The term is taken at the click. Later reloads, including those after a change, reuse it
    // until clearSearch empties it.
    lastSearchTerm = searchEditor.getText();

    if (isBusy())
        startTimer (reloadDelayMs);
    else
        loadEntries();
}

void EntriesContainer::clearSearch()
{
    searchEditor.clear();
    // The field is made editable again, whatever set it read-only before.
    searchEditor.setReadOnly (false);
    lastSearchTerm.clear();
}

void EntriesContainer::forgetUser()
{
    stopTimer();

    // A load still under way belongs to the last user: its rows must not show.
    discardRunningLoad = listWorker.isThreadRunning() || (pendingOperation == loadOperation && isUpdatePending());
    clearSearch();
    recordingsList.clear();
    releasesList.clear();
    listNote.setText ({}, juce::dontSendNotification);
    // The emptied lists are laid out again, but the page keeps its height because resized() only
    // grows it.
    resized();
}

void EntriesContainer::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return runs the same path as a click, through buttonClicked.
    if (&editor == &searchEditor)
        searchButton.triggerClick();
}

bool EntriesContainer::isBusy() const
{
    // A worker's outcome stays in its members until the update has read it:
    // a request started before then would overwrite them while they are read.
    return listWorker.isThreadRunning() || deleteWorker.isThreadRunning() || flagWorker.isThreadRunning()
        || isUpdatePending();
}

bool EntriesContainer::refuseWhileBusy()
{
    // The progress window keeps the user out while a request runs; an action
    // that still slips through must not take over the report of that request.
    if (! isBusy())
        return false;

    // The request already under way keeps its pendingOperation, so its outcome is still reported
    // as its own.
    showWarningMessage ("Please wait", "Another request is still under way. Please try again when it has finished.");
    return true;
}

void EntriesContainer::loadEntries()
{
    juce::String userId;

    try
    {
        // When the credentials cannot be read, the exception's text is shown and nothing is
        // loaded, so pendingOperation keeps its old value.
        userId = UserSession::getInstance().getCredentials().id;
    }
    catch (const std::exception& e)
    {
        showWarningMessage ("An error occurred", e.what());
        return;
    }

    // The load asks only for the "recordings" model; the releases list is built from the albums
    // that come with each recording.
    listWorker.setModel ("recordings");
    listWorker.setUserId (userId);
    listWorker.setSearchTerm (lastSearchTerm);
    listWindow.launch();
    pendingOperation = loadOperation;
}

//==============================================================================
void EntriesContainer::runRecordingAction (const juce::String& entryId, RecordingEntry::Action action)
{
    if (refuseWhileBusy())
        return;

    // This is set before anything launches so that handleAsyncUpdate reads the flag worker.
    // launchDelete replaces it with a delete operation, and a declined delete launches no worker.
    pendingOperation = recordingUpdateOperation;

    // The flag table is checked first. Only remove can reach the confirmation.
    if (auto* flag = findFlagAction (recordingFlagActions, action))
        launchFlagChange ("recordings", entryId, flag->property, flag->value);
    else if (action == RecordingAction::remove && confirmDelete ("Recording", recordingsList.getEntryName (entryId)))
        launchDelete ("recordings", entryId);
}

void EntriesContainer::runReleaseAction (const juce::String& entryId, ReleaseEntry::Action action)
{
    if (refuseWhileBusy())
        return;

    pendingOperation = releaseUpdateOperation;

    // On the service, releases are the "albums" model.
    if (auto* flag = findFlagAction (releaseFlagActions, action))
        launchFlagChange ("albums", entryId, flag->property, flag->value);
    else if (action == ReleaseAction::remove && confirmDelete ("Release", releasesList.getEntryName (entryId)))
        launchDelete ("albums", entryId);
}

bool EntriesContainer::confirmDelete (const juce::String& kind, const juce::String& entryName)
{
    // One misplaced choice in an action box would remove published credits
    // for good, so a delete asks first, naming what it removes.
    return Dialogs::get().askQuestion (juce::MessageBoxIconType::WarningIcon,
                                       "Delete " + kind,
                                       "Delete the " + kind.toLowerCase() + " " + entryName
                                           + " from the service? Its published credits cannot be restored.",
                                       "Delete",
                                       "Cancel");
}

void EntriesContainer::launchFlagChange (const juce::String& model,
                                         const juce::String& entryId,
                                         const juce::String& property,
                                         const juce::String& value)
{
    flagWorker.setModel (model);
    flagWorker.setHashid (entryId);
    // The body carries one property with its value as a string, as the tables give it.
    flagWorker.buildSinglePropertyJson (property, value);
    flagWindow.launch();
}

void EntriesContainer::launchDelete (const juce::String& model, const juce::String& entryId)
{
    deleteWorker.setHashid (entryId);
    deleteWorker.setModel (model);
    deleteWindow.launch();
    // Only "albums" counts as a release. Any other model is reported as a recording delete.
    pendingOperation = model == "albums" ? releaseDeleteOperation : recordingDeleteOperation;
}

//==============================================================================
void EntriesContainer::handleAsyncUpdate()
{
    // The last user's list is dropped, whether it came or was cancelled.
    if (pendingOperation == loadOperation && std::exchange (discardRunningLoad, false))
        return;

    // The session ended: the frame says so and empties the page.
    if (UserSession::getInstance().hasEnded())
        return;

    // The page keeps what it showed; a change sent before the cancel may
    // have been made, which the next load shows.
    if (const auto text = cancellationText(); text.isNotEmpty())
        return showMessage ("Cancelled", text);

    // The operation selects both the worker whose outcome is read and the text that is shown.
    switch (pendingOperation)
    {
        case loadOperation:
            rebuildLists();
            break;

        case recordingUpdateOperation:
            // Only a status of exactly 200 counts as success. Any other status shows the failure
            // text, followed by the service's message if it sent one.
            reportResult (flagWorker.getStatus() == 200,
                          "The recording was successfully updated",
                          withServiceMessage ("A problem occurred attempting to update the recording.  Please try again later.",
                                              flagWorker.getServiceMessage()));
            break;

        case recordingDeleteOperation:
            reportResult (deleteWorker.isDeleteSuccessful(),
                          "The recording was successfully deleted",
                          "A problem occurred attempting to delete the recording.  Please try again later.");
            break;

        case releaseUpdateOperation:
            reportResult (flagWorker.getStatus() == 200,
                          "The release was successfully updated",
                          withServiceMessage ("A problem occurred attempting to update the release.  Please try again later.",
                                              flagWorker.getServiceMessage()));
            break;

        case releaseDeleteOperation:
            reportResult (deleteWorker.isDeleteSuccessful(),
                          "The release was successfully deleted",
                          "A problem occurred attempting to delete the release.  Please try again later.");
            break;

        // Covers 0, the value before the first request, when there is nothing to report.
        default:
            break;
    }
}

juce::String EntriesContainer::cancellationText() const
{
    switch (pendingOperation)
    {
        case loadOperation:
            // An empty string means "not cancelled", which handleAsyncUpdate tests with
            // isNotEmpty().
            return listWorker.wasCancelled() ? "Loading your entries was cancelled." : "";

        case recordingUpdateOperation:
        case releaseUpdateOperation:
            return flagWorker.wasCancelled() ? "The change was cancelled before the service answered; it may have been made all the same." : "";

        case recordingDeleteOperation:
        case releaseDeleteOperation:
            return deleteWorker.wasCancelled() ? "The deletion was cancelled before the service answered; it may have been made all the same." : "";

        default:
            return {};
    }
}

void EntriesContainer::reportResult (bool succeeded, const juce::String& successText, const juce::String& failureText)
{
    // A failure only warns and does not reload, so the lists keep what they showed.
    if (! succeeded)
        return showWarningMessage ("An error occurred", failureText);

    showMessage ("Success!", successText);
    // A success reloads through the timer, which waits until the update has finished and nothing
    // else runs, so the lists show the change.
    startTimer (reloadDelayMs);
}

void EntriesContainer::rebuildLists()
{
    // Empty lists would read as an account without credits.
    if (! listWorker.hasLoaded())
    {
        // An error page or a reply that cannot be read is said for what it
        // is; a retry mends neither.
        const juce::String text ("Your published credits could not be loaded.");
        // A reply problem is said without "try again"; only the generic failure invites a retry
        // and adds the service's message.
        const auto problem = listWorker.getReplyProblem();
        const auto serviceMessage = listWorker.getServiceMessage();

        if (problem.isNotEmpty())
            showWarningMessage ("An error occurred", text + " " + problem);
        else
            showWarningMessage ("An error occurred", text + " Please try again later." + (serviceMessage.isEmpty() ? juce::String() : "\n\n" + serviceMessage));
    }

    // The note is set even after a failed load, when listNoteFor returns the failure sentence.
    listNote.setText (listNoteFor (listWorker.hasLoaded(), listWorker.getEntries().size(), listWorker.getLeftOut(), lastSearchTerm),
                      juce::dontSendNotification);
    // showEntries also runs after a failure, with whatever entries and albums the worker holds.
    showEntries (listWorker.getEntries(), listWorker.getEntryAlbums());
}

juce::String EntriesContainer::listNoteFor (bool loaded, int entriesShown, const EntryListReader::LeftOut& leftOut,
                                            const juce::String& searchTerm)
{
    // An empty page without a word would read as a list still to come, and
    // rows missing without a word as credits lost.
    if (! loaded)
        return "Your published credits could not be loaded.";

    // For example, with entries 2, releases 1 and a total of 3, the note reads "2 entries and 1
    // release not shown: the service gave them no id that can be read."
    if (leftOut.total() > 0)
    {
        const auto count = [] (int number, const char* one, const char* many)
        {
            return juce::String (number) + " " + (number == 1 ? one : many);
        };

        juce::StringArray parts;

        if (leftOut.entries > 0)
            parts.add (count (leftOut.entries, "entry", "entries"));

        if (leftOut.releases > 0)
            parts.add (count (leftOut.releases, "release", "releases"));

        return parts.joinIntoString (" and ") + " not shown: the service gave "
               + (leftOut.total() == 1 ? "it" : "them") + " no id that can be read.";
    }

    // When rows are shown and nothing was left out, the note is empty.
    if (entriesShown > 0)
        return {};

    // With nothing shown, the wording depends on whether the load used a search term.
    return searchTerm.isEmpty() ? "You have no published credits yet." : "No published credits match your search.";
}

void EntriesContainer::showEntries (const juce::Array<RecordingDetails>& entries, const juce::Array<juce::Array<Album>>& entryAlbums)
{
    // Both lists are set at once: a label's catalogue has tens of thousands
    // of entries, and only those in sight get a row.
    std::vector<EntryListComponent::Entry> recordingRows;
    // Reserved up front because a catalogue can hold tens of thousands of entries.
    recordingRows.reserve ((size_t) entries.size());

    for (const auto& entry : entries)
        recordingRows.push_back (RecordingEntriesComponent::makeEntry (entry.artistName, entry.title, entry.createdAt,
                                                                       statusText (entry.isPublic, entry.isLocked),
                                                                       entry.id, entry.hashid));

    // A release that several recordings share is listed once, at its first
    // appearance; the same title by another artist is another release.
    std::set<std::pair<juce::String, juce::String>> listedReleases;
    std::vector<EntryListComponent::Entry> releaseRows;

    // insert().second is false for a pair already listed. So two recordings on "X" by "A" give one
    // row, while "X" by "B" gives another.
    for (const auto& albums : entryAlbums)
        for (const auto& album : albums)
            if (listedReleases.insert ({ album.artistName, album.albumTitle }).second)
                releaseRows.push_back (RecordingReleasesComponent::makeEntry (album.albumTitle, album.artistName, album.id, album.hashid));

    // Each list then makes rows only for the entries in sight.
    recordingsList.setEntries (std::move (recordingRows));
    releasesList.setEntries (std::move (releaseRows));

    // The viewport's parent is resized and its navigation buttons refreshed, so scrolling matches
    // the new number of rows.
    auto* viewportParent = getViewportParent();

    if (auto* host = dynamic_cast<NavigationButtonsHost*> (viewportParent))
        host->refreshNavigationButtons();

    if (viewportParent != nullptr)
        viewportParent->resized();

    // This last layout grows the page when the new rows need more height.
    resized();
}
