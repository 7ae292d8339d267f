/*
 * Drives the recompilations form through its real child components, finding them by id, clicking
 * and typing as a user would, and checks both what the scripted service records and what the
 * scripted dialogs show. Most tests build a Page, which sizes the container and keeps the scripted
 * dialogs installed for its whole life, and sign in a SignedInStandin whose journal of requests
 * the tests read. Work that reaches the service ends in a message or a closing modal window, so
 * tests call waitForMessages before reading the journal or the form. The two static link parsers
 * are checked directly against tables of cases.
 */
#include "publishing/RecompilationsContainer.h"

#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/ProgressWindows.h"
#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** The page at the size the main window gives it, with the scripted dialogs. */
    struct Page
    {
        // The layout assertions are made against this fixed size; the track-row test expects the
        // container to be at least 34 * 3 + 400 = 502 high once there are three rows.
        Page()
        {
            container.setSize (1000, 700);
        }

        // Children are found by the same id strings the tests type, such as "Track 2 URL", so
        // these ids must match the ones the container gives its components.
        juce::TextEditor& editor (const juce::String& id) { return requireComponent<juce::TextEditor> (container, id); }
        juce::ComboBox& box (const juce::String& id)      { return requireComponent<juce::ComboBox> (container, id); }
        juce::Button& button (const juce::String& id)     { return requireComponent<juce::Button> (container, id); }
        RecompilationsContent& content()                  { return container.getContent(); }

        void type (const juce::String& id, const juce::String& text)
        {
            // Selecting all first makes typing replace the field's text instead of appending to
            // it; typing "" clears the field, which the incomplete-form cases rely on.
            auto& e = editor (id);
            e.selectAll();
            e.insertTextAtCaret (text);
        }

        void lookUp (const juce::String& link)
        {
            // Follows the user's path: the button opens the link field, the link goes into
            // "Release URL", and OK starts the look-up; Return in the field does the same.
            click (button ("EDIT RELEASE FROM URL"));
            type ("Release URL", link);
            click (button ("OK"));
        }

        /** Waits for the worker's window to close after a message was shown. */
        void waitForMessages (size_t count)
        {
            // Waits until at least count messages were recorded, then for every modal window to
            // close; with count 0 only the second wait matters. A failing ASSERT here returns from
            // this helper only, which skips the second wait.
            ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() >= count; }));
            EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        }

        // Declared before the container, so the scripted dialogs are installed before the
        // container is built and removed only after it is destroyed (members are built in
        // declaration order and destroyed in reverse).
        ScriptedDialogs::Installation dialogs;
        RecompilationsContainer container;
    };

    juce::StringArray rowLabels (RecompilationsContent& content)
    {
        juce::StringArray labels;

        // Each row becomes "label=text", e.g. "Track 2 URL=two", so one comparison checks both the
        // numbering and the contents.
        for (int i = 0; i < content.getNumTrackRows(); ++i)
            labels.add (content.getTrackRow (i)->getLabelText() + "=" + content.getTrackRow (i)->getEditor().getText());

        return labels;
    }
}

TEST (RecompilationsContent, HashidIsWhatFollowsTheLastSlashOfTheLinkWithoutTheBlanksAroundIt)
{
    struct Case { const char* link; const char* hashid; };
    // Blanks around the link are trimmed but blanks inside the last part are kept, text without a
    // slash is taken whole, and a trailing slash gives an empty hashid; unlike idFromLink, nothing
    // here is refused.
    const Case cases[] = {
        { "  https://vellum.example/albums/aB3dE5gH7j  ", "aB3dE5gH7j" },
        { "  https://vellum.example/albums/aB3 dE5gH7j  ", "aB3 dE5gH7j" },
        { "hello world", "hello world" },
        { "aB3dE5gH7j", "aB3dE5gH7j" },
        { "https://vellum.example/albums/", "" },
        { "https://vel lum.example/a/b", "b" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link);
        EXPECT_EQ (RecompilationsContent::hashidFromUrl (c.link), juce::String (c.hashid));
    }
}

