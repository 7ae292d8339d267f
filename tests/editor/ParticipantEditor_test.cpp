/*
 * Tests for the participant form, its role rows, the list of forms, looking up a participant from
 * a link, and saved profiles. Each form is built with a temporary home folder and scripted
 * dialogs, so settings files and message boxes stay inside the test. Messages the form posts are
 * pumped with settle before results are read. The look-up tests send requests to a signed-in
 * service whose journal counts the calls made. The profile tests share a two-form list through the
 * Profiles fixture.
 */
#include "editor/ParticipantEditorContainer.h"
#include "documents/FileLocations.h"
#include "documents/ProfileStore.h"
#include "service/ApiWrapper.h"
#include "service/ParticipantFields.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"
#include "support/TemporaryHome.h"
#include "support/UnlimitedRequests.h"

#include <unistd.h>
#include <gtest/gtest.h>

namespace
{
    // Runs posted messages, so work the form posts is done before a check reads it.
    void settle()
    {
        pumpPostedMessages();
    }

    // Pumps until the condition holds and returns pumpUntil's result, which the tests assert on.
    template <typename Condition>
    bool settleUntil (Condition condition)
    {
        return pumpUntil (condition);
    }

    juce::StringArray itemTextsOf (const juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    // The members are built in order, so the temporary home and the dialog scripts exist before
    // the editor is built and outlive it. The editor has no list (nullptr) and index 1, and is
    // sized 750 by 508.
    struct Form
    {
        Form() { editor.setSize (750, 508); }

        juce::TextEditor& field (const juce::String& id) { return requireComponent<juce::TextEditor> (editor, id); }
        juce::ComboBox& box (const juce::String& id)     { return requireComponent<juce::ComboBox> (editor, id); }

        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        ParticipantEditor editor { nullptr, 1 };
    };

    // Fills most fields, including notes padded with spaces and two extra roles, so a round trip
    // can show what is kept as typed.
    Participant typicalParticipant()
    {
        Participant p;
        p.name = "Ada Example";
        p.isni = "0000 0001 2345 6789";
        p.address1 = "1 Road";
        p.city = "Town";
        p.country = "Canada";
        p.email = "ada@example.test";
        p.notes = "  spaced notes  ";
        p.birthDate = "1984-07-03";
        p.participationDate = "2019-02-28";
        p.role = { "Production", "Producer" };
        p.additionalRoles = { RoleEntry ("Guitar / Fretted", "Electric Guitar"), RoleEntry ("Voice", "Background Vocals") };
        p.hashid = "pro-1";
        return p;
    }
}

//==============================================================================
TEST (ParticipantEditor, RecordRoundTripsThroughTheForm)
{
    Form form;
    auto original = typicalParticipant();
    form.editor.setParticipant (original);
    settle();

    // Everything set comes back, including the spaces around the notes and the index 1 the form
    // was built with.
    auto back = form.editor.getParticipant();
    EXPECT_EQ (back.name, original.name);
    EXPECT_EQ (back.isni, original.isni);
    EXPECT_EQ (back.country, "Canada");
    EXPECT_EQ (back.notes, "  spaced notes  ");
    EXPECT_EQ (back.birthDate, "1984-07-03");
    EXPECT_EQ (back.participationDate, "2019-02-28");
    EXPECT_EQ (back.role, original.role);
    EXPECT_EQ (back.additionalRoles, original.additionalRoles);
    EXPECT_EQ (back.hashid, "pro-1");
    EXPECT_EQ (back.index, 1);

    // Unlike the notes, the name is trimmed when read.
    form.field ("Name").setText ("  Ada  ", false);
    EXPECT_EQ (form.editor.getParticipant().name, "Ada");
}

TEST (ParticipantEditor, UntouchedFormGivesAnEmptyRecordWithItsIndex)
{
    Form form;
    // setIndex sets the index even on an untouched form, and all other fields stay empty.
    form.editor.setIndex (4);
    auto p = form.editor.getParticipant();
    EXPECT_TRUE (p.name.isEmpty() && p.role.category.isEmpty() && p.birthDate.isEmpty() && p.hashid.isEmpty());
    EXPECT_EQ (p.index, 4);
}

TEST (ParticipantEditor, DateRowsJoinPaddedAndFollowTheMonth)
{
    // A date is given back as it was set until the boxes change; then they
    // are joined, padded.
    struct Case { const char* date; const char* back; const char* month; const char* backAfterMonth; };
    // Dates come back exactly as set until a box changes. After that, "1984-7-3" with month 8
    // gives "1984-08-03", and day 31 in April becomes 30. A year alone gives "1999-03", while a
    // date with no year, or no date at all, gives empty.
    const Case cases[] = {
        { "1984-7-3",   "1984-7-3",   "8", "1984-08-03" },
        { "",           "",           "8", "" },
        { "2001-12-31", "2001-12-31", "4", "2001-04-30" },
        { "1999",       "1999",       "3", "1999-03" },
        { "-05-06",     "-05-06",     "3", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.date);
        Form form;
        form.editor.setBirthDate (c.date);
        settle();
        EXPECT_EQ (form.editor.getBirthDate(), c.back);

        form.box ("Birth Month").setText (c.month, juce::sendNotificationSync);
        settle();
        EXPECT_EQ (form.editor.getBirthDate(), c.backAfterMonth);
    }

    // January 31 moved to February of 1999 becomes day 28, and the day box is rebuilt with 29
    // items.
    Form form;
    form.editor.setBirthDate ("1999-01-31");
    form.box ("Birth Month").setText ("2", juce::sendNotificationSync);
    settle();
    EXPECT_EQ (form.box ("Birth Day").getNumItems(), 29);
    EXPECT_EQ (form.editor.getBirthDate(), "1999-02-28");
}

TEST (ParticipantEditor, TodaysDateFillsTheStartedRole)
{
    Form form;
    // The button fills the participation date of the role being entered with today's date.
    requireComponent<juce::Button> (form.editor, "USE TODAY'S DATE").triggerClick();
    settle();

    auto now = juce::Time::getCurrentTime();
    // juce::Time::getMonth counts from 0, hence the + 1. Month and day are padded to two digits.
    EXPECT_EQ (form.editor.getParticipationDate(),
               juce::String (now.getYear()) + "-" + juce::String (now.getMonth() + 1).paddedLeft ('0', 2) + "-"
                   + juce::String (now.getDayOfMonth()).paddedLeft ('0', 2));
}

TEST (ParticipantEditor, StudioAndOrganizationSwitchFieldsOff)
{
    struct Case { const char* category; bool birthDateEnabled; bool rightsEnabled; bool rightsEmptied; };
    // Studio switches off the birth date and the rights fields and empties the rights.
    // Organization switches off only the birth date, and Engineer leaves everything on. A birth
    // date that is switched off reads as empty.
    const Case cases[] = {
        { "Studio", false, false, true },
        { "Organization", false, true, false },
        { "Engineer", true, true, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.category);
        Form form;
        form.editor.setBirthDate ("1980-01-02");
        form.field ("Rights Organization").setText ("ASCAP-like", false);
        form.field ("Publisher").setText ("Pub", false);
        settle();

        form.box ("Role Category").setText (c.category, juce::sendNotificationSync);
        settle();

        EXPECT_EQ (form.box ("Birth Year").isEnabled(), c.birthDateEnabled);
        EXPECT_EQ (form.field ("Rights Organization").isEnabled(), c.rightsEnabled);
        EXPECT_EQ (form.field ("Publisher").isEnabled(), c.rightsEnabled);
        EXPECT_EQ (form.field ("Rights Organization").isEmpty(), c.rightsEmptied);
        EXPECT_EQ (form.editor.getBirthDate().isEmpty(), ! c.birthDateEnabled);
    }
}

TEST (ParticipantEditor, StudioRecordKeepsItsSessionDateButNoArtistCodes)
{
    Form form;
    Participant studio;
    studio.name = "Big Room";
    studio.role = { "Studio", "Mixing Studio" };
    studio.ipiCae = "should go";
    studio.participationDate = "2020-03-04";
    // A studio record keeps its participation date, but its IPI / CAE code is dropped and that
    // field is switched off.
    form.editor.setParticipant (studio);
    settle();

    auto back = form.editor.getParticipant();
    EXPECT_EQ (back.ipiCae, "");
    EXPECT_EQ (back.participationDate, "2020-03-04");
    EXPECT_FALSE (form.field ("IPI / CAE").isEnabled());
}

TEST (RoleBoxes, CategoryThenValueAndExtraRowsFollowTheStudioMainRow)
{
    Form form;
    auto& category = form.box ("Role Category");
    auto& role = form.box ("Role");

    // Choosing a category fills the role box with more than one item, and selecting id 2 sets the
    // role to that item's text.
    category.setText ("Engineer", juce::sendNotificationSync);
    settle();
    EXPECT_GT (role.getNumItems(), 1);
    role.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (form.editor.getParticipant().role.role, role.getItemText (role.indexOfItemId (2)));

    // None leaves a single item in the role box.
    category.setText ("None", juce::sendNotificationSync);
    settle();
    EXPECT_EQ (role.getNumItems(), 1);

    // Two extra rows are added while the main category is Studio.
    category.setText ("Studio", juce::sendNotificationSync);
    form.editor.addRoleRow();
    form.editor.addRoleRow();
    ASSERT_EQ (form.editor.getNumExtraRoleRows(), 2);

    // Collects the RoleBoxes children in child order and skips the first, taken here as the main
    // row, so row 0 is the first extra row.
    auto extraCategoryBox = [&] (int row) -> juce::ComboBox&
    {
        juce::Array<juce::ComboBox*> boxes;
        for (auto* child : form.editor.getChildren())
            if (auto* rowBoxes = dynamic_cast<RoleBoxes*> (child))
                boxes.add (&rowBoxes->getCategoryBox());
        return *boxes[row + 1];
    };

    // Reports whether the item with that text is enabled. A text that is not in the box counts as
    // disabled.
    auto isItemEnabled = [] (juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                return box.isItemEnabled (box.getItemId (i));
        return false;
    };

    // With Studio as the main category, an extra row may pick Studio but not Engineer.
    EXPECT_TRUE (isItemEnabled (extraCategoryBox (0), "Studio"));
    EXPECT_FALSE (isItemEnabled (extraCategoryBox (0), "Engineer"));

    extraCategoryBox (1).setText ("Guitar / Fretted", juce::sendNotificationSync);
    // Changing the main category to Engineer flips which items are enabled, yet the value already
    // chosen in an extra row stays.
    category.setText ("Engineer", juce::sendNotificationSync);
    EXPECT_FALSE (isItemEnabled (extraCategoryBox (0), "Studio"));
    EXPECT_TRUE (isItemEnabled (extraCategoryBox (0), "Engineer"));
    EXPECT_EQ (extraCategoryBox (1).getText(), "Guitar / Fretted");
}

TEST (RoleBoxes, TrashRemovesExactlyItsRowAndLoadedRowsAreFree)
{
    Form form;
    Participant p;
    // Three extra roles are loaded under a Studio main role.
    p.role = { "Studio", "Mixing Studio" };
    p.additionalRoles = { RoleEntry ("Voice", "Lead Vocals"), RoleEntry ("Drums", "Snare"), RoleEntry ("Brass", "Trumpet") };
    form.editor.setParticipant (p);
    settle();

    juce::Array<RoleBoxes*> rows;
    for (auto* child : form.editor.getChildren())
        if (auto* row = dynamic_cast<RoleBoxes*> (child))
            rows.add (row);

    // One main row and three extra rows, so rows[2] is the second extra row, Drums / Snare.
    ASSERT_EQ (rows.size(), 4);
    rows[2]->getRemoveButton().triggerClick();
    settle();

    auto back = form.editor.getParticipant();
    // Only that row goes; the rows before and after it keep their order.
    EXPECT_EQ (back.additionalRoles, juce::Array<RoleEntry> ({ RoleEntry ("Voice", "Lead Vocals"), RoleEntry ("Brass", "Trumpet") }));
}

//==============================================================================
TEST (ParticipantEditorContainer, RemovalRenumbersAndTheListGrowsWithRoleRows)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    ParticipantEditorContainer list;
    list.setSize (900, 100);

