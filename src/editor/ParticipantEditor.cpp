/*
 * Shows and edits one participant in a form of text fields, role rows, two date rows, a country
 * box and a profile box, with buttons on a dark top band. Every user change goes through edited(),
 * which builds the participant with getParticipant() and hands it to the document at slot index -
 * 1. When a whole participant is shown, the showing flag silences that path, and one edited() call
 * follows afterwards. A lookup from a link runs on lookUpWorker, and handleAsyncUpdate reads its
 * result. Named profiles are read, written and deleted through profileStore, and saving goes
 * through the popover. Extra role rows change the form's layout, so each change relays out this
 * form and then its parent.
 */
#include "editor/ParticipantEditor.h"

#include "model/WorkerStop.h"
#include "ui/Dialogs.h"
#include "documents/FileWriteError.h"
#include "editor/IdentifierCodesPage.h"
#include "editor/LoadedRinFiles.h"
#include "editor/RinDocument.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"
#include "service/UserSession.h"

namespace
{
    // Checks the 18 text members, including country and both dates, but not the roles. The check
    // runs on what is stored, so notes made only of blanks still count, because getParticipant
    // does not trim notes.
    bool hasAnyText (const Participant& p)
    {
        for (auto* text : { &p.name, &p.isni, &p.address1, &p.address2, &p.city, &p.state, &p.postCode, &p.country,
                            &p.rightsOrganization, &p.participationDate, &p.email, &p.ipiCae, &p.publisher,
                            &p.manager, &p.attorney, &p.notes, &p.birthDate, &p.appleArtistId })
            if (text->isNotEmpty())
                return true;

        return false;
    }
}