TEST (RecompilationsContent, TrackRowsAreAddedDeletedAndRenumbered)
{
    Page page;
    auto& content = page.content();
    EXPECT_EQ (rowLabels (content), juce::StringArray ({ "Track 1 URL=" }));

    click (page.button ("Add Track"));
    click (page.button ("Add Track"));
    page.type ("Track 2 URL", "two");
    page.type ("Track 3 URL", "three");
    EXPECT_EQ (rowLabels (content), juce::StringArray ({ "Track 1 URL=", "Track 2 URL=two", "Track 3 URL=three" }));
    EXPECT_GE (page.container.getHeight(), 34 * 3 + 400);
    // The rows are expected 34 apart, so the row at index 2 sits at 217 + 68 = 285.
    EXPECT_EQ (content.getTrackRow (2)->getY(), 217 + 34 * 2);

    // Deleting the middle row moves the third one up: its text "three" now carries the label and
    // id "Track 2 URL", and its y drops by one row pitch to 251.
    click (content.getTrackRow (1)->getShownButton());
    EXPECT_EQ (rowLabels (content), juce::StringArray ({ "Track 1 URL=", "Track 2 URL=three" }));
    EXPECT_EQ (page.editor ("Track 2 URL").getText(), "three");
    EXPECT_EQ (content.getTrackRow (1)->getY(), 217 + 34);
}

TEST (RecompilationsContent, HelpOverlayIsShownByTheQuestionMarkAndHiddenByExit)
{
    Page page;
    auto& overlay = page.container.getHelpOverlay();
    EXPECT_FALSE (overlay.isVisible());

    click (page.button ("Help"));
    EXPECT_TRUE (overlay.isVisible());
    // The overlay covers the whole container, not only the form.
    EXPECT_EQ (overlay.getBounds(), page.container.getLocalBounds());

    click (page.button ("EXIT"));
    EXPECT_FALSE (overlay.isVisible());
}

TEST (RecompilationsContent, SubmissionSendsTheFormAndItsTracksOnce)
{
    SignedInStandin user;
    // Publishing two recordings gives real hashids that the service accepts as tracks.
    const auto first = user.publish ("Night Drive", "Ada Lane");
    const auto second = user.publish ("Morning", "Ada Lane");

    Page page;
    // The blanks around "Best Of" must not reach the body.
    page.type ("Release Name:", "  Best Of  ");
    page.type ("Artist Name:", "Ada Lane");
    page.type ("UPC/EAN:", "012345678905");
    page.type ("Catalog ID:", "TW-0042");
    // The body's date is built from the boxes without padding, so 2024, 7 and 5 give "2024-7-5".
    page.box ("YYYY").setText ("2024");
    page.box ("MM").setText ("7");
    page.box ("DD").setText ("5");
    // A full link with a leading blank must be sent as its hashid alone; track numbers follow the
    // order of the rows.
    page.type ("Track 1 URL", " https://vellum.example/recordings/" + first.hashid);
    click (page.button ("Add Track"));
    page.type ("Track 2 URL", second.hashid);

    const auto expected = "{\r\n"
                          "  \"album_title\": \"Best Of\",\r\n"
                          "  \"artist_name\": \"Ada Lane\",\r\n"
                          "  \"release_date\": \"2024-7-5\",\r\n"
                          "  \"notes\": \"\",\r\n"
                          "  \"upc_ean\": \"012345678905\",\r\n"
                          "  \"catalog_id\": \"TW-0042\",\r\n"
                          "  \"recordings\": [\r\n"
                          "    {\r\n"
                          "      \"hashid\": \"" + first.hashid.toStdString() + "\",\r\n"
                          "      \"track_number\": 1\r\n"
                          "    },\r\n"
                          "    {\r\n"
                          "      \"hashid\": \"" + second.hashid.toStdString() + "\",\r\n"
                          "      \"track_number\": 2\r\n"
                          "    }\r\n"
                          "  ]\r\n"
                          "}";

    // JUCE's JSON writer ends its lines with CR LF.
    click (page.button ("SUBMIT RELEASE"));
    // The request's outcome arrives as a message, so the journal is read only after it.
    page.waitForMessages (1);

    const auto sent = user.standin.journalFor ("albums");
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent.back().method, "POST");
    EXPECT_EQ (sent.back().target, "/api/albums");
    EXPECT_EQ (sent.back().body, expected);
    EXPECT_FALSE (sent.back().hasHeader ("Publisher-Batch-Id"));
    EXPECT_EQ (sent.back().status, 200);

    EXPECT_EQ (page.dialogs->messages().back(),
               (ScriptedDialogs::Message { Dialogs::Icon::NoIcon, "Success!", "The album was created successfully: \"Best Of\" ("
                                           + user.standin.store()["releases"][0]["hashid"].toString() + ")." }));

    // The release is made: the form is empty, and a second click makes none.
    for (auto* id : { "Release Name:", "Artist Name:", "UPC/EAN:", "Catalog ID:", "Track 1 URL" })
        EXPECT_TRUE (page.editor (id).isEmpty()) << id;

    // The editors are empty at once, but the rows and date boxes are checked only after posted
    // messages have been handled.
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (rowLabels (page.content()), juce::StringArray ({ "Track 1 URL=" }));
    EXPECT_EQ (page.content().getReleaseDate(), "");

    for (auto* id : { "YYYY", "MM", "DD" })
        EXPECT_EQ (page.box (id).getText(), "") << id;

    // With the form emptied, a second click is refused as missing information, and the journal
    // keeps its single request.
    click (page.button ("SUBMIT RELEASE"));
    page.waitForMessages (2);
    EXPECT_EQ (page.dialogs->messages().back().title, "Missing Information");
    EXPECT_EQ (user.standin.journalFor ("albums").size(), 1u);
}