    Participant a, b, c;
    a.name = "A"; b.name = "B"; c.name = "C";
    list.setParticipants ({ a, b, c }, true);
    // Each form is 508 high with a 20 gap, plus 150 for the list: 150 + 3 * 528 = 1734.
    EXPECT_EQ (list.getHeight(), 150 + 3 * (508 + 20));

    // Removing B gives C index 2.
    list.getEditor (1)->getRemoveParticipantButton().triggerClick();
    settle();

    auto participants = list.getParticipants();
    ASSERT_EQ (participants.size(), 2);
    EXPECT_EQ (participants[0].name, "A");
    EXPECT_EQ (participants[1].name, "C");
    EXPECT_EQ (participants[1].index, 2);

    // With false the record is appended rather than replacing the list, and it takes the next
    // index, 3.
    list.setParticipants ({ b }, false);
    EXPECT_EQ (list.getParticipants()[2].index, 3);

    auto before = list.getHeight();
    // A role row adds 39 to the form and the same 39 to the list.
    list.getEditor (0)->addRoleRow();
    EXPECT_EQ (list.getHeight(), before + 39);
    EXPECT_EQ (list.getEditor (0)->getHeight(), 508 + 39);

    // An index past the end removes nothing.
    list.removeParticipant (7);
    EXPECT_EQ (list.getNumParticipants(), 3);
}

