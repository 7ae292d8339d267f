/*
 * Hosts the credits editor: a left column of section tabs, file commands and the list of loaded
 * RIN files, beside a viewport that shows one of three forms, all of which write into one
 * RinDocument. Commands that replace the content first call goesOnAfterAskingToSave, and actions
 * asked for while the save question is open wait in afterSaveQuestion until it has its answer. The
 * document calls documentChanged back. The file list is then rebuilt by showFiles, which reuses
 * rows by their entry id, except while a row's click or close is being handled; then the rebuild
 * is put off to handleAsyncUpdate. Saving runs passesSaveChecks and then writeContentTo, while
 * renames and album creation follow a plan or a set of targets worked out before anything is
 * written.
 */
#include "editor/EditorContainer.h"
#include "editor/AlbumFiles.h"
#include "service/ServiceAddress.h"

#include "ui/Dialogs.h"
#include "documents/FileNameCleaner.h"
#include "documents/FileWriteError.h"
#include "documents/RinFileChooser.h"
#include "documents/RinReader.h"
#include "documents/SessionConfig.h"
#include "look/EmbeddedFonts.h"
#include "look/FocusInView.h"
#include "look/ThemePalette.h"

#include <cerrno>

namespace
{
    // The radio group shared by the three section tabs, so turning one on turns the others off.
    constexpr int tabRadioGroup = 13;

    /** The property of a row that names the model's entry it shows. */
    const juce::Identifier entryProperty ("entry");

    const char* const cannotLoadTitle = RinLoadReport::cannotLoadTitle;
    // Shown by tellFileCannotBeLoaded, which loadRinFile uses when its path is empty or names
    // nothing on disk.
    const char* const cannotLoadText = "The file you've selected cannot be loaded, please try again.";

    /** Counts the row events being handled, so that a rebuild asked for
        meanwhile waits until the click has been delivered. */
    struct ScopedRowEvent
    {
        // Raises the depth for the object's lifetime and lowers it in the destructor, so nested
        // row events stack. While the depth is above zero, documentChanged and refreshFileList put
        // their rebuilds off.
        explicit ScopedRowEvent (int& depthToUse) : depth (depthToUse) { ++depth; }
        ~ScopedRowEvent() { --depth; }
        int& depth;
    };
}

//==============================================================================
EditorContainer::EditorContainer()
{
    setComponentID ("Prepare Credits");

    for (auto* tab : { &recordingTab, &participantsTab, &equipmentTab })
    {
        tab->setComponentID (tab->getCaption().getText());
        // With the radio group, clicking the tab that is already on keeps it on, and onClick still
        // runs showTab.
        tab->setClickingTogglesState (true);
        tab->setRadioGroupId (tabRadioGroup);
        // showTab reads which tab is on, so one handler serves all three tabs without knowing
        // which was clicked.
        tab->onClick = [this] { showTab(); };
        addAndMakeVisible (*tab);
    }

    // The recording form is the viewport's first view (set below), so its tab starts on; no
    // notification is sent, since showTab is not needed yet.
    recordingTab.setToggleState (true, juce::dontSendNotification);

    for (auto* button : { &newButton, &loadButton, &saveButton, &saveAsButton, &albumButton })
    {
        button->setComponentID (button->getCaption().getText());
        addAndMakeVisible (*button);
    }

    newButton.onClick = [this]
    {
        // New starts a record in the starting folder only if the save question lets it go on.
        if (goesOnAfterAskingToSave())
            document.newRecord (newFileFolder());
    };

    loadButton.onClick = [this]
    {
        if (! goesOnAfterAskingToSave())
            return;

        // After a successful load, the recording tab is clicked so that the loaded record's
        // details show; the list is refreshed whether or not anything loaded.
        if (loadRinFiles())
            recordingTab.triggerClick();

        refreshFileList();
    };

    saveButton.onClick = [this] { saveRin(); };
    saveAsButton.onClick = [this] { saveRinAs(); };
    albumButton.onClick = [this] { createAlbumFromRin(); };
    albumPopover.setComponentID ("Create Album");

    addAndMakeVisible (editorViewport);
    // The viewport does not own the forms (false), so switching the viewed component never deletes
    // one; the destructor detaches them.
    editorViewport.setViewedComponent (&recordingEditor, false);

    listViewport.setComponentID ("Loaded RINs");
    // Only the vertical scroll bar shows; resized narrows the list by its thickness when the rows
    // overflow.
    listViewport.setScrollBarsShown (true, false);
    listViewport.setViewedComponent (&fileList, false);
    addAndMakeVisible (listViewport);

    closeAllButton.setComponentID ("close all");
    closeAllButton.setClickingTogglesState (false);
    closeAllButton.onClick = [this]
    {
        // closeAll runs only if the save question lets it go on; resized runs either way.
        if (goesOnAfterAskingToSave())
            document.closeAll();

        resized();
    };
    addAndMakeVisible (closeAllButton);

    // The headers start hidden, and showTab shows each only with its tab. The equipment form's
    // viewport starts at the top, beneath its header (see resized), so the header is kept in
    // front.
    addChildComponent (participantsHeader);
    addChildComponent (equipmentHeader);
    participantsHeader.toFront (false);
    equipmentHeader.toFront (false);

    // Tab goes down the left column first, sections and file commands, the
    // list of files, and then into the form (which the position alone would
    // put first, as it starts higher).
    int order = 0;

    // Numbering starts at 1, since JUCE treats an order of 0 as no explicit order.
    for (juce::Component* child : { (juce::Component*) &recordingTab, (juce::Component*) &participantsTab,
                                     (juce::Component*) &equipmentTab, (juce::Component*) &newButton,
                                     (juce::Component*) &loadButton, (juce::Component*) &saveButton,
                                     (juce::Component*) &saveAsButton, (juce::Component*) &albumButton,
                                     (juce::Component*) &closeAllButton, (juce::Component*) &listViewport,
                                     (juce::Component*) &participantsHeader, (juce::Component*) &equipmentHeader,
                                     (juce::Component*) &editorViewport })
        child->setExplicitFocusOrder (++order);

    participantsHeader.getAddParticipantControl().onClick = [this]
    {
        participantContainer.addParticipant();
        // The view moves to the container's height as it is after the row was added, and then
        // resized lays everything out again.
        editorViewport.setViewPosition (0, participantContainer.getHeight());
        resized();
    };
    participantsHeader.getImportParticipantsControl().onClick = [this] { importParticipantsFromRin(); };
    equipmentHeader.getAddEquipmentControl().onClick = [this] { equipmentContainer.addEquipmentRow(); };

    // The forms write their edits into the document, whose batch writes
    // rewrite the rows listed at the moment they run.
    recordingEditor.setDocument (&document);
    participantContainer.setDocument (&document);
    equipmentContainer.setDocument (&document);
    // Makes this container the document's view. The destructor clears this first, so no callback
    // reaches a container being destroyed.
    document.setView (this);

    // The empty content of a fresh start counts as saved.
    document.closeAll();
}

