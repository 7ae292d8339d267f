#pragma once

#include "look/BrdlViewport.h"
#include "look/BrdlViewportChild.h"
#include "look/ButtonList.h"
#include "look/LightButton.h"
#include "look/LightMenuToggleButton.h"
#include "editor/AlbumCreationPopover.h"
#include "look/LightTextButton.h"

#include "documents/FileWriteError.h"
#include "documents/RinLoadReport.h"
#include "editor/EquipmentContainerHeader.h"
#include "editor/EquipmentEditorContainer.h"
#include "editor/LoadedRinBatch.h"
#include "editor/LoadedRinFiles.h"
#include "editor/ParticipantContainerHeader.h"
#include "editor/ParticipantEditorContainer.h"
#include "editor/RecentProjectButton.h"
#include "editor/RecordingEditor.h"
#include "editor/RinDocument.h"
#include "editor/TrackEntry.h"
#include "model/Recording.h"

#include <functional>
#include <optional>
#include <vector>

/** The "Prepare Credits" page: edits one credit record at a time under three
    tabs, lists the loaded RIN files at the left and carries the file
    commands. The record, the listed files, which of them is open and every
    decision about them are its document's (RinDocument); the page shows the
    record in its forms (which write their edits into the document) and the
    list in its rows, puts the document's questions to the user and tells
    the outcomes.

    Before it replaces the content it asks whether the record must be saved
    first (askToSaveChanges, which the main window asks too before a quit).
    Message thread only. */