TEST (ParticipantEditorContainer, FormsAreMadeAsTheyComeIntoViewAndRecordsReadTheSameBeforeAndAfter)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;

    // Records that the form changes as it shows them.
    auto odd = [] (const juce::String& name, const RoleEntry& role)
    {
        Participant p;
        p.name = "  " + name + " ";
        p.role = role;
        p.city = " City ";
        p.rightsOrganization = " PRS ";
        p.ipiCae = "00123456789";
        p.notes = " notes kept as typed ";
        p.birthDate = "1980-1-2";
        p.participationDate = "2020-03";
        p.hashid = "hash";
        p.additionalRoles.add ({ "Voice", "Vocals" });
        return p;
    };

    juce::Array<Participant> records;

    // Every third record is a Studio, and each record has one extra role, so each form with its
    // gap takes 508 + 39 + 20 = 567.
    for (int i = 0; i < 12; ++i)
        records.add (i % 3 == 0 ? odd ("Studio " + juce::String (i), { "Studio", "Tracking" })
                                : odd ("Name " + juce::String (i), { "Production", "Producer" }));

    // A date with only a year, or with no year, must read back unchanged.
    records.getReference (1).birthDate = "2024";
    records.getReference (2).participationDate = "-05-06";

    juce::Viewport viewport;
    ParticipantEditorContainer list;
    viewport.setSize (900, 700);
    viewport.setViewedComponent (&list, false);
    list.setSize (880, 700);
    list.setParticipants (records, true);
    settle();

    auto madeForms = [&list]
    {
        int count = 0;
        for (auto* child : list.getChildren())
            count += dynamic_cast<ParticipantEditor*> (child) != nullptr ? 1 : 0;
        return count;
    };

    // At first only the forms in view are made, two in a 700-high viewport. The list is still
    // sized for all twelve: 150 + 12 * 567 = 6954.
    EXPECT_EQ (madeForms(), 2);
    EXPECT_EQ (list.getHeight(), 150 + 12 * (508 + 39 + 20));

    const auto before = list.getParticipants();
    // Scrolling five forms down makes more forms, bringing the count to five.
    viewport.setViewPosition (0, 5 * (508 + 39 + 20));
    EXPECT_EQ (madeForms(), 5);

    // getEditor makes each remaining form, so from here on the records are read from forms.
    for (int i = 0; i < list.getNumParticipants(); ++i)
        list.getEditor (i);

    settle();
    const auto after = list.getParticipants();
    ASSERT_EQ (after.size(), before.size());

    for (int i = 0; i < after.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Records read before any form existed match, field by field, what the forms give back.
        EXPECT_EQ (participantToFormFields (after[i]), participantToFormFields (before[i]));
        EXPECT_EQ (after[i].index, before[i].index);
        EXPECT_EQ (after[i].hashid, before[i].hashid);
        EXPECT_EQ (after[i].role, before[i].role);
        EXPECT_EQ (after[i].additionalRoles, before[i].additionalRoles);
    }

    // From the records read before: the Studio's rights organization is dropped, other text is
    // trimmed, and partial or unpadded dates are kept as given.
    EXPECT_EQ (before[0].rightsOrganization, juce::String());
    EXPECT_EQ (before[1].rightsOrganization, "PRS");
    EXPECT_EQ (before[1].birthDate, "2024");
    EXPECT_EQ (before[2].participationDate, "-05-06");
    EXPECT_EQ (before[4].birthDate, "1980-1-2");
    // The list is declared after the viewport and is destroyed first, so it is detached here while
    // both still exist.
    viewport.setViewedComponent (nullptr, false);
}

