#pragma once

#include "documents/ProfileStore.h"
#include "editor/DateRow.h"
#include "editor/GetParticipantThread.h"
#include "editor/ProfilePopover.h"
#include "editor/RinDocument.h"
#include "editor/RoleBoxes.h"
#include "look/BrdlButton.h"
#include "look/ComboBoxesWithLabel.h"
#include "look/CountryBox.h"
#include "look/DarkTheme.h"
#include "look/EditorWithLabel.h"
#include "look/VellumRequiredEditor.h"
#include "look/VellumTextEditor.h"

#include <memory>

/** The form of one credited participant on the "Participants" tab: eighteen
    text fields, the main role and further roles, the birth date and the date
    the role started, a profile box with its actions, the look-up of a
    published participant by its link, and the buttons that remove the form
    or add its participant to every loaded file. A studio session is a
    participant whose main category is "Studio". Message thread only. */
class ParticipantEditor : public juce::Component,
                          private juce::ComboBox::Listener,
                          private juce::Button::Listener,
                          private juce::AsyncUpdater
{
public:
    ParticipantEditor (juce::Button::Listener* removeListener, int index);
    ~ParticipantEditor() override;

    /** The document whose record holds this participant at the form's
        position (index - 1), into which the form writes each edit as it
        happens, and whose loaded files "Add Participant to all loaded RINs"
        writes to; without one the form edits nothing but itself and the
        action does nothing. */
    void setDocument (RinDocument* documentToUse) noexcept { document = documentToUse; }

    /** Run after this form saved or removed a profile, so that every form's
        profile box follows; without it only this form's box is refilled. */
    std::function<void()> onProfilesChanged;

    //==============================================================================
    /** The form as a record; its index is the editor's, its hashid the one
        last set or looked up. */
    Participant getParticipant();

    /** Fills the form, and writes it into the document once; further roles
        are appended as new rows. */
    void setParticipant (const Participant& participant);

    /** Empties every field, role row and date, an edit; the record's hashid stays. */
    void clearFields();

    juce::String getBirthDate() const;
    juce::String getParticipationDate() const;
    void setBirthDate (const juce::String& date);
    void setParticipationDate (const juce::String& date);

    /** A studio session has no birth date nor rights and artist identifiers;
        an organisation has no birth date. */
    void updateFieldsForCategory (const juce::String& category);

    void setIndex (int newIndex);
    int getIndex() const noexcept { return index; }

    /** "+": a further role row that follows the main row's category. */
    void addRoleRow();
    int getNumExtraRoleRows() const noexcept { return extraRoles.size(); }

    /** The height the list gives this form. */
    int getPreferredHeight() const noexcept { return heightForRoleRows (extraRoles.size()); }

    /** The height of the form that shows a record, before it is made. */
    static int preferredHeightFor (const Participant& p) noexcept { return heightForRoleRows (p.additionalRoles.size()); }

    /** The record that a form at a 1-based index gives back after showing
        it: text fields trimmed, a studio session without the fields it does
        not have. Lets a list hand out the records of forms that it has not
        made yet. */
    static Participant asGivenBack (Participant p, int index);

    juce::Button& getRemoveParticipantButton() noexcept { return removeParticipantButton; }

    //==============================================================================
    /** "Load Participant From Vellum URL": asks for the link and starts the look-up. */
    void promptForParticipantUrl();

    /** Starts the look-up of one published participant by the id of its link;
        false when the link names no plain id (nothing is sent then). */
    bool lookUpParticipant (const juce::String& link);

    /** True while a look-up runs or its result has not been read yet: it
        uses the user's session. */
    bool isLookingUp() const noexcept { return lookUpWorker.isThreadRunning() || isUpdatePending(); }

    bool isLookUpRunning() const { return lookUpWorker.isThreadRunning(); }

    //==============================================================================
    /** Refills the profile box from the profiles file. */
    void loadProfileNames();

    /** "Add Profile": opens the name box unless the form is empty. */
    void openProfilePopover();
    void placeProfilePopover();

    static constexpr int profilePopoverWidth = 250;
    static constexpr int profilePopoverHeight = 175;

    /** Saves the form as a profile; asks before replacing one of that name. */
    void saveProfile (const juce::String& name);

    /** "Remove Profile": deletes the profile chosen in the box, after asking. */
    void removeProfile();

    /** "Add Participant to all loaded RINs". */
    void addParticipantToAllLoadedRins();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    static constexpr int heightForRoleRows (int extraRows) noexcept { return 508 + 39 * extraRows; }

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;

    void mainCategoryChanged();

    /** Writes the form into the document, unless a change in code is under
        way (which writes once it is done). */
    void edited();
    void followChangesOf (RoleBoxes& row);
    void showParticipant (const Participant& participant);
    void profileChosen();
    void useTodaysDate();
    void layOutParent();
    bool hasAnyContent();
    void reloadAllProfileLists();
    RoleBoxes& appendRoleRow (RoleBoxes* mainRowToFollow);
    juce::Array<EditorWithLabel<VellumTextEditor>*> textFields();

    //==============================================================================
    Participant participant;
    int index;

    EditorWithLabel<VellumRequiredEditor> nameField { "Name", 120 };
    EditorWithLabel<VellumTextEditor> isniField { "ISNI", 120 };
    EditorWithLabel<VellumTextEditor> address1Field { "Address 1", 120 };
    EditorWithLabel<VellumTextEditor> address2Field { "Address 2", 120 };
    EditorWithLabel<VellumTextEditor> cityField { "City", 120 };
    EditorWithLabel<VellumTextEditor> stateField { "State", 120 };
    EditorWithLabel<VellumTextEditor> postCodeField { "Post Code", 120 };
    EditorWithLabel<VellumTextEditor> rightsOrganizationField { "Rights Organization", 160 };
    EditorWithLabel<VellumTextEditor> emailField { "Email", 120 };
    EditorWithLabel<VellumTextEditor> ipiCaeField { "IPI / CAE", 120 };
    EditorWithLabel<VellumTextEditor> publisherField { "Publisher", 120 };
    EditorWithLabel<VellumTextEditor> managerField { "Manager", 120 };
    EditorWithLabel<VellumTextEditor> attorneyField { "Attorney", 120 };
    EditorWithLabel<VellumTextEditor> appleArtistIdField { "Apple Artist ID", 120 };
    EditorWithLabel<VellumTextEditor> notesField { "Notes", 120 };

    ComboBoxesWithLabel<BrdlComboBox> countryRow { "Country", 120 };
    ComboBoxesWithLabel<BrdlComboBox> birthDateRow { "Birth Date", 120 };
    ComboBoxesWithLabel<BrdlComboBox> startedRoleRow { "Started Role", 120 };
    ComboBoxesWithLabel<BrdlComboBox> profileRow { "Select Profile", 120 };

    CountryBox countryBox;
    BrdlComboBox profileBox;
    MonthBox birthMonthBox, startedMonthBox;
    DayBox birthDayBox, startedDayBox;
    YearBox birthYearBox { 0 }, startedYearBox { 0 };
    DateRow birthDate { birthDateRow, birthYearBox, birthMonthBox, birthDayBox };
    DateRow startedDate { startedRoleRow, startedYearBox, startedMonthBox, startedDayBox };

    BrdlButton addProfileButton { "Add Profile" };
    BrdlButton removeProfileButton { "Remove Profile" };
    BrdlButton removeParticipantButton { "Remove Participant" };
    BrdlButton lookUpButton { "Load Participant From Vellum URL" };
    BrdlButton addToAllButton { "Add Participant to all loaded RINs" };

    RoleBoxes mainRole { false, true, nullptr };
    juce::OwnedArray<RoleBoxes> extraRoles;

    std::unique_ptr<SvgButton> codesHelpButton;
    juce::HyperlinkButton todayLink { "USE TODAY'S DATE", {} };

    RinDocument* document = nullptr;
    bool showing = false;

    // Opened in the constructor, where a failure is shown and the form goes
    // on with an empty profile list; null then.
    std::unique_ptr<ProfileStore> profileStore;
    ProfilePopover profilePopover;
    DarkTheme theme;
    GetParticipantThread lookUpWorker { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParticipantEditor)
};