EditorContainer::~EditorContainer()
{
    // The document stops calling back and pending async rebuilds are cancelled before the rows are
    // cleared and the forms detached from both viewports.
    document.setView (nullptr);
    cancelPendingUpdate();
    fileList.clear();
    editorViewport.setViewedComponent (nullptr, false);
    listViewport.setViewedComponent (nullptr, false);
}

//==============================================================================
RinDocument::SaveResult EditorContainer::askToSaveChanges()
{
    // The question is open already (a quit or a handed-over file asked
    // meanwhile): the asking action waits for no second answer.
    if (askingToSave)
        return RinDocument::SaveResult::alreadyAsking;

    RinDocument::SaveResult result;
    {
        // Holds askingToSave true only while saveAnswered and its dialogs run, so an ask made from
        // inside those dialogs gets alreadyAsking.
        const juce::ScopedValueSetter<bool> asking (askingToSave, true);
        result = saveAnswered();
    }

    // Only a real save changes files on disk, so only that outcome refreshes the list.
    if (result == RinDocument::SaveResult::saved)
        refreshFileList();

    // The queue is taken and emptied before any action runs, so an action that asks again starts
    // its own question instead of changing the vector being walked.
    for (auto& action : std::exchange (afterSaveQuestion, {}))
        action();

    return result;
}

RinDocument::SaveResult EditorContainer::saveAnswered()
{
    using SaveResult = RinDocument::SaveResult;

    // Content with no changes asks nothing.
    if (! document.isModified())
        return SaveResult::nothingToSave;

    const auto answer = Dialogs::get().askQuestionWithCancel (juce::MessageBoxIconType::NoIcon,
                                                              "File has been modified", document.saveQuestionText(),
                                                              "OK", "Don't Save", "Cancel");

    // The answers are OK, then Don't Save (the second), then Cancel.
    if (answer == Dialogs::Answer::cancel)
        return SaveResult::cancelled;

    if (answer == Dialogs::Answer::second)
    {
        // Given up once: the same changes are not asked about again.
        document.countAsSaved();
        return SaveResult::discarded;
    }

    // OK saves only what "Save RIN" would save.
    if (! passesSaveChecks())
        return SaveResult::refusedByChecks;

    // A record whose file is on disk is written there once the checks pass; otherwise the user is
    // offered Save As.
    if (document.fileExists())
        return writeContentTo (getCurrentFile()) ? SaveResult::saved : SaveResult::saveFailed;

    // The record never saved, and its row, take the chosen file.
    const auto chosen = RinFileChooser::chooseFileToSave ("Save RIN As...");

    // The chooser gives a default File when it is dismissed.
    if (chosen == juce::File())
        return SaveResult::saveAsDismissed;

    return writeContentTo (chosen) ? SaveResult::saved : SaveResult::saveFailed;
}

void EditorContainer::whenSaveQuestionAnswered (std::function<void()> action)
{
    // Queued while the question is open, these actions run in order once askToSaveChanges has its
    // result; otherwise the action runs at once.
    if (askingToSave)
        afterSaveQuestion.push_back (std::move (action));
    else
        action();
}