//==============================================================================
TEST (ParticipantLookUp, LinkFillsNameCodesAndServiceId)
{
    SignedInStandin service;

    // A recording with one professional is posted through ApiWrapper. The service's store then
    // holds the party, whose hashid is found by its name at the top level or under fields.
    auto body = juce::JSON::toString (juce::JSON::parse (R"({"user_id":")" + juce::String (service.session.userId)
        + R"(","title":"Song","artist_name":"Artist","professionals":[{"name":"Ada Example","isni":"0000 0001","ipi_cae":"123456789","role":"Producer"}]})"));
    int status = 0;
    ApiWrapper::sendJson ("surge/recordings", body, false, &status);
    ASSERT_EQ (status, 200);

    auto parties = service.standin.store()["parties"];
    juce::String hashid;
    if (auto* list = parties.getArray())
        for (auto& party : *list)
            if (party["name"].toString() == "Ada Example" || party["fields"]["name"].toString() == "Ada Example")
                hashid = party["hashid"].toString();

    if (hashid.isEmpty())
        hashid = "1";

    Form form;

    // lookUpParticipant starts the request and returns true. The fields are filled later, so the
    // test pumps until the name appears.
    ASSERT_TRUE (form.editor.lookUpParticipant ("https://credits.example/professionals/" + hashid));
    ASSERT_TRUE (settleUntil ([&] { return form.field ("Name").getText().isNotEmpty(); }));

    auto p = form.editor.getParticipant();
    EXPECT_EQ (p.name, "Ada Example");
    EXPECT_EQ (p.isni, "0000 0001");
    EXPECT_EQ (p.ipiCae, "123456789");
    EXPECT_TRUE (p.hashid.isNotEmpty());

    // Exactly one request goes to professionals/public.
    auto requests = service.standin.journalFor ("professionals/public");
    ASSERT_EQ (requests.size(), 1u);
}