//==============================================================================
ParticipantEditor::ParticipantEditor (juce::Button::Listener* removeListener, int indexToUse)
    : index (indexToUse)
{
    // The full-strength help icon is passed as the first and third artwork, and a fainter one as
    // the second.
    auto normalHelp = VellumArtwork::helpIconSvg (1.0f, 1.0f);
    codesHelpButton = std::make_unique<SvgButton> (normalHelp, VellumArtwork::helpIconSvg (0.75f, 0.6f), normalHelp, false);

    setOpaque (true);
    // The notes field is the only multi-line field, and Return adds a line break there instead of
    // leaving the field.
    notesField.getEditor()->setMultiLine (true, true);
    notesField.getEditor()->setReturnKeyStartsNewLine (true);

    nameField.getEditor()->setComponentID ("Name");
    addAndMakeVisible (nameField);

    for (auto* field : textFields())
    {
        // Each editor's ID is its label's text, so renaming a label also renames the ID. The name
        // field is not in textFields, so it got its ID separately above.
        field->getEditor()->setComponentID (field->getLabel().getText());
        addAndMakeVisible (*field);
    }

    for (auto* row : { &countryRow, &birthDateRow, &startedRoleRow, &profileRow })
        addAndMakeVisible (*row);

    countryBox.setComponentID ("Country");
    profileBox.setComponentID ("Select Profile");
    countryRow.addComboBox (&countryBox);
    profileRow.addComboBox (&profileBox);

    // Both date rows are built the same way, with IDs such as "Birth Year" or "Started Day". Only
    // year and month are listened to, because they decide how many days comboBoxChanged puts in
    // the day box.
    for (auto [row, date, prefix] : { std::tuple { &birthDateRow, &birthDate, "Birth" },
                                       std::tuple { &startedRoleRow, &startedDate, "Started" } })
    {
        date->year.setComponentID (juce::String (prefix) + " Year");
        date->month.setComponentID (juce::String (prefix) + " Month");
        date->day.setComponentID (juce::String (prefix) + " Day");
        row->addComboBox (&date->year);
        row->addComboBox (&date->month);
        row->addComboBox (&date->day);
        DateRow::shareOut (*row);
        date->year.addListener (this);
        date->month.addListener (this);
    }

    for (auto* button : { &addProfileButton, &removeProfileButton, &removeParticipantButton, &lookUpButton, &addToAllButton })
    {
        // Each button's ID is its caption.
        button->setComponentID (button->getButtonText());
        addAndMakeVisible (*button);
    }

    addAndMakeVisible (mainRole);
    mainRole.getAddButton().onClick = [this] { addRoleRow(); };
    mainRole.getCategoryBox().onChange = [this] { mainCategoryChanged(); };

    codesHelpButton->setComponentID ("ISNI Help");
    codesHelpButton->onClick = [] { openIdentifierCodesPage(); };
    addAndMakeVisible (*codesHelpButton);

    todayLink.setComponentID ("USE TODAY'S DATE");
    todayLink.setColour (juce::HyperlinkButton::textColourId, ThemePalette::text());
    todayLink.setFont (getMontserratRegularFont().withHeight (8.0f).withStyle (juce::Font::underlined), false);
    todayLink.onClick = [this] { useTodaysDate(); };
    addAndMakeVisible (todayLink);

    removeParticipantButton.addListener (removeListener);
    lookUpButton.onClick = [this] { promptForParticipantUrl(); };
    addToAllButton.onClick = [this] { addParticipantToAllLoadedRins(); };
    addProfileButton.onClick = [this] { openProfilePopover(); };
    removeProfileButton.onClick = [this] { removeProfile(); };
    profileBox.onChange = [this] { profileChosen(); };
    // The name is read before the popover hides. The profile lists reload even when saveProfile
    // returned early or failed.
    profilePopover.getOkButton().onClick = [this]
    {
        auto name = profilePopover.getName();
        profilePopover.setVisible (false);
        saveProfile (name);
        reloadAllProfileLists();
    };

    // These four components draw with the member theme. The destructor sets them back to nullptr,
    // because JUCE must not have a component still using a LookAndFeel when that LookAndFeel is
    // destroyed.
    for (auto* darkComponent : std::initializer_list<juce::Component*> { &addProfileButton, &removeProfileButton,
                                                                         &removeParticipantButton, &profileRow })
        darkComponent->setLookAndFeel (&theme);

    // If the store cannot be made, profileStore stays null and the form works without profiles.
    // Every profile method checks for null first.
    try
    {
        profileStore = std::make_unique<ProfileStore>();
    }
    catch (const std::exception& error)
    {
        showWarningMessage ("An error occurred", error.what());
    }

    // The popover is added hidden; only openProfilePopover shows it.
    addChildComponent (profilePopover);
    loadProfileNames();

    // Keyboard focus follows the order of the form, top left to bottom right.
    juce::Component* focusOrder[] = { &profileBox, nameField.getEditor(), &mainRole, &startedRoleRow, emailField.getEditor(),
                                      isniField.getEditor(), &birthDateRow, rightsOrganizationField.getEditor(),
                                      publisherField.getEditor(), managerField.getEditor(), attorneyField.getEditor(),
                                      address1Field.getEditor(), address2Field.getEditor(), cityField.getEditor(),
                                      stateField.getEditor(), postCodeField.getEditor(), &countryBox,
                                      ipiCaeField.getEditor(), appleArtistIdField.getEditor(), notesField.getEditor() };
    // The order starts at 1, because JUCE treats 0 as no explicit order.
    for (int i = 0; i < (int) std::size (focusOrder); ++i)
        focusOrder[i]->setExplicitFocusOrder (i + 1);

    // Every change of a field or a box reaches the document at once; the
    // role rows made later follow it in appendRoleRow.
    nameField.getEditor()->onEveryChange = [this] { edited(); };

    for (auto* field : textFields())
        field->getEditor()->onEveryChange = [this] { edited(); };

    // The profile row is left out on purpose: choosing a profile reaches the document through
    // profileChosen instead.
    for (auto* row : { &countryRow, &birthDateRow, &startedRoleRow })
        for (auto* box : row->getBoxes())
            box->onEveryChange = [this] { edited(); };

    followChangesOf (mainRole);

    // This is the starting size; resized fits every row into whatever height the form is given.
    setSize (750, 322);
}

ParticipantEditor::~ParticipantEditor()
{
    for (auto* darkComponent : std::initializer_list<juce::Component*> { &addProfileButton, &removeProfileButton,
                                                                         &removeParticipantButton, &profileRow })
        darkComponent->setLookAndFeel (nullptr);

    // The lookup worker is stopped first, then any pending handleAsyncUpdate is dropped, so no
    // lookup result is handled by a form that is being destroyed.
    WorkerStop::stop (lookUpWorker);
    cancelPendingUpdate();
}