//==============================================================================
Recording EditorContainer::show (const Recording& record)
{
    // Fills all three forms from the record and returns the record as the forms now hold it,
    // rebuilt by recordAsShown.
    closeAlbumBox();
    recordingEditor.setRecordingDetails (record.details);
    participantContainer.setParticipants (record.participants, true);
    equipmentContainer.setEquipmentNames (record.equipment);
    resized();
    return recordAsShown();
}

Recording EditorContainer::recordAsShown() const
{
    Recording recording;
    recording.details = recordingEditor.getRecordingDetails();
    // The forms hold one album, so the rebuilt record has exactly that one.
    recording.albums.add (recordingEditor.getAlbum());
    recording.participants = participantContainer.getParticipants();
    recording.equipment = equipmentContainer.getEquipmentNames();
    return recording;
}

std::optional<RinFileRead> EditorContainer::readToOpen (const juce::File& file)
{
    // A refused file leaves the content and the file it belongs to as they were.
    auto namedTogether = document.getFiles().getListedFiles();
    // The report sees every listed file plus this one, with no duplicate when this file is already
    // listed.
    namedTogether.addIfNotAlreadyThere (file);
    RinLoadReport load (namedTogether);
    auto read = load.readToOpen (file);
    // The report's messages show before the caller uses the result; read is empty when the file
    // was refused.
    load.show();
    return read;
}

void EditorContainer::documentChanged()
{
    // A row whose click is being handled stays until the click has been
    // delivered; meanwhile only which row is on follows.
    if (rowEventDepth > 0)
    {
        // The rows stay in place and only their on states are updated; the async update rebuilds
        // the list after the event has returned.
        showOpenRow();
        triggerAsyncUpdate();
    }
    else
    {
        showFiles();
    }

    if (onOpenFileChanged != nullptr)
        onOpenFileChanged();
}

void EditorContainer::closeAlbumBox()
{
    // The album is made from the record it was opened over: once another
    // record is shown, the box goes (keeping its rows for a later opening).
    albumPopover.setVisible (false);
}

void EditorContainer::tellFileCannotBeLoaded()
{
    showWarningMessage (cannotLoadTitle, cannotLoadText);
}

void EditorContainer::tellFileIsGone (const juce::File& file, bool wasOpen)
{
    // The last sentence appears only when the gone file was the one open.
    showWarningMessage ("File not found",
                        "\"" + file.getFileName() + "\" is no longer at\n" + file.getFullPathName()
                            + "\nIt was moved, renamed or deleted outside Vellum Publisher, so it was taken off the list."
                            + (wasOpen ? "\nWhat the form shows is kept: use \"Save RIN As...\" to save it." : ""));
}

void EditorContainer::tellRenameFailed (const juce::Result& reason)
{
    showWarningMessage ("An error occurred", FileWriteError::describe ("The file could not be renamed.", reason));
}

bool EditorContainer::loadRinFile (const juce::File& file)
{
    // A default File has an empty path. Both cases get the same message, and reading is not tried.
    if (file.getFullPathName().isEmpty() || ! file.exists())
    {
        tellFileCannotBeLoaded();
        return false;
    }

    const auto read = readToOpen (file);

    if (! read.has_value())
        return false;

    // Only a read that the report let through is opened.
    document.open (*read);
    return true;
}

//==============================================================================
juce::File EditorContainer::newFileFolder()
{
    return RinFileChooser::startFolder();
}

bool EditorContainer::loadRinFiles()
{
    const auto chosen = Dialogs::get().chooseFilesToOpen ("Select RIN File(s)",
                                                          RinFileChooser::startFolder(),
                                                          "*.rin", true);
    // An empty choice, such as a dismissed dialog, changes nothing.
    if (chosen.isEmpty())
        return false;

    std::vector<RinFileRead> reads;
    juce::Array<juce::File> readable;
    auto namedTogether = document.getFiles().getListedFiles();
    namedTogether.addArray (chosen);
    // One report is built over the listed files and all the chosen ones together, and it gives one
    // message at the end.
    RinLoadReport load (namedTogether);

    for (const auto& file : chosen)
    {
        // A file already read is skipped, so a file chosen twice opens once.
        if (readable.contains (file))
            continue;

        if (auto read = load.readToOpen (file))
        {
            readable.add (file);
            reads.push_back (std::move (*read));
        }
    }

    // One message for the whole load, however many files it names.
    load.show();

    // If nothing was readable, the document is left alone, and false makes the Load button skip
    // the tab switch.
    if (reads.empty())
        return false;

    document.load (reads);
    return true;
}

//==============================================================================
bool EditorContainer::isArtistOrTitleMissing() const
{
    // Reads the document's record, which the forms write their edits into, not the forms
    // themselves.
    const auto& details = document.getRecord().details;
    return details.artistName.isEmpty() || details.title.isEmpty();
}