TEST (ParticipantLookUp, HostileOrFailedLookUpsLeaveTheFormAndSay)
{
    SignedInStandin service;

    struct Case { const char* link; int status; bool sent; };
    // Links without an id the form accepts are refused with no request: text that is not a URL, a
    // query, a ".." segment, or an empty segment. A 404 or 500 reply follows one sent request and
    // is reported as an error.
    const Case cases[] = {
        { "not a url", 0, false },
        { "https://example.test/professionals/abc?x=1", 0, false },
        { "https://example.test/professionals/..", 0, false },
        { "https://example.test/professionals/", 0, false },
        { "https://example.test/professionals/missing", 404, true },
        { "https://example.test/professionals/broken", 500, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.link);
        service.standin.clearJournal();
        Form form;
        // A name typed before the look-up must survive every failure.
        form.field ("Name").setText ("Kept", false);

        // failNext makes the next professionals/public request fail with the given status.
        if (c.status != 0)
            service.standin.failNext ("professionals/public", 1, c.status, R"({"message":"nope"})");

        auto started = form.editor.lookUpParticipant (c.link);
        EXPECT_EQ (started, c.sent);

        // Waits until a message has been shown and the look-up has ended.
        ASSERT_TRUE (settleUntil ([&] { return ! form.dialogs->messages().empty() && ! form.editor.isLookUpRunning(); }));
        settle();

        EXPECT_EQ (form.field ("Name").getText(), "Kept");
        EXPECT_EQ (form.dialogs->messages().back().title, c.sent ? "An error occurred" : "Invalid URL");
        EXPECT_EQ (service.standin.journalFor ("professionals/public").size(), c.sent ? 1u : 0u);
    }
}