juce::Array<EditorWithLabel<VellumTextEditor>*> ParticipantEditor::textFields()
{
    // Holds the 14 single text fields other than the name. The constructor uses this list for IDs
    // and change handlers, and clearFields uses it to empty them.
    return { &isniField, &address1Field, &address2Field, &cityField, &stateField, &postCodeField,
             &rightsOrganizationField, &emailField, &ipiCaeField, &publisherField, &managerField,
             &attorneyField, &appleArtistIdField, &notesField };
}

//==============================================================================
Participant ParticipantEditor::getParticipant()
{
    // Starts from the member participant, so members the form does not show, such as hashid,
    // survive. The member is updated and a copy is returned, which means hasAnyContent and
    // openProfilePopover also refresh it. Most fields are trimmed, but the name goes through
    // setName untrimmed, and country and notes are kept as typed. Additional roles are rebuilt
    // from the rows in screen order.
    participant.setName (nameField.getText());
    participant.role = mainRole.getRole();
    participant.additionalRoles.clear();

    for (auto* row : extraRoles)
        participant.additionalRoles.add (row->getRole());

    participant.participationDate = startedDate.getDate();
    participant.email = emailField.getText().trim();
    participant.isni = isniField.getText().trim();
    participant.birthDate = birthDate.getDate();
    participant.rightsOrganization = rightsOrganizationField.getText().trim();
    participant.publisher = publisherField.getText().trim();
    participant.manager = managerField.getText().trim();
    participant.attorney = attorneyField.getText().trim();
    participant.address1 = address1Field.getText().trim();
    participant.address2 = address2Field.getText().trim();
    participant.city = cityField.getText().trim();
    participant.state = stateField.getText().trim();
    participant.postCode = postCodeField.getText().trim();
    participant.country = countryBox.getText();
    participant.ipiCae = ipiCaeField.getText().trim();
    participant.appleArtistId = appleArtistIdField.getText().trim();
    participant.notes = notesField.getText();
    participant.index = index;
    return participant;
}

void ParticipantEditor::edited()
{
    // index counts from 1, as paint shows it ("#1"), while the document's slots count from 0.
    // Nothing is sent when no document is attached, or while showParticipant is filling the form.
    if (document != nullptr && ! showing)
        document->editParticipant (index - 1, getParticipant());
}

void ParticipantEditor::followChangesOf (RoleBoxes& row)
{
    // Without these handlers, changing a role row's category or role would never reach the
    // document.
    row.getCategoryBox().onEveryChange = [this] { edited(); };
    row.getRoleBox().onEveryChange = [this] { edited(); };
}

Participant ParticipantEditor::asGivenBack (Participant p, int indexToUse)
{
    // Returns p as getParticipant would give it back: these 14 fields are trimmed, so " Jo "
    // becomes "Jo". Country, notes, dates and roles are left untouched.
    for (auto* text : { &p.name, &p.email, &p.isni, &p.rightsOrganization, &p.publisher, &p.manager, &p.attorney,
                        &p.address1, &p.address2, &p.city, &p.state, &p.postCode, &p.ipiCae, &p.appleArtistId })
        *text = text->trim();

    // As updateFieldsForCategory empties them when the main role is shown.
    if (p.role.category == "Studio")
        for (auto* text : { &p.rightsOrganization, &p.ipiCae, &p.publisher, &p.appleArtistId })
            text->clear();

    // The passed-in index replaces p's own index.
    p.index = indexToUse;
    return p;
}

void ParticipantEditor::setParticipant (const Participant& p)
{
    {
        // Filling the form quietly stops each setText or role change from sending a partial
        // participant. The single edited() afterwards sends the whole participant once.
        const juce::ScopedValueSetter<bool> quiet (showing, true);
        showParticipant (p);
    }

    edited();
}