bool EditorContainer::passesSaveChecks()
{
    // Asked again after every removal, so no incomplete participant is ever
    // written, not only the first.
    for (;;)
    {
        // Each pass asks the document again, because removing one participant changes what is left
        // to check.
        const auto check = document.checkBeforeSave();

        switch (check.need)
        {
            case RinDocument::SaveCheck::Need::nothing:
                return true;

            case RinDocument::SaveCheck::Need::artistAndTitle:
                // Nothing to choose: the save stops whichever button is pressed.
                showMessage (RinDocument::noArtistOrTitleTitle, check.text);
                return false;

            case RinDocument::SaveCheck::Need::completeParticipant:
                // Return keeps the participant and stops the save. Remove Participant deletes it,
                // and the loop checks again.
                if (! Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, RinDocument::incompleteParticipantTitle,
                                                  check.text, "Remove Participant", "Return"))
                    return false;

                participantContainer.removeParticipant (check.participantIndex);
                break;
        }
    }
}

bool EditorContainer::writeContentTo (const juce::File& file)
{
    // Replace overwrites a file that changed on disk since it was read; Cancel returns false with
    // nothing written.
    if (document.wasChangedOnDisk (file)
        && ! Dialogs::get().askQuestion (juce::MessageBoxIconType::WarningIcon, "File changed on disk",
                                         RinDocument::changedOnDiskQuestion (file), "Replace", "Cancel"))
        return false;

    if (const auto written = document.save (file); written.failed())
    {
        showMessage ("An error occurred", RinDocument::failedSaveText (file, written));
        return false;
    }

    // The success message shows only after the document reports a good write.
    showMessage ("Success!", "Your file was saved.");
    return true;
}

bool EditorContainer::saveFileAs (const juce::String& verb)
{
    // The checks come before the chooser, so an incomplete record never asks for a file name.
    if (! passesSaveChecks())
        return false;

    const auto file = RinFileChooser::chooseFileToSave (verb + " RIN As");
    // A dismissed chooser gives a default File and false, and nothing is written.
    return file != juce::File() && writeContentTo (file);
}

void EditorContainer::saveRin()
{
    // A record with no file yet goes the Save As way.
    if (document.fileExists())
    {
        if (passesSaveChecks())
            writeContentTo (getCurrentFile());
    }
    else
    {
        saveFileAs ("Save");
    }

    // The list is refreshed whatever happened, even after a refused save.
    refreshFileList();
}

void EditorContainer::saveRinAs()
{
    // Refreshed only after a write.
    if (saveFileAs ("Save"))
        refreshFileList();
}

//==============================================================================
void EditorContainer::importParticipantsFromRin()
{
    const auto chosen = Dialogs::get().chooseFilesToOpen ("Select RIN File to Import Participants",
                                                          RinFileChooser::startFolder(),
                                                          "*.rin", false);
    if (chosen.isEmpty())
        return;

    auto namedTogether = document.getFiles().getListedFiles();
    namedTogether.addIfNotAlreadyThere (chosen.getFirst());
    RinLoadReport load (namedTogether);
    // Only the first chosen file is read.
    const auto read = load.readToOpen (chosen.getFirst());
    load.show();

    if (! read.has_value())
        return;

    // Only the participants are taken from the read; nothing is opened, and the current file and
    // record stay.
    participantContainer.setParticipants (read->recording.participants, false);
    resized();
}

//==============================================================================
bool EditorContainer::checkNewFileName (const juce::String& newFileName)
{
    // Only empty names and names starting with a dot are refused here. Other changes to the name
    // are reported after the rename, from plan.name.
    switch (LoadedRinFiles::problemWithNewName (newFileName))
    {
        case LoadedRinFiles::NameProblem::empty:
            showWarningMessage ("Invalid file name", "Please enter a name for the file.");
            return false;

        case LoadedRinFiles::NameProblem::hidden:
            showWarningMessage ("Invalid file name", "A file name cannot start with \".\". Please enter another name.");
            return false;

        case LoadedRinFiles::NameProblem::none:
            break;
    }

    return true;
}