TEST (ParticipantLookUp, ReplacingAFilledFormAsksFirst)
{
    SignedInStandin service;
    Form form;
    form.field ("Name").setText ("Someone Else", false);
    service.standin.setAnswer ("professionals/public", 200, R"({"id":1,"hashid":"h1","name":"Ada","isni":"","ipi_cae":""})");

    // The question is answered no, so the form keeps what was typed.
    form.dialogs->answerQuestion (false);
    form.editor.lookUpParticipant ("https://example.test/professionals/h1");
    ASSERT_TRUE (settleUntil ([&] { return form.dialogs->questions().size() == 1; }));
    EXPECT_EQ (form.field ("Name").getText(), "Someone Else");

    // With the next answer set to yes, the test waits for the first look-up to end before starting
    // another.
    form.dialogs->answerQuestion (true);
    settleUntil ([&] { return ! form.editor.isLookUpRunning(); });
    form.editor.lookUpParticipant ("https://example.test/professionals/h1");
    ASSERT_TRUE (settleUntil ([&] { return form.field ("Name").getText() == "Ada"; }));
    EXPECT_EQ (form.editor.getParticipant().hashid, "h1");
}

TEST (ParticipantLookUp, ValuesOfTheWrongTypeAreEmpty)
{
    SignedInStandin service;
    Form form;
    // A name given as an object and an ISNI given as an array read as empty. The IPI / CAE number
    // is taken as text, and no message is shown.
    service.standin.setAnswer ("professionals/public", 200,
                               R"({"id":1,"hashid":"h1","name":{"first":"Ada"},"isni":["0000"],"ipi_cae":123456789})");

    ASSERT_TRUE (form.editor.lookUpParticipant ("https://example.test/professionals/h1"));
    ASSERT_TRUE (settleUntil ([&] { return form.editor.getParticipant().hashid == "h1"; }));

    const auto p = form.editor.getParticipant();
    EXPECT_EQ (p.name, "");
    EXPECT_EQ (p.isni, "");
    EXPECT_EQ (p.ipiCae, "123456789");
    EXPECT_TRUE (form.dialogs->messages().empty());
}