void ParticipantEditor::showParticipant (const Participant& p)
{
    // Copying p first keeps its members that have no field, so getParticipant returns them
    // unchanged.
    participant = p;

    nameField.setText (p.name, false);
    isniField.setText (p.isni, false);
    address1Field.setText (p.address1, false);
    address2Field.setText (p.address2, false);
    cityField.setText (p.city, false);
    stateField.setText (p.state, false);
    postCodeField.setText (p.postCode, false);
    // The country box notifies asynchronously, so its notification arrives after the quiet scope
    // has ended.
    countryBox.setText (p.country, juce::sendNotificationAsync);
    rightsOrganizationField.setText (p.rightsOrganization, false);
    emailField.setText (p.email, false);
    ipiCaeField.setText (p.ipiCae, false);
    publisherField.setText (p.publisher, false);
    managerField.setText (p.manager, false);
    attorneyField.setText (p.attorney, false);
    appleArtistIdField.setText (p.appleArtistId, false);
    notesField.setText (p.notes, false);

    mainRole.setRole (p.role);

    // Rows restored from data are given no main row to follow.
    for (auto& entry : p.additionalRoles)
        appendRoleRow (nullptr).setRole (entry);

    setBirthDate (p.birthDate);
    setParticipationDate (p.participationDate);

    // The layout is redone only when role rows exist.
    if (! extraRoles.isEmpty())
    {
        resized();
        layOutParent();
    }
}

void ParticipantEditor::clearFields()
{
    // Every field and box is emptied, and the extra role rows are deleted. The layout is redone
    // because those rows are gone. The final edited() sends the empty form, which still keeps the
    // member participant's hashid.
    nameField.setText ({}, false);

    for (auto* field : textFields())
        field->setText ({}, false);

    countryBox.setText ({}, juce::sendNotificationAsync);
    mainRole.setRole ({});
    extraRoles.clear();
    resized();
    layOutParent();

    birthDate.clear (juce::sendNotificationAsync);
    startedDate.clear (juce::sendNotificationAsync);
    edited();
}

juce::String ParticipantEditor::getBirthDate() const         { return birthDate.getDate(); }
juce::String ParticipantEditor::getParticipationDate() const { return startedDate.getDate(); }

void ParticipantEditor::setBirthDate (const juce::String& date)
{
    // An empty string clears the three boxes; any other value is handed to the date row to set.
    if (date.isEmpty())
        birthDate.clear (juce::sendNotificationAsync);
    else
        birthDate.setDate (date);
}

void ParticipantEditor::setParticipationDate (const juce::String& date)
{
    if (date.isEmpty())
        startedDate.clear (juce::sendNotificationAsync);
    else
        startedDate.setDate (date);
}

void ParticipantEditor::updateFieldsForCategory (const juce::String& category)
{
    // "Studio" and "Organization" have no birth date, so the birth date boxes are cleared and
    // disabled. "Studio" also empties and disables the rights organization, IPI/CAE, publisher and
    // Apple artist ID fields. Any other category enables all of them again.
    auto isStudio = category == "Studio";
    auto hasNoBirthDate = isStudio || category == "Organization";

    // Also a birth date kept as it was written goes.
    if (hasNoBirthDate)
        birthDate.clear (juce::sendNotificationAsync);

    for (auto* box : std::initializer_list<juce::ComboBox*> { &birthYearBox, &birthMonthBox, &birthDayBox })
        box->setEnabled (! hasNoBirthDate);

    for (auto* field : { &rightsOrganizationField, &ipiCaeField, &publisherField, &appleArtistIdField })
    {
        if (isStudio)
            field->setText ({}, false);

        field->getEditor()->setEnabled (! isStudio);
    }
}

void ParticipantEditor::mainCategoryChanged()
{
    // The fields are adjusted first, then the role box is refilled for the new category. Only
    // after both does edited() send the cleared fields and the new role together.
    updateFieldsForCategory (mainRole.getCategoryBox().getText());
    mainRole.refillRoleBox();
    edited();
}

void ParticipantEditor::setIndex (int newIndex)
{
    index = newIndex;
    // Repaints because paint draws the index in the bottom-right corner.
    repaint();
}

void ParticipantEditor::useTodaysDate()
{
    auto now = juce::Time::getCurrentTime();
    startedYearBox.setText (juce::String (now.getYear()), juce::sendNotificationAsync);
    // JUCE months count from 0, so March comes back as 2 and is written as "3".
    startedMonthBox.setText (juce::String (now.getMonth() + 1), juce::sendNotificationAsync);
    startedDayBox.setText (juce::String (now.getDayOfMonth()), juce::sendNotificationAsync);
    edited();
}