void EditorContainer::renameCurrentFile (const juce::String& newFileName, RinDocument::SaveResult answer)
{
    // Cancel in the question asked before, or a save that failed or was
    // dismissed there, stops the rename.
    if (RinDocument::mustStop (answer) || ! checkNewFileName (newFileName))
        return;

    auto folder = document.folderForRename();

    // When the document names no folder, the user picks one; dismissing that choice stops the
    // rename.
    if (folder == juce::File())
        folder = Dialogs::get().chooseDirectory ("Select a folder in which to save the file", {});

    if (folder == juce::File())
        return;

    const auto plan = document.planRename (newFileName, folder, answer);

    // With plan.checksFirst, the save checks run before anything is moved, and a failed check
    // stops the rename.
    if (plan.stops || (plan.checksFirst && ! passesSaveChecks()))
        return;

    if (plan.targetIsFolder)
    {
        // A target that is a folder gets the same kind of message as a failed move, built from
        // EISDIR.
        tellRenameFailed (FileWriteError::fromErrorNumber (EISDIR));
        return;
    }

    if (plan.asksToOverwrite
        && ! Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "File already exists",
                                         "A file with that name already exists. Do you want to overwrite it?",
                                         "OK", "Cancel"))
        return;

    // "Cancel" here still renames; the content is then not written.
    const auto replaceChanged = ! plan.asksChangedOnDisk
                                || Dialogs::get().askQuestion (juce::MessageBoxIconType::WarningIcon, "File changed on disk",
                                                               RinDocument::changedOnDiskQuestion (plan.target),
                                                               "Replace", "Cancel");

    const auto done = document.rename (plan, replaceChanged);

    // A failed move stops here, before any other message.
    if (done.moved.failed())
    {
        tellRenameFailed (done.moved);
        return;
    }

    // A failed write is told even when the move worked; the success message shows only when
    // content was actually written.
    if (done.written.failed())
        showMessage ("An error occurred", RinDocument::failedSaveText (plan.target, done.written));
    else if (done.wroteContent)
        showMessage ("Success!", "Your file was saved.");

    if (! done.renamed)
        return;

    // The renamed row is brought into sight before any message about the name.
    scrollToOpenRow();

    juce::StringArray changes;

    if (plan.name.charactersReplaced)
        changes.add ("A file name cannot hold \"/\", \"\\\" or control characters; they were replaced with \"_\".");

    if (plan.name.shortened)
        changes.add ("A file name holds at most " + juce::String (FileNameCleaner::maximumNameBytes)
                     + " bytes, so the name was shortened.");

    // The sentences for each change go into one message that ends with the final file name.
    if (! changes.isEmpty())
        showMessage ("File renamed", changes.joinIntoString (" ") + " The file is now called \"" + plan.name.fileName + "\".");
}

//==============================================================================
void EditorContainer::buttonClicked (juce::Button* button)
{
    // Close icons and rows are kept at the same indexes, so an icon's index names its row.
    const auto closeIndex = fileList.getCloseButtons().indexOf (dynamic_cast<SvgButton*> (button));

    if (closeIndex >= 0)
    {
        // The row and its icon are deleted once the icon's click is delivered.
        juce::Component::SafePointer<EditorContainer> safeThis (this);
        // SafePointers let the posted call check that neither the container nor the row was
        // deleted before it runs.
        juce::Component::SafePointer<RecentProjectButton> row (rowAt (closeIndex));

        juce::MessageManager::callAsync ([safeThis, row]
        {
            if (safeThis != nullptr && row != nullptr)
                safeThis->closeRow (row);
        });
        return;
    }

    // Any other listened row opens its entry.
    if (fileList.getButtons().contains (button))
        rowChosen (entryOf (button));
}

void EditorContainer::rowChosen (int entryId)
{
    // While the event lasts, document changes leave the rows in place, so this row outlives its
    // own click.
    const ScopedRowEvent event (rowEventDepth);

    // The row chosen shows as on while its question is asked.
    for (int i = 0; i < numRows(); ++i)
        rowAt (i)->setToggleState (entryOf (rowAt (i)) == entryId, juce::dontSendNotification);

    openRow (entryId);
    // After the question, the on state follows the document again, so a cancelled open turns the
    // previously open row back on.
    showOpenRow();
}

void EditorContainer::openRow (int entryId)
{
    const auto* entry = document.getFiles().find (entryId);

    if (entry == nullptr)
        return;

    // Copied: answering the question may rebuild the list.
    const auto file = entry->file;
    // Noted before anything can change which entry is open.
    const auto wasOpen = entryId == document.getOpenEntry();

    // A file deleted or moved by another program: said, and taken off the
    // list, without asking about changes that stay where they are.
    if (document.isGone (entryId))
    {
        tellFileIsGone (file, wasOpen);
        document.openEntry (entryId, {});
        return;
    }

    if (! goesOnAfterAskingToSave())
        return;

    // The file can vanish while the question is open, so the result of openEntry is checked too.
    if (document.openEntry (entryId, newFileFolder()) == RinDocument::EntryOpened::gone)
        tellFileIsGone (file, wasOpen);

    // The form content may have changed, so the layout is redone.
    resized();
}

void EditorContainer::closeRow (juce::Component::SafePointer<RecentProjectButton> row)
{
    // Read before the question, which may rebuild the list; entryOf gives 0 for a row already
    // gone.
    const auto entryId = entryOf (row);
    const auto isLastRow = document.getFiles().getEntries().size() == 1;
    const auto isOpenRow = entryId == document.getOpenEntry();

    // Closing the open file or the last row replaces the content, so the
    // changes are offered for saving first; closing another row leaves the
    // open file and its changes alone.
    if ((isLastRow || isOpenRow) && ! goesOnAfterAskingToSave())
        return;

    // The save question may have removed the row, so the pointer is checked after it.
    if (row == nullptr)
        return;

    // Held from here so that rebuilds caused by closing and reopening wait until this close is
    // done.
    const ScopedRowEvent event (rowEventDepth);

    // The first row left opens in place of the open one.
    if (const auto next = document.closeEntry (entryId); next != 0)
        openRow (next);

    resized();
}

void EditorContainer::showTab()
{
    // The radio group keeps exactly one tab on; the recording form is shown whenever neither other
    // tab is on.
    participantsHeader.setVisible (participantsTab.getToggleState());
    equipmentHeader.setVisible (equipmentTab.getToggleState());

    if (participantsTab.getToggleState())
        editorViewport.setViewedComponent (&participantContainer, false);
    else if (equipmentTab.getToggleState())
        editorViewport.setViewedComponent (&equipmentContainer, false);
    else
        editorViewport.setViewedComponent (&recordingEditor, false);

    // resized places the participants form below its header and gives every form its width.
    resized();
}