class EditorContainer : public BrdlViewportChild,
                        public juce::Button::Listener,
                        public AlbumCreationPopover::Listener,
                        private RinDocument::View,
                        private juce::AsyncUpdater
{
public:
    EditorContainer();
    ~EditorContainer() override;

    //==============================================================================
    /** Opens a RIN file (one named on the command line or handed over): its
        record shows and its row, listed now when it was not, is on. False
        when the file was not opened; the user has been told why. */
    bool loadRinFile (const juce::File& file);

    /** Puts the loaded files in order again from what they hold on disk (see
        LoadedRinFiles::putInTrackOrder) and shows them. Asked for while a
        row's click is being handled, the rebuild runs once that click has
        been delivered. */
    void refreshFileList();

    /** When the record shown changed since it was last saved or loaded, asks
        whether to save the changes, naming its file: OK runs the checks of
        "Save RIN" and saves to the record's file when that exists, otherwise
        to a file chosen in "Save RIN As...", "Don't Save" gives the changes
        up, and "Cancel" (or Escape) leaves everything as it is. The caller
        must not go on when RinDocument::mustStop says so. Asked again while
        the question or its chooser is open, it asks nothing and says so
        (RinDocument::SaveResult::alreadyAsking). */
    RinDocument::SaveResult askToSaveChanges();

    /** True while the save question (or its chooser) is open. */
    bool isAskingToSave() const noexcept { return askingToSave; }

    /** Runs the action once the open save question has been answered and
        its save has ended (at once when none is open). */
    void whenSaveQuestionAnswered (std::function<void()> action);

    /** False, after telling the user why, for a name that a rename refuses
        (the typed text, with or without its ".rin"): an empty one, or one
        that starts with ".", which would hide the file. */
    static bool checkNewFileName (const juce::String& newFileName);

    /** Renames the current file to the given name (the typed text; ".rin" is
        added unless it ends the text already) in its folder and writes the
        editors' content to it, or saves a never-saved record under it. Path
        separators and control characters in the name are replaced with "_",
        and the user is told so. answer is what askToSaveChanges, asked just
        before, led to: "Don't Save" moves the file as it is and shows it. */
    void renameCurrentFile (const juce::String& newFileName,
                            RinDocument::SaveResult answer = RinDocument::SaveResult::nothingToSave);

    /** Refills the profile box of every participant form from the profiles
        file (after a profile import on the settings page). */
    void reloadProfiles() { participantContainer.reloadProfiles(); }

    /** True while a participant's look-up, which uses the user's session,
        runs or its result has not been read yet. */
    bool isLookingUpParticipant() const { return participantContainer.isLookingUp(); }

    /** "Create Album from RIN...": opens the album box over the recording details. */
    void createAlbumFromRin();

    /** Writes one file per track into a chosen folder, lists them and opens the first. */
    void albumCreationRequested (juce::String artistName, juce::String albumTitle, juce::StringArray trackNames) override;

    /** True while the album box is open, even behind another tab. */
    bool isAlbumBoxOpen() const { return albumPopover.isVisible() && albumPopover.getParentComponent() != nullptr; }

    /** The file the content belongs to; may not exist yet. */
    const juce::File& getCurrentFile() const noexcept { return document.getFile(); }

    /** The open record's document. */
    RinDocument& getDocument() noexcept { return document; }
    const RinDocument& getDocument() const noexcept { return document; }

    /** Called when the open file, its name as shown, or the list beside it
        changed (the frame shows the name in its header). */
    std::function<void()> onOpenFileChanged;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** F6 takes the keys from the list of loaded files (or the file commands
        beside it) to the form shown, where the user left it, and from the
        form back to the row of the file open. */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    //==============================================================================
    Recording show (const Recording& record) override;
    std::optional<RinFileRead> readToOpen (const juce::File& file) override;
    void documentChanged() override;
    Recording recordAsShown() const;

    bool goesOnAfterAskingToSave() { return ! RinDocument::mustStop (askToSaveChanges()); }
    RinDocument::SaveResult saveAnswered();

    void closeAlbumBox();
    void openCreatedAlbum (const juce::Array<juce::File>& targets);
    static void tellFileCannotBeLoaded();
    static void tellFileIsGone (const juce::File& file, bool wasOpen);
    static void tellRenameFailed (const juce::Result& reason);

    bool loadRinFiles();
    void saveRin();
    void saveRinAs();
    bool writeContentTo (const juce::File& file);
    bool saveFileAs (const juce::String& verb);
    bool passesSaveChecks();
    bool isArtistOrTitleMissing() const;
    void importParticipantsFromRin();

    void rowChosen (int entryId);
    void openRow (int entryId);
    void closeRow (juce::Component::SafePointer<RecentProjectButton> row);
    void showTab();

    //==============================================================================
    void showFiles();
    void showOpenRow();
    void scrollToOpenRow();
    RecentProjectButton* rowFor (int entryId);
    RecentProjectButton* rowAt (int index);
    int numRows() const noexcept { return fileList.getNumButtons(); }
    static int entryOf (const juce::Component* row);
    void handleAsyncUpdate() override;

    static juce::File newFileFolder();

    //==============================================================================
    RinDocument document;
    RecordingEditor recordingEditor;
    EquipmentEditorContainer equipmentContainer;
    ParticipantEditorContainer participantContainer;
    BrdlViewport editorViewport;
    AlbumCreationPopover albumPopover { this };
    juce::Component::SafePointer<juce::Component> formControlLeft;

    LightTextButton newButton { "New RIN" }, loadButton { "Load RIN(s)" }, saveButton { "Save RIN" },
                    saveAsButton { "Save RIN As..." }, albumButton { "Create Album from RIN..." };
    LightMenuToggleButton recordingTab { "Recording Details" }, participantsTab { "Participants" },
                          equipmentTab { "Equipment" };

    BrdlViewport listViewport;
    LightButton closeAllButton { "close all" };
    ButtonList fileList;
    ParticipantContainerHeader participantsHeader;
    EquipmentContainerHeader equipmentHeader;

    int rowEventDepth = 0;
    bool listRefreshPending = false;
    int rowScrolledTo = 0;
    bool askingToSave = false;
    std::vector<std::function<void()>> afterSaveQuestion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContainer)
};