//==============================================================================
RoleBoxes& ParticipantEditor::appendRoleRow (RoleBoxes* mainRowToFollow)
{
    // The OwnedArray owns the new row, and its remove button reports to buttonClicked. The caller
    // is responsible for redoing the layout.
    auto* row = extraRoles.add (std::make_unique<RoleBoxes> (true, false, mainRowToFollow));
    row->getRemoveButton().addListener (this);
    followChangesOf (*row);
    addAndMakeVisible (row);
    return *row;
}

void ParticipantEditor::addRoleRow()
{
    // The new row follows the main row. The form is laid out before its parent so that the row has
    // a place first, and the document learns of the new role last.
    appendRoleRow (&mainRole);
    resized();
    layOutParent();
    edited();
}

void ParticipantEditor::buttonClicked (juce::Button* button)
{
    // Only the extra rows' remove buttons are listened to here; the remove-participant button goes
    // to the listener given to the constructor. The first match deletes its row and ends the
    // search.
    for (int i = 0; i < extraRoles.size(); ++i)
    {
        if (&extraRoles[i]->getRemoveButton() == button)
        {
            extraRoles.remove (i);
            resized();
            layOutParent();
            edited();
            return;
        }
    }
}

void ParticipantEditor::layOutParent()
{
    if (auto* parent = getParentComponent())
        parent->resized();
}

void ParticipantEditor::comboBoxChanged (juce::ComboBox* box)
{
    // Only the year and month boxes are listened to. Whichever date owns the changed box refills
    // its days, because the number of days depends on both year and month.
    for (auto* date : { &birthDate, &startedDate })
        if (date->decidesDays (box))
            date->refillDays();
}

//==============================================================================
void ParticipantEditor::promptForParticipantUrl()
{
    // The optional is empty when the prompt was cancelled.
    auto link = Dialogs::get().promptForText ("Enter Vellum URL", "Enter the professional's Vellum URL", {}, "OK", "Cancel");

    if (link.has_value())
        lookUpParticipant (*link);
}

bool ParticipantEditor::lookUpParticipant (const juce::String& link)
{
    // The link must both look like a website and yield an ID. Returns false only for a rejected
    // link; a lookup that is dropped still returns true.
    auto id = GetParticipantThread::idFromLink (link);

    if (! juce::URL::isProbablyAWebsiteURL (link) || id.isEmpty())
    {
        showWarningMessage ("Invalid URL", "You must enter a valid Vellum URL");
        return false;
    }

    // One look-up at a time; a request made while one runs, or before its
    // result has been read from the worker, is dropped.
    if (lookUpWorker.isThreadRunning() || isUpdatePending())
        return true;

    lookUpWorker.setParticipantId (id);
    lookUpWorker.startThread();
    return true;
}

void ParticipantEditor::handleAsyncUpdate()
{
    auto& found = lookUpWorker.getResult();

    // The session ended: the frame says so.
    if (! lookUpWorker.succeeded() && UserSession::getInstance().hasEnded())
        return;

    // When the session has not ended, a failed lookup is reported to the user.
    if (! lookUpWorker.succeeded())
    {
        showWarningMessage ("An error occurred",
                            "The participant could not be loaded from Vellum. Please check the URL and try again.");
        return;
    }

    // Before replacing a form that holds anything, including just a role or an empty extra row,
    // the user is asked to confirm.
    if (hasAnyContent()
        && ! Dialogs::get().askQuestion (juce::MessageBoxIconType::QuestionIcon, "Replace Participant",
                                         "Replace what this form holds with " + found.name + " from Vellum?",
                                         "OK", "Cancel"))
        return;

    // clearFields sends an empty participant first. The hashid is stored in the member that
    // getParticipant starts from, so the last edited() carries the found name, ISNI, IPI/CAE and
    // hashid to the document.
    clearFields();
    nameField.setText (found.name, true);
    isniField.setText (found.isni, false);
    ipiCaeField.setText (found.ipiCae, false);
    participant.hashid = found.hashid;
    edited();
}

