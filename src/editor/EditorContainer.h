#pragma once

#include "look/BrdlViewport.h"
#include "look/BrdlViewportChild.h"
#include "look/ButtonList.h"
#include "look/LightButton.h"
#include "look/LightMenuToggleButton.h"
#include "editor/AlbumCreationPopover.h"
#include "look/LightTextButton.h"

#include "documents/FileWriteError.h"
#include "documents/RinDocumentState.h"
#include "documents/RinLoadReport.h"
#include "editor/EquipmentContainerHeader.h"
#include "editor/EquipmentEditorContainer.h"
#include "editor/LoadedRinBatch.h"
#include "editor/LoadedRinFiles.h"
#include "editor/ParticipantContainerHeader.h"
#include "editor/ParticipantEditorContainer.h"
#include "editor/RecentProjectButton.h"
#include "editor/RecordingEditor.h"
#include "editor/TrackEntry.h"
#include "model/Recording.h"

#include <optional>

/** The "Prepare Credits" page: edits one credit record at a time under three
    tabs, lists the loaded RIN files at the left and carries the file
    commands. The files, their order and what was read of them are the
    model's (LoadedRinFiles); the page shows its entries as rows and asks it.

    Before it replaces the content it asks the main component whether the
    record must be saved first (CommandMessages::askToSave) and, after
    loading or emptying, declares the content saved
    (CommandMessages::storeDigest); both are direct calls on the component
    that holds the page's viewport. Message thread only. */
class EditorContainer : public BrdlViewportChild,
                        public juce::Button::Listener,
                        public AlbumCreationPopover::Listener,
                        private juce::AsyncUpdater
{
public:
    EditorContainer (juce::Component* ownerComponent, RinDocumentState* state);
    ~EditorContainer() override;

    //==============================================================================
    /** The record shown, assembled afresh from the page's editors. */
    Recording getCurrentRecording() const;

    /** Opens a RIN file into the editors; addToList also gives it a row (the
        start-up with a file on the command line). False when the file was
        not opened; the user has been told why. */
    bool loadRinFile (const juce::File& file, bool addToList);

    /** Puts the loaded files in order again from what they hold on disk (see
        LoadedRinFiles::putInTrackOrder), shows them and re-selects the row
        that was on. A file that the "modified" question saved to is bound at
        once to the record and row it was saved from; asked for while a row's
        click is being handled, the rebuild runs once that click has been
        delivered. */
    void refreshFileList();

    /** False, after telling the user why, for a name that a rename refuses
        (the typed text, with or without its ".rin"): an empty one, or one
        that starts with ".", which would hide the file. */
    static bool checkNewFileName (const juce::String& newFileName);

    /** Renames the current file to the given name (the typed text; ".rin" is
        added unless it ends the text already) in its folder and writes the
        editors' content to it, or saves a never-saved record under it. Path
        separators and control characters in the name are replaced with "_",
        and the user is told so. */
    void renameCurrentFile (const juce::String& newFileName);

    /** The text of "Incomplete Participant Found" about the participant at
        a 1-based position, lacking what LoadedRinFiles::findMissingInformation
        gave. */
    static juce::String describeIncompleteParticipant (const Participant& participant, int number,
                                                       const juce::String& missing);

    /** The title of the box about an incomplete participant. */
    static constexpr const char* incompleteParticipantTitle = "Incomplete Participant Found";

    /** Refills the profile box of every participant form from the profiles
        file (after a profile import on the settings page). */
    void reloadProfiles() { participantContainer.reloadProfiles(); }

    /** "Create Album from RIN...": opens the album box over the recording details. */
    void createAlbumFromRin();

    /** Writes one file per track into a chosen folder, lists them and opens the first. */
    void albumCreationRequested (juce::String artistName, juce::String albumTitle, juce::StringArray trackNames) override;

    /** True while the album box is open, even behind another tab. */
    bool isAlbumBoxOpen() const { return albumPopover.isVisible() && albumPopover.getParentComponent() != nullptr; }

    /** The file the content belongs to; may not exist yet. */
    const juce::File& getCurrentFile() const noexcept { return loadedFiles.getCurrentFile(); }

    /** The model of the listed files, which the forms' batch writes ask; the
        page hears of every batch write through its onBatchWritten. */
    LoadedRinFiles& getLoadedFiles() noexcept { return loadedFiles; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void buttonClicked (juce::Button* button) override;

private:
    //==============================================================================
    void sendCommandToViewportParent (int commandId);
    bool askToSaveChanges();
    void declareContentSaved();
    void repaintOwner();

    void closeAlbumBox();
    void openCreatedAlbum (const juce::Array<juce::File>& targets);
    void setCurrentRecording (const Recording& recording);
    void clearEditors();
    void openRecording (const Recording& recording, const juce::File& file);
    static std::optional<Recording> readRecordingToOpen (const juce::File& file, RinLoadReport& load);
    static void tellFileCannotBeLoaded();
    static void tellFileIsGone (const juce::File& file, bool wasOpen);
    static void tellRenameFailed (const juce::Result& reason);
    bool moveCurrentFileTo (const juce::File& target);

    void newFile();
    bool loadRinFiles();
    void saveRin();
    void saveRinAs();
    bool writeContentTo (const juce::File& file);
    bool saveCurrentFile (const juce::File& file);
    bool saveFileAs (const juce::String& verb);
    bool passesSaveChecks();
    bool isArtistOrTitleMissing() const;
    bool findIncompleteParticipant (int& index, juce::String& missing) const;
    void closeAll();
    void importParticipantsFromRin();

    void rowSwitchedOn (juce::Component::SafePointer<RecentProjectButton> row, const juce::File& file);
    void closeRow (juce::Component::SafePointer<RecentProjectButton> row);
    void showTab();

    //==============================================================================
    void showFiles();
    void selectRow (int entryId);
    void removeRow (RecentProjectButton* row);
    RecentProjectButton* rowFor (int entryId);
    RecentProjectButton* rowAt (int index);
    int numRows() const noexcept { return fileList.getNumButtons(); }
    RecentProjectButton* selectedRow();
    static int entryOf (const juce::Component* row);
    void handleAsyncUpdate() override;

    void batchWritten (const LoadedRinBatch::Result& result);
    static juce::File newFileFolder();

    //==============================================================================
    juce::Component* owner;
    LoadedRinFiles loadedFiles;
    RecordingEditor recordingEditor;
    EquipmentEditorContainer equipmentContainer;
    ParticipantEditorContainer participantContainer;
    BrdlViewport editorViewport;
    AlbumCreationPopover albumPopover { this };

    LightTextButton newButton { "New RIN" }, loadButton { "Load RIN(s)" }, saveButton { "Save RIN" },
                    saveAsButton { "Save RIN As..." }, albumButton { "Create Album from RIN..." };
    LightMenuToggleButton recordingTab { "Recording Details" }, participantsTab { "Participants" },
                          equipmentTab { "Equipment" };

    BrdlViewport listViewport;
    LightButton closeAllButton { "close all" };
    ButtonList fileList;
    RinDocumentState* documentState;
    ParticipantContainerHeader participantsHeader;
    EquipmentContainerHeader equipmentHeader;

    int rowEventDepth = 0;
    bool digestInitialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContainer)
};