TEST (RecompilationsContent, AnIncompleteFormIsRefusedNamingWhatIsMissing)
{
    SignedInStandin user;
    const juce::String title ("the release name (\"Release Name:\")");
    const juce::String track ("the URL of at least one track (\"Track 1 URL\")");

    struct Case { const char* name; const char* releaseName; std::vector<const char*> links; juce::String missing; };
    // A link made only of blanks counts as no link and a name made only of blanks counts as no
    // name; when both are missing, the two parts are joined by " and ".
    const std::vector<Case> cases {
        { "an empty form", "", { "" }, title + " and " + track },
        { "a name without tracks", "Best Of", { "", " " }, track },
        { "tracks without a name", "   ", { "", "aB3dE5gH7j" }, title },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Page page;
        page.type ("Release Name:", c.releaseName);
        page.type ("Artist Name:", "Ada Lane");

        for (size_t i = 0; i < c.links.size(); ++i)
        {
            // Row 1 exists from the start, so a row is added only before the second and later
            // links.
            if (i > 0)
                click (page.button ("Add Track"));

            page.type ("Track " + juce::String ((int) i + 1) + " URL", c.links[i]);
        }

        click (page.button ("SUBMIT RELEASE"));
        page.waitForMessages (1);

        EXPECT_EQ (page.dialogs->messages(),
                   (std::vector<ScriptedDialogs::Message> { { Dialogs::Icon::WarningIcon, "Missing Information",
                                                              "The release was not submitted. Please enter " + c.missing + "." } }));

        // Nothing is lost: the user completes the form.
        EXPECT_EQ (page.editor ("Artist Name:").getText(), "Ada Lane");
        // A refused form keeps its rows and their text as typed.
        EXPECT_EQ (page.content().getNumTrackRows(), (int) c.links.size());
    }

    // Checked once after all cases: none of the three forms reached the service.
    EXPECT_TRUE (user.standin.journalFor ("albums").empty());
}