//==============================================================================
void EditorContainer::showFiles()
{
    // Each entry keeps its row, moved into the model's order and updated in
    // place: a row that stays is one of the rows shown before, so a click or
    // a close posted for it still reaches it.
    auto& rows = fileList.getButtons();
    auto& icons = fileList.getCloseButtons();
    const auto& files = document.getFiles();
    int position = 0;

    for (const auto& entry : files.getEntries())
    {
        auto index = -1;

        // The search starts at position, because the rows before it are already placed. For
        // example, with rows [B, A] and entries [A, B], A is found at index 1 and moved to 0, and
        // then B is found at 1 and stays there.
        for (int i = position; i < rows.size() && index < 0; ++i)
            if (entryOf (rows[i]) == entry.id)
                index = i;

        if (index < 0)
        {
            // A new entry gets a row and a close icon appended together, so both lists keep the
            // same length and indexes, and the new pair is last.
            auto* row = new RecentProjectButton (entry.name, entry.file.getFullPathName(), entry.trackNumber);
            row->getProperties().set (entryProperty, entry.id);

            row->addListener (this);
            fileList.addButton (row);
            fileList.addCloseButton (this);
            index = rows.size() - 1;
        }

        // Rows and icons always move as a pair.
        rows.move (index, position);
        icons.move (index, position);

        auto* row = rowAt (position++);
        // A kept row is updated in place, since its name, path or track number may have changed.
        row->setFile (entry.name, entry.file.getFullPathName(), files.shownNameOf (entry));
        row->setTrackNumber (entry.trackNumber);
    }

    // Rows past the last entry belong to closed entries and go, each with its icon.
    while (rows.size() > position)
    {
        rows.removeLast();
        icons.removeLast();
    }

    showOpenRow();
    fileList.resized();
    resized();

    // A row that opens comes into sight.
    if (document.getOpenEntry() != rowScrolledTo)
        scrollToOpenRow();
}

void EditorContainer::showOpenRow()
{
    for (int i = 0; i < numRows(); ++i)
        rowAt (i)->setToggleState (entryOf (rowAt (i)) == document.getOpenEntry(), juce::dontSendNotification);
}

void EditorContainer::scrollToOpenRow()
{
    // Remembered even when no row is found, so showFiles does not try again until the open entry
    // changes.
    rowScrolledTo = document.getOpenEntry();

    // Moves the row's top-left corner to the view's top-left; nothing moves when the open entry
    // has no row.
    if (auto* row = rowFor (rowScrolledTo))
        listViewport.setViewPosition (row->getPosition());
}

RecentProjectButton* EditorContainer::rowFor (int entryId)
{
    for (int i = 0; i < numRows(); ++i)
        if (entryOf (rowAt (i)) == entryId)
            return rowAt (i);

    return nullptr;
}

RecentProjectButton* EditorContainer::rowAt (int index)
{
    // Null when the button at that index is not a RecentProjectButton.
    return dynamic_cast<RecentProjectButton*> (fileList.getButtons()[index]);
}

int EditorContainer::entryOf (const juce::Component* row)
{
    // 0 means no entry throughout this file, whether the row is null or lacks the property.
    return row != nullptr ? (int) row->getProperties().getWithDefault (entryProperty, 0) : 0;
}

void EditorContainer::refreshFileList()
{
    // During a row event, the refresh is remembered and run later from handleAsyncUpdate.
    if (rowEventDepth > 0)
    {
        listRefreshPending = true;
        triggerAsyncUpdate();
        return;
    }

    listRefreshPending = false;
    document.refreshList();
    // The open row is then brought into sight.
    scrollToOpenRow();
}

void EditorContainer::handleAsyncUpdate()
{
    // Runs after the row event has returned. A pending refresh takes the place of the plain
    // rebuild, and it goes through the depth check again, so it waits once more if a row event is
    // still going.
    if (listRefreshPending)
        refreshFileList();
    else
        showFiles();
}

//==============================================================================
void EditorContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::white());

    g.setColour (juce::Colour (0xffd3d3d3).withAlpha (0.5f));
    // Two faint rules at fixed heights: one between the tabs and the file commands, and one
    // between the commands and the list, matching the positions in resized.
    g.fillRect (30, 200, 180, 2);
    g.fillRect (30, 400, 180, 2);

    g.setColour (ThemePalette::frameGrey());
    g.setFont (getMontserratSemiBoldFont().withHeight (18.0f));
    // The list caption sits at y 425, beside the Close All button that resized puts at the right
    // of the column.
    g.drawText ("Loaded RINs", 30, 425, 220, 20, juce::Justification::centredLeft, true);
}