bool ParticipantEditor::hasAnyContent()
{
    auto current = getParticipant();
    // Counts the text fields, a category or role on the main row, and any extra row at all, even
    // an empty one.
    return hasAnyText (current) || current.role.category.isNotEmpty() || current.role.role.isNotEmpty()
           || ! extraRoles.isEmpty();
}

//==============================================================================
void ParticipantEditor::loadProfileNames()
{
    // A real profile gets an ID of 1 or more, and profileChosen and removeProfile both rely on
    // that to tell a profile from "None". The remove button stays off until a real profile is
    // chosen.
    profileBox.addNoneItem (juce::dontSendNotification);
    removeProfileButton.setEnabled (false);

    if (profileStore == nullptr)
        return;

    profileStore->reload();
    auto names = profileStore->getProfileNames();

    // A name picks the first profile of that name, so it is listed once.
    names.removeDuplicates (false);
    names.sort (true);
    profileBox.addItemList (names, 1);
}

void ParticipantEditor::profileChosen()
{
    auto name = profileBox.getText();
    // The remove button follows the choice, including a change back to "None".
    removeProfileButton.setEnabled (profileBox.getSelectedId() > 0);

    // "None" only ends the choice of a profile: what the form holds, typed or
    // taken from a profile, stays.
    if (profileStore == nullptr || profileBox.getSelectedId() <= 0)
        return;

    {
        const juce::ScopedValueSetter<bool> quiet (showing, true);
        showParticipant (profileStore->getProfile (name));
        // A profile shown in the form loses its hashid, so a profile saved from a looked-up
        // participant does not carry that identity into a new entry.
        participant.hashid = {};
    }

    edited();
}

void ParticipantEditor::openProfilePopover()
{
    auto current = getParticipant();

    // A category alone is not enough here, unlike in hasAnyContent; saving a profile needs some
    // text or a role.
    if (! hasAnyText (current) && current.role.role.isEmpty())
    {
        showMessage ("Participant has no information", "You must enter participant information to save a profile");
        return;
    }

    // The box opens under its button, both scrolled into view, so that it
    // is seen wherever the form has been scrolled to.
    placeProfilePopover();
    scrollIntoView (*this, addProfileButton.getBounds().getUnion (profilePopover.getBounds()));
    profilePopover.toFront (false);
    profilePopover.setVisible (true);
}

void ParticipantEditor::placeProfilePopover()
{
    const auto button = addProfileButton.getBounds();
    // The popover is centred under the Add Profile button and kept within the form's width, and at
    // x 0 when the form is narrower than the popover. For example, a button centred at 700 on a
    // 750-wide form with a 300-wide popover gives 550, which is limited to 450. resized calls this
    // again so the popover keeps following the button.
    const auto x = juce::jlimit (0, juce::jmax (0, getWidth() - profilePopoverWidth),
                                 button.getCentreX() - profilePopoverWidth / 2);
    profilePopover.setBounds (x, button.getBottom() + 5, profilePopoverWidth, profilePopoverHeight);
}

void ParticipantEditor::saveProfile (const juce::String& name)
{
    // A profile is found again by its name only, so a name of blanks would
    // be a profile nobody can pick.
    if (name.trim().isEmpty())
    {
        showWarningMessage ("Enter Profile Name", "A profile needs a name.");
        return;
    }

    if (profileStore == nullptr)
    {
        showMessage ("An error occurred", "Your profile cannot be saved, please try again");
        return;
    }

    auto written = juce::Result::ok();
    auto current = getParticipant();

    // Names are matched with case, so "Ann" does not replace a stored "ann".
    if (! profileStore->getProfileNames().contains (name))
    {
        written = profileStore->addProfile (current, name);
    }
    else
    {
        if (! Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "Profile exists!",
                                          "A profile with that name already exists. Do you want to overwrite it?",
                                          "OK", "Cancel"))
            return;

        written = profileStore->replaceProfile (current, name);
    }

    // Success and failure both end with a message; the failure text includes what FileWriteError
    // makes of the result.
    if (written.wasOk())
        showMessage ("Success!", "Your profile was successfully saved");
    else
        showMessage ("An error occurred", FileWriteError::describe ("Your profile cannot be saved, please try again", written));
}