TEST (RecompilationsContent, RefusedSubmissionShowsTheServicesMessageWhenItGivesOne)
{
    SignedInStandin user;
    const auto track = user.publish ("Night Drive", "Ada Lane");

    struct Case { const char* name; std::function<void (Page&)> arrange; int status; const char* shown; };
    // A 422 whose body carries a message shows that message, while a 500 with a plain-text body
    // shows the generic text instead. "NoSuchOne2" passes the link check, so it does reach the
    // service.
    const Case cases[] = {
        { "unknown recording", [] (Page& page) { page.type ("Release Name:", "Best Of"); page.type ("Track 1 URL", "NoSuchOne2"); },
          422, "The recording NoSuchOne2 does not exist." },
        { "no message", [&] (Page& page)
          {
              page.type ("Release Name:", "Best Of");
              page.type ("Track 1 URL", track.hashid);
              // Scripted after the typing and before the click, so the submission's POST is the
              // one answered 500.
              user.standin.failNext ("POST albums", 1, 500, "Internal Server Error");
          }, 500, "An error has occurred" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case reads only its own requests, so the journal is cleared first.
        user.standin.clearJournal();
        Page page;
        c.arrange (page);
        click (page.button ("SUBMIT RELEASE"));
        page.waitForMessages (1);

        EXPECT_EQ (user.standin.journalFor ("albums").at (0).status, c.status);
        EXPECT_EQ (page.dialogs->messages().back(),
                   (ScriptedDialogs::Message { Dialogs::Icon::WarningIcon, "An error occurred", c.shown }));
    }
}

TEST (RecompilationsContent, AReleaseAnswered200IsMadeAndNamedWhereTheReplyNamesIt)
{
    SignedInStandin user;
    const auto track = user.publish ("Night Drive", "Ada Lane");

    struct Case { const char* name; const char* reply; juce::String said; };
    // Any 200 reply counts as made. The release is named only when the reply carries an id; the
    // hashid is shown in preference to the numeric id, and a string id is shown as it is.
    const Case cases[] = {
        { "an empty object", "{}", "The album was created successfully" },
        { "a message without the release", R"({"response":200,"message":"Release created."})",
          "The album was created successfully" },
        { "the release's ids", R"({"response":200,"id":41,"hashid":"rB3dE5gH7j"})",
          "The album was created successfully: \"Best Of\" (rB3dE5gH7j)." },
        { "its id alone", R"({"id":"41"})", "The album was created successfully: \"Best Of\" (41)." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.clearJournal();
        // A failNext with status 200 scripts the reply body here rather than a failure.
        user.standin.failNext ("POST albums", 1, 200, c.reply);

        Page page;
        page.type ("Release Name:", "Best Of");
        page.type ("Artist Name:", "Ada Lane");
        page.type ("Track 1 URL", track.hashid);
        // The same recording on two rows is still sent, as the journal's status of 200 shows.
        click (page.button ("Add Track"));
        page.type ("Track 2 URL", track.hashid);
        click (page.button ("SUBMIT RELEASE"));
        page.waitForMessages (1);

        EXPECT_EQ (user.standin.journalFor ("albums").at (0).status, 200);
        EXPECT_EQ (page.dialogs->messages(),
                   (std::vector<ScriptedDialogs::Message> { { Dialogs::Icon::NoIcon, "Success!", c.said } }));

        // The release is made: the form is emptied, so a second click makes none.
        EXPECT_TRUE (page.editor ("Release Name:").isEmpty());
        EXPECT_TRUE (page.editor ("Artist Name:").isEmpty());
        EXPECT_EQ (page.content().getNumTrackRows(), 1);
        EXPECT_TRUE (page.editor ("Track 1 URL").isEmpty());
    }
}

TEST (RecompilationsContent, TrackLinksWhoseLastPartCannotBeAnIdAreRefusedBeforeAnyRequest)
{
    SignedInStandin user;
    const auto track = user.publish ("Night Drive", "Ada Lane");
    // Each of these is refused for its last part: a query, a fragment, nothing at all, "..",
    // percent signs, a control character, a tab or a blank.
    const char* links[] = {
        "https://vellum.example/recordings/aB3dE5gH7j?user=2",
        "https://vellum.example/recordings/aB3dE5gH7j#top",
        "https://vellum.example/recordings/",
        "https://vellum.example/recordings/..",
        "%2E%2E%2Fusers",
        "aB3dE5gH7j\x01",
        "aB3d\tE5gH7j",
        "hello world",
        "https://vellum.example/recordings/aB3d E5gH7j",
    };

    // Named by its row and as it was typed, never as some other id.
    for (auto* link : links)
    {
        SCOPED_TRACE (link);
        Page page;
        page.type ("Release Name:", "Best Of");
        page.type ("Track 1 URL", track.hashid);
        click (page.button ("Add Track"));
        // The valid first row shows that the check covers every row, not only the first.
        page.type ("Track 2 URL", link);
        click (page.button ("SUBMIT RELEASE"));
        page.waitForMessages (1);

        EXPECT_EQ (page.dialogs->messages().back(),
                   (ScriptedDialogs::Message { Dialogs::Icon::WarningIcon, "Invalid URL",
                                               "The Track 2 URL \"" + juce::String (link) + "\" must link to a recording on "
                                               "Vellum: its last part, after the last \"/\", must be an id of letters, "
                                               "digits, \"-\" and \"_\"." }));
    }

    // Every such row at once.
    Page page;
    page.type ("Release Name:", "Best Of");
    page.type ("Track 1 URL", "hello world");
    click (page.button ("Add Track"));
    page.type ("Track 2 URL", track.hashid);
    click (page.button ("Add Track"));
    page.type ("Track 3 URL", "a b");
    click (page.button ("SUBMIT RELEASE"));
    page.waitForMessages (1);

    // With several bad rows, each one is named on its own line and the sentence becomes "must
    // each".
    EXPECT_EQ (page.dialogs->messages().back().text,
               "The Track 1 URL \"hello world\"\nThe Track 3 URL \"a b\"\nmust each link to a recording on Vellum: its "
               "last part, after the last \"/\", must be an id of letters, digits, \"-\" and \"_\".");
    // No request was made at all: the check runs before anything is sent.
    EXPECT_TRUE (user.standin.journalFor ("albums").empty());
}

TEST (RecompilationsContent, TrackLinksAreTakenByTheirLastPartWithOrWithoutTheirScheme)
{
    SignedInStandin user;
    juce::StringArray hashids;

    for (auto* title : { "One", "Two", "Three", "Four" })
        hashids.add (user.publish (title, "Ada Lane").hashid);

    Page page;
    page.type ("Release Name:", "Best Of");
    // Without a scheme, with an upper-case scheme, an address and a port, with blanks around, or
    // under another path, only the last part is taken.
    page.type ("Track 1 URL", "vellum.example/recordings/" + hashids[0]);
    click (page.button ("Add Track"));
    page.type ("Track 2 URL", " " + hashids[1] + " ");
    click (page.button ("Add Track"));
    page.type ("Track 3 URL", "HTTP://127.0.0.1:8080/recordings/" + hashids[2]);
    click (page.button ("Add Track"));
    page.type ("Track 4 URL", "https://vellum.example/r/" + hashids[3]);
    click (page.button ("SUBMIT RELEASE"));
    page.waitForMessages (1);

    EXPECT_EQ (page.dialogs->messages().back().title, "Success!");

    const auto sent = user.standin.journalFor ("POST albums");
    ASSERT_EQ (sent.size(), 1u);
    // The body is parsed rather than compared as text, so the check does not depend on the JSON
    // layout.
    const auto tracks = juce::JSON::parse (juce::String (sent[0].body))["recordings"];
    ASSERT_EQ (tracks.size(), 4);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (tracks[i]["hashid"].toString(), hashids[i]) << i;
        EXPECT_EQ ((int) tracks[i]["track_number"], i + 1) << i;
    }
}

TEST (RecompilationsContent, ALinkNamesTheIdOfItsLastPartWhenThatIsAPlainId)
{
    struct Case { const char* text; const char* id; };
    const Case cases[] = {
        { "aB3dE5gH7j", "aB3dE5gH7j" },
        { "  https://vellum.example/albums/aB3dE5gH7j  ", "aB3dE5gH7j" },
        { "  https://vellum.example/albums/aB3 dE5gH7j  ", "" },
        { "hello world", "" },
        { "HTTP://127.0.0.1:8080/recordings/x1", "x1" },
        { "vellum.example/albums/a-b_9", "a-b_9" },
        { "https:///x", "x" },
        { "https://vellum.example/albums/..", "" },
        { "https://vellum.example/albums/", "" },
        { "x?y", "" },
        { "x#y", "" },
        { "x.y", "" },
        { "%2E%2E%2Fusers", "" },
        { "x\ty", "" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (RecompilationsContent::idFromLink (c.text), juce::String (c.id));
    }
}

TEST (RecompilationsContent, LookUpFillsTheFormAndSelectsADateWithLeadingZeros)
{
    SignedInStandin user;
    const auto track = user.publish ("Night Drive", "Ada Lane");
    // Cleared so that the POST below is the first albums entry, the one whose reply is read.
    user.standin.clearJournal();

    Page page;
    page.type ("Track 1 URL", track.hashid);
    page.type ("Release Name:", "Best Of");
    page.type ("Artist Name:", "Ada Lane");
    page.box ("YYYY").setText ("2024");
    page.box ("MM").setText ("7");
    page.box ("DD").setText ("5");
    click (page.button ("SUBMIT RELEASE"));
    page.waitForMessages (1);

    const auto created = juce::JSON::parse (juce::String (user.standin.journalFor ("albums").at (0).reply));
    const auto hashid = created["hashid"].toString();
    ASSERT_TRUE (hashid.isNotEmpty());

    // The service keeps the date as it was sent; a reply with leading zeros
    // must select the same items.
    user.standin.failNext ("GET albums", 1, 200,
                           "{\"id\":7,\"hashid\":\"" + hashid.toStdString() + "\",\"album_title\":\" Greatest \","
                           "\"artist_name\":\"Ada Lane\",\"release_date\":\"2023-07-05\",\"notes\":\"liner\","
                           "\"upc_ean\":\" 0123 \",\"catalog_id\":\"C-9\"}");

    // A fresh page, so everything it shows comes from the look-up and not from the form just
    // submitted.
    Page other;
    other.lookUp ("  https://vellum.example/albums/" + hashid + " ");
    // Count 0 waits only for the progress window to close; the fields are then polled until the
    // reply has been applied.
    other.waitForMessages (0);
    ASSERT_TRUE (pumpUntil ([&] { return other.editor ("Release Name:").getText().isNotEmpty(); }));
    ASSERT_TRUE (pumpUntilIdle (noModalWindow));

    EXPECT_EQ (user.standin.journalFor ("GET albums").at (0).target, "/api/albums/" + hashid.toStdString());
    // Blanks around the text fields of the reply are trimmed.
    EXPECT_EQ (other.editor ("Release Name:").getText(), "Greatest");
    EXPECT_EQ (other.editor ("Artist Name:").getText(), "Ada Lane");
    EXPECT_EQ (other.editor ("UPC/EAN:").getText(), "0123");
    EXPECT_EQ (other.editor ("Catalog ID:").getText(), "C-9");
    // "2023-07-05" is read as month 7 and day 5, and the boxes select those numbers as their ids.
    EXPECT_EQ (other.content().getReleaseDate(), "2023-7-5");
    EXPECT_EQ (other.box ("MM").getSelectedId(), 7);
    EXPECT_EQ (other.box ("DD").getSelectedId(), 5);

    // The looked-up notes go out again with the next submission.
    EXPECT_EQ (other.content().buildReleaseFromForm().notes, "liner");
    // A successful look-up shows no message.
    EXPECT_TRUE (other.dialogs->messages().empty());
}

TEST (RecompilationsContent, FailedLookUpKeepsTheFormAndWarns)
{
    SignedInStandin user;
    Page page;
    page.type ("Release Name:", "Mine");
    // setText "3" selects id 3, which the failed look-up must leave untouched.
    page.box ("MM").setText ("3");
    page.lookUp ("https://vellum.example/albums/NoSuchOne1");
    page.waitForMessages (1);

    // The GET for an unknown hashid is answered 404, and the warning that follows leaves the form
    // as typed.
    EXPECT_EQ (user.standin.journalFor ("GET albums").at (0).status, 404);
    EXPECT_EQ (page.dialogs->messages().back().icon, Dialogs::Icon::WarningIcon);
    EXPECT_EQ (page.editor ("Release Name:").getText(), "Mine");
    EXPECT_EQ (page.box ("MM").getSelectedId(), 3);
}

TEST (RecompilationsContent, LinksThatDoNotEndInAPlainIdAreRefusedBeforeAnyRequest)
{
    SignedInStandin user;
    // As with track links, look-up links that end in anything but a plain id are refused, and so
    // is an empty field.
    const char* links[] = {
        "https://vellum.example/albums/",
        "https://vellum.example/albums/aB3dE5gH7j?user=2",
        "https://vellum.example/albums/..",
        "aB3dE5gH7j#top",
        "%2E%2E%2Fusers",
        "aB3dE5gH7j\x01",
        "",
    };

    for (auto* link : links)
    {
        SCOPED_TRACE (link);
        Page page;
        page.type ("Release Name:", "Mine");
        page.lookUp (link);
        page.waitForMessages (1);

        EXPECT_EQ (page.dialogs->messages().back().title, "Invalid URL");
        EXPECT_EQ (page.editor ("Release Name:").getText(), "Mine");
    }

    // Checked after all cases: no look-up reached the service.
    EXPECT_TRUE (user.standin.journalFor ("albums").empty());
}

TEST (RecompilationsContent, ReturnInTheLinkFieldLooksTheReleaseUpAsOkDoes)
{
    SignedInStandin user;
    Page page;
    click (page.button ("EDIT RELEASE FROM URL"));
    auto& field = page.editor ("Release URL");
    ASSERT_TRUE (field.getParentComponent()->isVisible());

    page.type ("Release URL", "https://vellum.example/albums/NoSuchOne1");
    // Return is sent straight to the editor, without going through the OK button.
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    page.waitForMessages (1);

    const auto lookUps = user.standin.journalFor ("GET albums");
    ASSERT_EQ (lookUps.size(), 1u);
    EXPECT_EQ (lookUps[0].target, "/api/albums/NoSuchOne1");
    // After the look-up the field's parent is hidden again, just as after OK.
    EXPECT_FALSE (field.getParentComponent()->isVisible());
}

TEST (RecompilationsContent, CancelledLookUpOrSubmissionIsSaidAndKeepsTheForm)
{
    struct Case { const char* name; const char* endpoint; std::function<void (Page&)> start; const char* text; };
    const Case cases[] = {
        { "look-up", "GET albums", [] (Page& p) { p.lookUp ("https://vellum.example/albums/Abc123"); },
          "The look-up of the release was cancelled." },
        { "submission", "POST albums", [] (Page& p) { p.type ("Track 1 URL", "aB3dE5gH7j"); click (p.button ("SUBMIT RELEASE")); },
          "The release was cancelled before the service answered; it may have been created all the same." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new user and a new page for each case keep one case's held request from touching the
        // other.
        SignedInStandin user;
        Page page;
        page.type ("Release Name:", "Mine");
        // The call is held until it is released, and waitForCall makes sure it arrived before the
        // progress window is cancelled, so the cancel meets a request in flight.
        user.standin.holdNext (c.endpoint);

        c.start (page);
        ASSERT_TRUE (user.standin.waitForCall (c.endpoint));
        ASSERT_TRUE (cancelProgressWindow());
        page.waitForMessages (1);

        EXPECT_EQ (page.dialogs->messages(),
                   (std::vector<ScriptedDialogs::Message> { { Dialogs::Icon::NoIcon, "Cancelled", c.text } }));
        EXPECT_EQ (user.standin.journalFor (c.endpoint).size(), 1u);
        EXPECT_EQ (page.editor ("Release Name:").getText(), "Mine");
        // Releasing the held call returns one: the request the cancel left waiting.
        EXPECT_EQ (user.standin.release (c.endpoint), 1);
    }
}