void EditorContainer::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto parentWidth = getParentComponent() != nullptr ? getParentWidth() : 0;
    // The column is 15% of the parent width, worked out in whole hundreds first, kept between 215
    // and 240, and never wider than this component. For example, a parent 1500 wide gives 1500 /
    // 100 * 15 = 225, and one 1480 wide gives 210, raised to 215.
    const auto column = juce::jmin (w, getParentComponent() != nullptr ? juce::jlimit (215, 240, parentWidth / 100 * 15)
                                                                       : 215);

    // Gives the height left below y, at most the height wanted and never negative. For example,
    // with h = 460, a row at 425 asking for 50 gets 35, and one at 470 gets 0.
    auto cut = [h] (int y, int height) { return juce::jmax (0, juce::jmin (height, h - y)); };

    const int tabY[] = { 25, 75, 125 };
    juce::Button* tabs[] = { &recordingTab, &participantsTab, &equipmentTab };

    // Tabs are 50 high at y 25, 75 and 125, touching one another.
    for (int i = 0; i < 3; ++i)
        tabs[i]->setBounds (0, tabY[i], column, cut (tabY[i], 50));

    const int buttonY[] = { 225, 255, 285, 315, 345 };
    juce::Button* buttons[] = { &newButton, &loadButton, &saveButton, &saveAsButton, &albumButton };

    for (int i = 0; i < 5; ++i)
        buttons[i]->setBounds (0, buttonY[i], column, cut (buttonY[i], 30));

    const auto closeWidth = juce::jmin (column, 80);
    // Close All takes the right 80 pixels of the column, or the whole of a narrower column.
    closeAllButton.setBounds (column - closeWidth, 425, closeWidth, cut (425, 20));

    // The list viewport fills the height below 470, or nothing in a shorter component.
    listViewport.setBounds (0, 470, column, cut (470, h - 470));
    const auto listHeight = fileList.getRowHeight() * numRows();
    const auto listScrolls = listHeight > listViewport.getHeight();
    // The list is as tall as its rows. When it is taller than its viewport, it narrows by the
    // scroll bar's thickness so no row goes under the bar.
    fileList.setBounds (0, 0, column - (listScrolls ? listViewport.getScrollBarThickness() : 0), listHeight);

    // Headers are 80 high, or as high as the whole component when it is shorter.
    const auto headerHeight = juce::jmin (h, 80);
    participantsHeader.setBounds (column, 0, w - column, headerHeight);
    equipmentHeader.setBounds (column, 0, w - column, headerHeight);

    const auto showsParticipants = editorViewport.getViewedComponent() == &participantContainer;
    const auto editorY = showsParticipants ? headerHeight : 0;
    editorViewport.setBounds (column, editorY, w - column, h - editorY);

    auto* shown = editorViewport.getViewedComponent();
    // The recording form is given a fixed height of 1515. The containers count as filling the
    // view, so their own current height decides whether they scroll.
    const auto contentHeight = shown == &recordingEditor ? 1515 : editorViewport.getHeight();
    const auto scrolls = shown != nullptr && juce::jmax (contentHeight, shown->getHeight()) > editorViewport.getHeight();
    // The forms narrow down to fit the view of a 1280 by 720 screen; only a
    // narrower window scrolls them sideways.
    constexpr int smallestEditorWidth = 760;
    // The width is the viewport's width, less a vertical bar when one shows, but never under 760.
    // For example, a 900-wide viewport with a bar 10 thick gives 890, and a 700-wide viewport
    // gives 760.
    const auto editorWidth = juce::jmax (smallestEditorWidth, editorViewport.getWidth() - (scrolls ? editorViewport.getScrollBarThickness() : 0));

    recordingEditor.setSize (editorWidth, 1515);

    // The album box covers the whole component it was added to. When that component is a
    // BrdlViewportChild, the popover is placed inside the part of it in view.
    if (auto* covered = albumPopover.getParentComponent(); covered != nullptr && albumPopover.isVisible())
    {
        albumPopover.setBounds (covered->getLocalBounds());

        if (auto* child = dynamic_cast<BrdlViewportChild*> (covered))
            albumPopover.placePopoverIn (child->getVisibleArea());

        albumPopover.resized();
    }

    // The containers start at the viewport's height and grow to their rows.
    participantContainer.setSize (editorWidth, editorViewport.getHeight());
    equipmentContainer.setSize (editorWidth, editorViewport.getHeight());
}

//==============================================================================
bool EditorContainer::keyPressed (const juce::KeyPress& key)
{
    // Only F6 without modifiers is used: it moves focus between the form and the file list. Any
    // other key returns false and goes on to other handlers.
    auto* form = editorViewport.getViewedComponent();

    // The album box keeps the keys while it shows.
    if (! key.isKeyCode (juce::KeyPress::F6Key) || key.getModifiers().isAnyModifierKeyDown() || form == nullptr
        || isAlbumBoxOpen())
        return false;

    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && form->isParentOf (focused))
    {
        // From inside the form, focus goes to the open row, or to the first row when no row is
        // open, and the control that was left is remembered.
        auto* row = rowFor (document.getOpenEntry());

        if (row == nullptr)
            row = rowAt (0);

        // With no rows, the key is not used.
        if (row == nullptr)
            return false;

        formControlLeft = focused;
        row->grabKeyboardFocus();
        return true;
    }

    // From anywhere else, focus returns to the remembered control if it still exists, is in this
    // form, shows, is enabled and wants focus; otherwise it goes to the form's first control.
    if (auto* left = formControlLeft.getComponent(); left != nullptr && form->isParentOf (left) && left->isShowing()
                                                     && left->isEnabled() && left->getWantsKeyboardFocus())
        left->grabKeyboardFocus();
    else
        focusFirstControlIn (*form);

    return true;
}