void ParticipantEditor::removeProfile()
{
    // The name is read before the check, and is used only when a real profile is selected.
    auto name = profileBox.getText();

    if (profileStore == nullptr || profileBox.getSelectedId() <= 0)
        return;

    if (! Dialogs::get().askQuestion (juce::MessageBoxIconType::NoIcon, "Delete profile \"" + name + "\"?",
                                      "Are you sure you want to delete this profile?", "OK", "Cancel"))
        return;

    if (const auto written = profileStore->deleteProfile (name); written.failed())
        showWarningMessage ("An error occurred",
                            FileWriteError::describe ("An error occurred while deleting the selected profile. Please try again.",
                                                      written));

    // The lists reload even after a failed delete, so they show what the store now holds.
    reloadAllProfileLists();
}

void ParticipantEditor::reloadAllProfileLists()
{
    // An owner that sets onProfilesChanged takes over refreshing the lists; otherwise only this
    // form's box is reloaded.
    if (onProfilesChanged != nullptr)
        onProfilesChanged();
    else
        loadProfileNames();
}

void ParticipantEditor::addParticipantToAllLoadedRins()
{
    if (document == nullptr)
        return;

    // Held to the checks of "Save RIN": a file must never be given a
    // participant that the program itself would refuse to save.
    const auto participant = getParticipant();

    if (const auto missing = LoadedRinFiles::findMissingInformation (participant); missing.isNotEmpty())
    {
        showMessage (RinDocument::incompleteParticipantTitle,
                     RinDocument::describeIncompleteParticipant (participant, index, missing));
        return;
    }

    // When there are no targets, nothing is written. Otherwise the user sees the count, with
    // "file" for one and "files" for more, and the file names, and must confirm.
    const auto targets = document->batchTargets (true);
    const auto who = "\"" + participant.name + "\"";

    if (targets.isEmpty())
    {
        showMessage ("Nothing Written", "No other RIN files are loaded, so " + who + " was not added to any file. "
                                        "The open record holds the participant already.");
        return;
    }

    const auto count = targets.size();

    if (! Dialogs::get().askQuestion (juce::MessageBoxIconType::QuestionIcon, "Add to Loaded RINs",
                                      who + " will be added to " + juce::String (count)
                                          + (count == 1 ? " loaded file:" : " loaded files:")
                                          + "\n\n" + LoadedRinBatch::listOfNames (targets)
                                          + "\n\nThe open record holds the participant already. Continue?",
                                      "OK", "Cancel"))
        return;

    const auto outcome = document->addParticipantToAll (participant, targets);
    const auto heldAlready = "These files hold " + who + " already and were left as they were:";

    // Even when every write succeeded, the message depends on whether any file was written at all;
    // files that already held the participant are listed in both cases.
    if (outcome.allWritten())
        showMessage ("Success!", outcome.describe (outcome.written.isEmpty() ? juce::String ("Nothing was written.")
                                                                             : who + " was added to the loaded RINs.",
                                                   heldAlready));
    else
        showMessage ("An error occurred",
                     outcome.describe ("An error occurred while adding " + who + " to the loaded RINs. Please try again.",
                                       heldAlready));
}

//==============================================================================
void ParticipantEditor::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::white());
    g.setColour (ThemePalette::text());
    g.drawRect (getLocalBounds(), 1);
    g.setColour (ThemePalette::dark());
    // The 40-pixel dark band is where resized puts the profile row and the three profile and
    // remove buttons, at y 5 to 35.
    g.fillRect (0, 0, getWidth(), 40);

    g.setColour (ThemePalette::frameGrey());
    g.setFont (getMontserratRegularFont());
    // The index sits in a 30-pixel square 5 pixels in from the bottom-right corner.
    g.drawText ("#" + juce::String (index), getWidth() - 35, getHeight() - 35, 30, 30, juce::Justification::centred, false);
}