TEST (ParticipantLookUp, IdsComeFromTheLastSegmentAndMustBePlain)
{
    struct Case { const char* link; const char* id; };
    // The id is the last path segment with spaces removed. A percent-encoded slash, an empty
    // segment or a dot gives no id, while a link without a scheme still works.
    const Case cases[] = {
        { "https://x.test/professionals/ab-c_9", "ab-c_9" },
        { "https://x.test/professionals/ab c", "abc" },
        { "x.com/p/abc", "abc" },
        { "https://x.test/professionals/a%2Fb", "" },
        { "https://x.test/professionals/", "" },
        { "https://x.test/professionals/a.b", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (GetParticipantThread::idFromLink (c.link), c.id) << c.link;
}

//==============================================================================
struct Profiles : public ::testing::Test
{
    // Each test starts with two empty forms; the second form has index 2.
    Profiles()
    {
        list.setSize (900, 100);
        list.setParticipants ({ Participant(), Participant() }, true);
    }

    ParticipantEditor& form (int i) { return *list.getEditor (i); }
    juce::ComboBox& profileBox (int i) { return requireComponent<juce::ComboBox> (form (i), "Select Profile"); }

    // Fills only the first form, with a name, a role and a city.
    void fillFirstForm (const juce::String& name)
    {
        Participant p;
        p.name = name;
        p.role = { "Production", "Producer" };
        p.city = "Town";
        form (0).setParticipant (p);
        settle();
    }

    // Saves the first form as a profile through its popover: open it, type the name, press OK.
    void saveThroughThePopover (const juce::String& name)
    {
        requireComponent<juce::Button> (form (0), "Add Profile").triggerClick();
        settle();
        auto& field = requireComponent<juce::TextEditor> (form (0), "Enter Profile Name");
        field.setText (name, false);
        requireComponent<juce::Button> (form (0), "Profile OK").triggerClick();
        settle();
    }

    // home and dialogs are declared before the list, so they exist when its forms are made.
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    ParticipantEditorContainer list;
};

TEST_F (Profiles, SavedProfileIsListedInEveryFormAndFillsAForm)
{
    fillFirstForm ("Ada");
    saveThroughThePopover ("ada producer");
    saveThroughThePopover ("Beth");

    // A profile saved from the first form is listed after None in both forms' boxes.
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (itemTextsOf (profileBox (i)), juce::StringArray ({ "None", "ada producer", "Beth" }));
    }

    EXPECT_EQ (dialogs->messages().back().title, "Success!");

    // Choosing the profile in the second form fills that form's fields but keeps its index, 2.
    profileBox (1).setText ("ada producer", juce::sendNotificationSync);
    settle();
    auto filled = form (1).getParticipant();
    EXPECT_EQ (filled.name, "Ada");
    EXPECT_EQ (filled.city, "Town");
    EXPECT_EQ (filled.role, RoleEntry ("Production", "Producer"));
    EXPECT_EQ (filled.index, 2);
}

TEST_F (Profiles, OverwriteAsksAndRemoveIsOnlyForAChosenProfile)
{
    fillFirstForm ("Ada");
    saveThroughThePopover ("Ada");

    fillFirstForm ("Ada Changed");
    // The overwrite question is answered yes before the second save under the same name.
    dialogs->answerQuestion (true);
    saveThroughThePopover ("Ada");
    ASSERT_EQ (dialogs->questions().size(), 1u);
    EXPECT_EQ (dialogs->questions()[0].title, "Profile exists!");
    // After the overwrite the name is listed only once.
    EXPECT_EQ (itemTextsOf (profileBox (1)), juce::StringArray ({ "None", "Ada" }));

    auto& remove = requireComponent<juce::Button> (form (1), "Remove Profile");
    // Remove stays off until a profile is chosen in that form.
    EXPECT_FALSE (remove.isEnabled());

    profileBox (1).setText ("Ada", juce::sendNotificationSync);
    settle();
    // The chosen profile holds the overwritten details.
    EXPECT_EQ (form (1).getParticipant().name, "Ada Changed");
    EXPECT_TRUE (remove.isEnabled());

    dialogs->answerQuestion (true);
    remove.triggerClick();
    settle();
    EXPECT_EQ (dialogs->questions().back().title, "Delete profile \"Ada\"?");
    // After the delete is confirmed, the first form's box holds only None.
    EXPECT_EQ (itemTextsOf (profileBox (0)), juce::StringArray ({ "None" }));
}

TEST_F (Profiles, SavingAndRemovingInAReadOnlyFolderSayWhy)
{
    fillFirstForm ("Ada");
    saveThroughThePopover ("Ada");

    // Another user's file in a folder that takes no new file: it can be
    // neither replaced nor written in place.
    ASSERT_EQ (::chown (profilesFile().getFullPathName().toRawUTF8(), 65534, 65534), 0);

    {
        // The profiles file now belongs to another owner, and inside this block its folder is
        // read-only, so saving Beth and removing Ada both fail.
        ScopedReadOnlyFolder protect (profilesFile().getParentDirectory());
        saveThroughThePopover ("Beth");
        profileBox (0).setText ("Ada", juce::sendNotificationSync);
        settle();
        dialogs->answerQuestion (true);
        requireComponent<juce::Button> (form (0), "Remove Profile").triggerClick();
        settle();
    }

    const auto messages = dialogs->messages();
    // Three messages: the success of the first save, then the save error and the delete error,
    // each with the system's reason.
    ASSERT_EQ (messages.size(), 3u);
    EXPECT_EQ (messages[1], (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, "An error occurred",
                                                         "Your profile cannot be saved, please try again"
                                                         "\n\nReason: Permission denied." }));
    EXPECT_EQ (messages[2], (ScriptedDialogs::Message { juce::MessageBoxIconType::WarningIcon, "An error occurred",
                                                         "An error occurred while deleting the selected profile. Please try again."
                                                         "\n\nReason: Permission denied." }));
    // The stored profiles are unchanged: only Ada.
    EXPECT_EQ (ProfileStore().getProfileNames(), juce::StringArray ("Ada"));
}