void EditorContainer::createAlbumFromRin()
{
    // The album box goes over the recording form, so that tab is turned on; no notification is
    // sent, so showTab is called directly.
    recordingTab.setToggleState (true, juce::dontSendNotification);
    showTab();

    // Checked on the document's record; the box does not open when the check fails.
    if (isArtistOrTitleMissing())
    {
        showMessage ("Not Enough Information Entered",
                     "You must enter the following fields before continuing:\nArtist Name,\nSong Title");
        return;
    }

    auto* covered = editorViewport.getViewedComponent();

    if (covered == nullptr)
        return;

    // Placed and filled before it shows, so that its first field takes the keys.
    covered->addChildComponent (albumPopover);
    const auto& details = document.getRecord().details;
    albumPopover.prepareFor (details.title, details.artistName, details.releaseTitle);
    albumPopover.setVisible (true);
    resized();
}

void EditorContainer::albumCreationRequested (juce::String artistName, juce::String albumTitle, juce::StringArray trackNames)
{
    const auto folder = Dialogs::get().chooseDirectory ("Select a destination folder", {});

    // A dismissed folder choice or an empty track list ends this without a message.
    if (folder == juce::File() || trackNames.isEmpty())
        return;

    // Every target is known before anything is written, so the user is asked
    // once about all the files that would be replaced.
    const auto targets = AlbumFiles::targetsIn (folder, trackNames);

    if (const auto existing = AlbumFiles::existing (targets); ! existing.isEmpty())
    {
        juce::StringArray names;

        for (auto& file : existing)
            names.add (file.getFileName());

        if (! Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "Files already exist",
                                          "These files exist already and will be replaced:\n" + names.joinIntoString ("\n")
                                              + "\nDo you want to replace them?",
                                          "OK", "Cancel"))
            return;
    }

    // Filled by AlbumFiles::write, and handed to the document only after a write with no failures.
    juce::Array<FileDigest> bytesWritten;

    // Any failure stops the creation before the document hears of the album, and the box stays
    // open with its rows for another try.
    if (const auto failures = AlbumFiles::write (document.getRecord(), artistName, albumTitle, trackNames, targets,
                                                 bytesWritten);
        ! failures.isEmpty())
    {
        showMessage ("An error occurred",
                     FileWriteError::describe ("An error occurred while creating the album. Please try again, or let us know "
                                               "that you are experiencing this issue at " + serviceRootUrl() + "contact"
                                               "\n\nNot written:", failures));
        return;
    }

    // Only a write with no failures reaches this point: the document is told first, and then the
    // box is hidden and cleared.
    document.albumWritten (targets, trackNames, bytesWritten);
    showMessage ("Success!", "Your album was created successfully");
    albumPopover.setVisible (false);
    albumPopover.clear();

    // The user learns that the album exists before being asked what to do
    // with the original and the open file: once the message is closed.
    juce::Component::SafePointer<EditorContainer> safeThis (this);
    // targets is captured by value, and safeThis checks that the container still exists when the
    // call runs.
    whenNoDialogIsOpen ([safeThis, targets]
    {
        if (safeThis != nullptr)
            safeThis->openCreatedAlbum (targets);
    });
}

void EditorContainer::openCreatedAlbum (const juce::Array<juce::File>& targets)
{
    // The source may be one of the new files; a new file is never offered for deletion.
    const auto source = getCurrentFile();

    // Escape gives Keep, the first answer, so the original is deleted only on an explicit Delete;
    // askQuestion returns false for Delete.
    if (source.existsAsFile() && ! targets.contains (source)
        && ! Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "Album Created Successfully",
                                         "Your original copy still exists at:\n" + source.getFullPathName()
                                             + "\nWould you like to keep it?",
                                         "Keep", "Delete", Dialogs::EscapeGives::first))
    {
        // The document hears of the deletion before the file is removed, whether or not the
        // removal then works.
        document.fileDeleted (source);

        if (! source.deleteFile())
            showMessage ("File could not be deleted", "Your copy " + source.getFullPathName() + " could not be deleted");
    }

    // The first track opens once a message about the original is closed.
    juce::Component::SafePointer<EditorContainer> safeThis (this);
    whenNoDialogIsOpen ([safeThis, firstFile = targets.getFirst()]
    {
        if (safeThis == nullptr)
            return;

        // The first new track is opened as if its row were clicked, through the save question, but
        // only if the document lists it.
        if (const auto* first = safeThis->document.getFiles().findFile (firstFile))
            safeThis->rowChosen (first->id);

        // The new files form a release of their own in the list.
        safeThis->refreshFileList();
    });
}