void ParticipantEditor::resized()
{
    auto w = getWidth();
    auto h = getHeight();

    // Every height is cut to the space that is left, so a short form squeezes its last rows.
    auto place = [h] (juce::Component& c, int x, int y, int width, int height)
    {
        // Tops below the form are pulled up to its bottom, and negative sizes become 0. For
        // example, on a 322-high form a row at y 305 asked for 24 pixels gets 17.
        auto top = juce::jmin (y, h);
        c.setBounds (x, top, juce::jmax (0, width), juce::jmax (0, juce::jmin (height, h - top)));
    };

    // The three buttons of the dark band keep room for their captions on a
    // narrow form; the profile box gives way.
    constexpr int bandButtonsWidth = 355;
    // At width 750, r is 355 and buttonsX is 385, so the profile row is 355 wide. The remove
    // button takes 150 of r, and the remaining 205 is split 103 and 102. At width 500, r is still
    // 355, and the profile row shrinks to 115.
    auto r = juce::jmin (w - 20, juce::jmax (w - w / 2 - 20, bandButtonsWidth));
    auto buttonsX = w - 10 - r;
    place (profileRow, 10, 7, juce::jmin (w / 2 - 20, buttonsX - 20), 26);

    auto removeWidth = juce::jmin (r, 150);
    auto rest = r - removeWidth;
    auto addWidth = rest / 2;
    auto removeProfileWidth = rest - addWidth;
    place (removeProfileButton, buttonsX, 5, removeProfileWidth, 30);
    place (addProfileButton, buttonsX + removeProfileWidth, 5, addWidth, 30);
    place (removeParticipantButton, buttonsX + rest, 5, removeWidth, 30);

    // Rounds down to an even width, for example 205 becomes 204, so the two buttons under the band
    // have equal widths.
    auto bandWidth = (removeProfileWidth + addWidth) / 2 * 2;
    place (lookUpButton, 10, 45, bandWidth, 20);
    place (addToAllButton, w - 10 - bandWidth, 45, bandWidth, 20);

    // The left column keeps room for a date's label and three boxes, and for
    // role names read whole in their boxes, on a narrow form; the right
    // column gives way.
    constexpr int smallestLeftWidth = 400;
    auto g = w - 70;
    // At width 750, g is 680 and the left column is 400 wide at x 20. The right column starts at
    // 440 and is 260 wide, ending 50 pixels before the right edge.
    auto leftX = 20, leftWidth = juce::jmin (juce::jmax (0, g - 10), juce::jmax (g / 2 - 10, smallestLeftWidth));
    auto rightX = leftX + leftWidth + 20, rightWidth = juce::jmax (0, g + 20 - rightX);

    auto y = 98;
    auto nextLeft = [&] (juce::Component& c, int height = 24, int step = 39)
    {
        place (c, leftX, y, leftWidth, height);
        y += step;
    };

    nextLeft (nameField);

    // A role row is a little higher than a field, so that a long role name
    // can take two lines of its box; it keeps the rows' spacing.
    constexpr int roleRowHeight = 32;
    // The 32-pixel row is lifted 4 pixels, so it is centred where a 24-pixel field would sit.
    const auto roleRowLift = (roleRowHeight - 24) / 2;

    auto nextRole = [&] (RoleBoxes& row)
    {
        place (row, leftX, y - roleRowLift, leftWidth, roleRowHeight);
        y += 39;
    };

    nextRole (mainRole);

    for (auto* row : extraRoles)
        nextRole (*row);

    // The started-role date row is 21 pixels high, with the "use today" link in the 12 pixels
    // below it, inside the same 39-pixel step.
    place (startedRoleRow, leftX, y, leftWidth, 21);
    place (todayLink, 22, y + 21, 85, 12);
    y += 39;
    // The help button is placed at the height of the ISNI row, one step below the email row.
    place (*codesHelpButton, 75, y + 39, 50, 24);
    nextLeft (emailField);
    nextLeft (isniField);
    nextLeft (birthDateRow);
    nextLeft (rightsOrganizationField);
    nextLeft (publisherField);
    nextLeft (managerField);
    nextLeft (attorneyField);

    // The right column starts again at the top, with eight rows 39 apart. Notes follow at y 410,
    // 63 pixels high and cut to whatever height the form has.
    y = 98;
    for (auto* c : std::initializer_list<juce::Component*> { &address1Field, &address2Field, &cityField, &stateField,
                                                            &postCodeField, &countryRow, &ipiCaeField, &appleArtistIdField })
    {
        place (*c, rightX, y, rightWidth, 24);
        y += 39;
    }

    place (notesField, rightX, y, rightWidth, 63);

    // The popover is placed again so it stays under the Add Profile button when that button moves.
    placeProfilePopover();
}