TEST_F (Profiles, NoneEndsTheChoiceAndKeepsWhatTheFormHolds)
{
    fillFirstForm ("Ada");
    saveThroughThePopover ("Ada");

    // Selecting None clears the choice to id 0 and switches Remove off. The fields are kept
    // whether they were typed or filled from a profile.
    struct Case { const char* name; bool fromProfile; const char* expectedName; };
    const Case cases[] = {
        { "typed details",              false, "Typed Name" },
        { "details taken from a profile", true, "Ada" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        if (c.fromProfile)
            profileBox (1).setText ("Ada", juce::sendNotificationSync);
        else
            requireComponent<juce::TextEditor> (form (1), "Name").setText ("Typed Name", false);

        settle();
        profileBox (1).setSelectedId (BrdlComboBox::noneItemId, juce::sendNotificationSync);
        settle();

        const auto kept = form (1).getParticipant();
        EXPECT_EQ (kept.name, c.expectedName);
        EXPECT_EQ (kept.city, c.fromProfile ? "Town" : "");
        EXPECT_EQ (profileBox (1).getSelectedId(), 0);
        EXPECT_FALSE (requireComponent<juce::Button> (form (1), "Remove Profile").isEnabled());
    }

    // Neither case asks a question.
    EXPECT_TRUE (dialogs->questions().empty());
}

TEST_F (Profiles, ProfilesImportedTwiceAreListedOnce)
{
    fillFirstForm ("Ada");
    saveThroughThePopover ("Ada");
    // The store is exported to a file in the temporary home and then imported into a fresh store
    // twice.
    const auto exported = home.folder().getChildFile ("mine.sdt");
    ASSERT_TRUE (ProfileStore().saveTo (exported));

    for (int round = 0; round < 2; ++round)
    {
        ProfileStore store;
        int imported = 0;
        ASSERT_TRUE (store.importFrom (exported, imported));
    }

    // reloadProfiles makes the forms read the store again, and the double import yields a single
    // Ada.
    list.reloadProfiles();
    EXPECT_EQ (itemTextsOf (profileBox (0)), juce::StringArray ({ "None", "Ada" }));
}

TEST_F (Profiles, EmptyFormsAndBlankNamesAreRefused)
{
    // Saving an untouched form is refused with a message before any name is asked for.
    requireComponent<juce::Button> (form (0), "Add Profile").triggerClick();
    settle();
    EXPECT_EQ (dialogs->messages().back().title, "Participant has no information");

    fillFirstForm ("Ada");
    // A name made only of spaces is refused, and no profile is added.
    saveThroughThePopover ("   ");
    EXPECT_EQ (itemTextsOf (profileBox (0)), juce::StringArray ({ "None" }));
    EXPECT_NE (dialogs->messages().back().title, "Success!");
}

TEST (ParticipantLookUp, ClosingTheFormEndsARunningLookUp)
{
    SignedInStandin service;
    UnlimitedRequests limits;
    // holdNext keeps the next professionals/public reply back until release is called.
    service.standin.holdNext ("professionals/public");

    auto form = std::make_unique<Form>();
    ASSERT_TRUE (form->editor.lookUpParticipant ("https://example.test/professionals/slow"));
    ASSERT_TRUE (service.standin.waitForCall ("professionals/public"));

    // The reply is held back and no limit ends the request: only closing the
    // form can, and were it to wait for the request, the test would hang.
    form.reset();
    // release reports the one held request, the one the closed form sent.
    EXPECT_EQ (service.standin.release ("professionals/public"), 1);
}

TEST (ParticipantEditor, AProfilesFileThatCannotBeMadeLeavesAUsableFormWithNoProfiles)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;

    // A plain file where the settings folder belongs: no store can be made.
    ASSERT_TRUE (home.folder().getChildFile (".config").replaceWithText ("not a folder"));

    // The editor must still be built without throwing when its profile store cannot be made.
    std::unique_ptr<ParticipantEditor> editor;
    ASSERT_NO_THROW (editor = std::make_unique<ParticipantEditor> (nullptr, 1));
    settle();

    // One message reports the failure, the profile box holds a single item, and Remove is off.
    EXPECT_EQ (dialogs->messages().size(), 1u);
    EXPECT_EQ (requireComponent<juce::ComboBox> (*editor, "Select Profile").getNumItems(), 1);
    EXPECT_FALSE (requireComponent<juce::Button> (*editor, "Remove Profile").isEnabled());
}
