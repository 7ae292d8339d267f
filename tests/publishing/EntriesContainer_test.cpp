/*
 * Drives the published-credits page through the PublishedPage harness. Each test sets what standin
 * answers for a request, loads or searches, and then checks the recording and release rows, the
 * dialogs shown, the list note, the app log and the journal of requests sent. The helpers build
 * list replies as one-line JSON, so a test can splice extra elements in before the closing
 * bracket. Actions go through PublishedPage::choose on a row, which sends the request and shows a
 * message; on success it also reloads with the current search term. Many tests reuse one page
 * across cases, so each case sets its own answer before loading.
 */
#include "publishing/PublishedPage.h"

#include "service/AppLog.h"
#include "support/ProcessTree.h"
#include "support/UnlimitedRequests.h"

#include <functional>

namespace
{
    using OnRecording = RecordingEntry::Action;
    using OnRelease = ReleaseEntry::Action;

    using Message = ScriptedDialogs::Message;

    // Dialogs are compared as whole Message values, so icon, title and text must all match. A
    // success box has no icon and the title "Success!"; a warning box has the warning icon and "An
    // error occurred".
    Message success (const char* text)  { return { juce::MessageBoxIconType::NoIcon, "Success!", text }; }
    Message warning (const char* text)  { return { juce::MessageBoxIconType::WarningIcon, "An error occurred", text }; }

    /** A recording object of the list reply with the fields the page reads. */
    juce::var entry (const char* id, const char* hashid, const char* artist, const char* title,
                     const char* createdAt, const juce::var& isPublic, const juce::var& isLocked,
                     const juce::Array<juce::var>& albums = {})
    {
        // Flags are taken as var so one case can give them as text ("1") and another as numbers
        // (1). Albums defaults to none, which gives an entry with an empty albums array.
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty ("id", id);
        object->setProperty ("hashid", hashid);
        object->setProperty ("artist_name", artist);
        object->setProperty ("title", title);
        object->setProperty ("created_at", createdAt);
        object->setProperty ("is_public", isPublic);
        object->setProperty ("is_locked", isLocked);
        object->setProperty ("albums", albums);
        return juce::var (object.release());
    }

    // A release as it sits inside an entry's albums array. Its id becomes the release row's
    // component ID and its hashid the row's name.
    juce::var album (const char* id, const char* hashid, const char* title, const char* artist)
    {
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty ("id", id);
        object->setProperty ("hashid", hashid);
        object->setProperty ("album_title", title);
        object->setProperty ("artist_name", artist);
        return juce::var (object.release());
    }

    // Writes the entries as a JSON array on one line (the true argument), so the reply ends with
    // the array's closing bracket and tests can cut it off with rfind(']') to append elements.
    std::string listReply (const juce::Array<juce::var>& entries)
    {
        return juce::JSON::toString (juce::var (entries), true).toStdString();
    }

    /** The one property of a flag change body, as "name=value". */
    juce::String bodyProperty (const std::string& body)
    {
        // A body that does not parse gives a var without a DynamicObject, so it falls through to
        // the marker text as well.
        const auto parsed = juce::JSON::parse (juce::String (body));

        // Only a body with exactly one property passes. An extra field or an empty object gives
        // "<not one property>", which never equals an expected "name=value".
        if (auto* object = parsed.getDynamicObject(); object != nullptr && object->getProperties().size() == 1)
            return object->getProperties().getName (0).toString() + "=" + object->getProperties().getValueAt (0).toString();

        return "<not one property>";
    }
}

TEST (EntriesContainer, StatusTextReadsTheLeadingDigitsOfEachFlag)
{
    struct Case { const char* isPublic; const char* isLocked; const char* status; };
    // A flag counts as set only when its leading integer is 1. "1abc" reads as 1, and so does "
    // 1". "true", "", "2" and "-1" all read as not set, giving Private or Unlocked.
    const Case cases[] = {
        { "1",    "0",    "Public / Unlocked" },
        { "0",    "1",    "Private / Locked" },
        { "1",    "1",    "Public / Locked" },
        { "",     "",     "Private / Unlocked" },
        { "true", "true", "Private / Unlocked" },
        { "1abc", " 1",   "Public / Locked" },
        { "2",    "-1",   "Private / Unlocked" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.isPublic) + "/" + c.isLocked);
        EXPECT_EQ (EntriesContainer::statusText (c.isPublic, c.isLocked), c.status);
    }
}

TEST (EntriesContainer, RebuildListsEveryRecordingAndEachReleaseOnce)
{
    // One page serves all cases. Each load replaces both lists, so rows left from an earlier case
    // would show up in the exact row comparisons.
    PublishedPage published;

    struct Case
    {
        const char* name;
        juce::Array<juce::var> reply;
        juce::StringArray recordingRows, recordingIds, releaseRows, releaseIds, releaseNames;
    };

    // In the second case the timestamp "2026-01-05 14:03:22" is shown as its date part, while
    // "05/01/2026" is kept as received. In the third case release 31 sits under two recordings but
    // gets one row, while "Roads" by Bo Pine (40) and "roads" (41) each get their own row, so
    // releases are told apart by id, not by title.
    const Case cases[] = {
        { "nothing published", {}, {}, {}, {}, {}, {} },
        { "dates as received, flags as text or numbers",
          { entry ("7", "hashSeven", "Ada Lane", "Night Drive", "2026-01-05 14:03:22", "1", "0"),
            entry ("9", "hashNine", "Ada Lane", "Morning", "05/01/2026", 0, 1) },
          { "Ada Lane|Night Drive|2026-01-05|Public / Unlocked", "Ada Lane|Morning|05/01/2026|Private / Locked" },
          { "7", "9" }, {}, {}, {} },
        { "a shared release once; the same title by another artist again",
          { entry ("1", "h1", "Ada Lane", "Opener", "2026-01-01", "true", "", { album ("31", "r31", "Roads", "Ada Lane"),
                                                                                album ("32", "r32", "Live", "Ada Lane") }),
            entry ("2", "h2", "Ada Lane", "Closer", "2026-01-02", 1, 1, { album ("31", "r31", "Roads", "Ada Lane") }),
            entry ("3", "h3", "Bo Pine", "Cover", "2026-01-03", 0, 0, { album ("40", "r40", "Roads", "Bo Pine"),
                                                                        album ("41", "r41", "roads", "Bo Pine") }) },
          { "Ada Lane|Opener|2026-01-01|Private / Unlocked", "Ada Lane|Closer|2026-01-02|Public / Locked",
            "Bo Pine|Cover|2026-01-03|Private / Unlocked" },
          { "1", "2", "3" },
          { "Roads|Ada Lane", "Live|Ada Lane", "Roads|Bo Pine", "roads|Bo Pine" },
          { "31", "32", "40", "41" },
          { "r31", "r32", "r40", "r41" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case overwrites the canned answer of the one before.
        published.user.standin.setAnswer ("GET recordings", 200, listReply (c.reply));

        ASSERT_TRUE (published.load());

        // rowTexts joins each row's texts with "|": artist, title, date and status for recordings,
        // and title and artist for releases.
        EXPECT_EQ (PublishedPage::rowTexts (published.recordings()), c.recordingRows);
        EXPECT_EQ (PublishedPage::rowTexts (published.releases()), c.releaseRows);

        juce::StringArray recordingIds, releaseIds, releaseNames, shading;

        // Ids are collected in row order. The final loop pairs row i with reply element i, so
        // recordings keep the order the service sent them in.
        for (int i = 0; i < published.recordings().getNumRows(); ++i)
        {
            const auto id = published.recordings().getEntry (i).entryId;
            recordingIds.add (id);
            // Rows alternate starting with index 0 shaded, so three recordings give shaded, plain,
            // shaded.
            shading.add (PublishedPage::row (published.recordings(), id)->isShaded() ? "shaded" : "plain");
        }

        for (int i = 0; i < published.releases().getNumRows(); ++i)
        {
            const auto id = published.releases().getEntry (i).entryId;
            auto* row = PublishedPage::row (published.releases(), id);
            // A release row carries the album id as its component ID and the album hashid as its
            // name.
            releaseIds.add (row->getComponentID());
            releaseNames.add (row->getName());
            EXPECT_EQ (row->isShaded(), i % 2 == 0);
        }

        EXPECT_EQ (recordingIds, c.recordingIds);
        EXPECT_EQ (releaseIds, c.releaseIds);
        EXPECT_EQ (releaseNames, c.releaseNames);

        for (int i = 0; i < shading.size(); ++i)
            EXPECT_EQ (shading[i], i % 2 == 0 ? "shaded" : "plain");

        // Every recording's hashid is known for its share link.
        for (int i = 0; i < published.recordings().getNumRows(); ++i)
            EXPECT_EQ (PublishedPage::row (published.recordings(), c.recordingIds[i])->getName(), c.reply[i]["hashid"].toString());
    }
}

TEST (EntriesContainer, ListElementsThatAreNoRecordingWithAnIdShowNoRowAndNoActionNamesAnEmptyId)
{
    PublishedPage published;

    struct Case { const char* name; const char* element; };
    // Each element is spliced in after one real recording, and none of them is an object with a
    // readable id. Each is therefore left out and logged as one element. No release is counted,
    // even when the dropped element carries albums of its own, as in the last case.
    const Case cases[] = {
        { "an array",             R"([{"id":5,"title":"Inside"}])" },
        { "a number",             "42" },
        { "nested arrays",        "[[[[[]]]],[]]" },
        { "an object without id", R"({"hashid":"h5","artist_name":"Ada Lane","title":"Nameless","albums":[{"hashid":"r7","album_title":"No Id"}]})" },
    };

    const auto real = listReply ({ entry ("1", "h1", "Ada Lane", "Real", "2026-01-01", 1, 0, { album ("2", "r2", "Roads", "Ada Lane") }) });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Drops the closing bracket of the one-line reply and appends the odd element, so
        // "[{...}]" becomes "[{...},42]".
        published.user.standin.setAnswer ("GET recordings", 200, real.substr (0, real.rfind (']')) + "," + c.element + "]");
        // The log is cleared per case, so the contains check below sees only this load's note.
        AppLog::getInstance().clear();

        ASSERT_TRUE (published.load());
        EXPECT_EQ (PublishedPage::rowTexts (published.recordings()), juce::StringArray ("Ada Lane|Real|2026-01-01|Public / Unlocked"));
        EXPECT_EQ (PublishedPage::rowTexts (published.releases()), juce::StringArray ("Roads|Ada Lane"));
        EXPECT_TRUE (AppLog::getInstance().getText().contains ("*** 1 element of the list was left out (entries: 1, releases: 0): "
                                                               "no row can show a recording or release without an id that can be read."));

        // Every action of every row names its entry (which the service
        // does not know here: it only answers).
        published.user.standin.clearJournal();
        const auto shown = published.dialogs->messages().size();
        // Lock is chosen on the real recording and then on its release. Each is waited for through
        // its message and the progress window closing, so both requests are in the journal before
        // it is read.
        PublishedPage::choose (published.recordings(), "1", OnRecording::lock);
        ASSERT_TRUE (published.waitForMessages (shown + 1));
        ASSERT_TRUE (waitUntilNoProgressWindow());
        PublishedPage::choose (published.releases(), "2", OnRelease::lock);
        ASSERT_TRUE (published.waitForMessages (shown + 2));
        ASSERT_TRUE (waitUntilNoProgressWindow());

        const auto sent = published.user.standin.journal();
        ASSERT_FALSE (sent.empty());

        // A target ending in '/' would mean an empty id was appended to the path. No such request
        // may go out, even though the left-out element had no id.
        for (const auto& request : sent)
            EXPECT_NE (request.target.back(), '/') << request.method << " " << request.target;
    }
}

TEST (EntriesContainer, EveryRowActionNamesExactlyTheIdTheReplyWroteOrTheRowIsLeftOutAndCounted)
{
    PublishedPage published;
    auto& standin = published.user.standin;

    // The second entry and the first entry's release carry the id written;
    // the first entry ("8") is there to be hit by an id read otherwise.
    struct Case { const char* name; const char* written; const char* id; };
    // A boolean, minus zero, a fraction or an exponent gives no readable id, so the recording and
    // release carrying it are left out and counted in the note. Integers are kept digit for digit,
    // even past 64 bits or past what a double holds exactly. For example, 9007199254740993 read
    // through a double would come back as 9007199254740992.
    const Case cases[] = {
        { "true",                 "true",                            nullptr },
        { "false",                "false",                           nullptr },
        { "minus zero",           "-0",                              nullptr },
        { "a fraction",           "1.5",                             nullptr },
        { "an exponent",          "1e3",                             nullptr },
        { "30 digits",            "123456789012345678901234567890",  "123456789012345678901234567890" },
        { "2 to the 64th",        "18446744073709551616",            "18446744073709551616" },
        { "1 as text",            "\"1\"",                           "1" },
        { "2 to the 53rd plus 1", "9007199254740993",                "9007199254740993" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::String written (c.written);
        // Entry 8 carries a release whose id is the written value, and a second entry has the
        // written value as its own id. Neither entry has is_public or is_locked, so both rows read
        // Private / Unlocked.
        published.user.standin.setAnswer ("GET recordings", 200,
                                          (R"([{"id":8,"hashid":"h8","artist_name":"Ada Lane","title":"Real","created_at":"2026-01-01",)"
                                           R"("albums":[{"id":)" + written + R"(,"hashid":"r1","album_title":"Roads","artist_name":"Ada Lane"}]},)"
                                           R"({"id":)" + written + R"(,"hashid":"h1","artist_name":"Ada Lane","title":"Odd","created_at":"2026-01-02"}])").toStdString());
        ASSERT_TRUE (published.load());

        // Every action of every row shown: each names its row's id.
        juce::StringArray sentIds;
        // Each action is awaited through its message and settle(), so the next one starts only
        // after this one has finished.
        const auto act = [&] (PublishedPage::Choice lock, const juce::String& rowId)
        {
            const auto shown = published.dialogs->messages().size();
            PublishedPage::choose (published.listOf (lock), rowId, lock);
            ASSERT_TRUE (published.waitForMessages (shown + 1));
            ASSERT_TRUE (published.settle());
        };

        standin.clearJournal();

        for (int i = 0; i < published.recordings().getNumRows(); ++i)
            act (OnRecording::lock, published.recordings().getEntry (i).entryId);

        for (int i = 0; i < published.releases().getNumRows(); ++i)
            act (OnRelease::lock, published.releases().getEntry (i).entryId);

        // Only PUTs are counted, and the id is whatever follows the last slash of the target.
        for (const auto& request : standin.journal())
            if (request.method == "PUT")
                sentIds.add (juce::String (request.target).fromLastOccurrenceOf ("/", false, false));

        if (c.id != nullptr)
        {
            EXPECT_EQ (PublishedPage::rowTexts (published.recordings()),
                       juce::StringArray ("Ada Lane|Real|2026-01-01|Private / Unlocked", "Ada Lane|Odd|2026-01-02|Private / Unlocked"));
            // The order follows the loops: entry 8, then the second recording, then the release.
            // The last two both carry the written id.
            EXPECT_EQ (sentIds, juce::StringArray ("8", c.id, c.id));
            EXPECT_EQ (published.host.page.getListNote(), "");
        }
        else
        {
            // When the written id cannot be read, only entry 8 is shown and acted on.
            EXPECT_EQ (PublishedPage::rowTexts (published.recordings()), juce::StringArray ("Ada Lane|Real|2026-01-01|Private / Unlocked"));
            EXPECT_EQ (published.releases().getNumRows(), 0);
            EXPECT_EQ (sentIds, juce::StringArray ("8"));
            // The note counts the dropped entry and the dropped release in one line.
            EXPECT_EQ (published.host.page.getListNote(), "1 entry and 1 release not shown: the service gave them no id that can be read.");
        }
    }
}

TEST (EntriesContainer, AListWithAByteThatIsNoUtf8ShowsWholeWithAReplacementCharacter)
{
    PublishedPage published;

    // A Latin-1 letter in one entry's title, as another program may have written it.
    auto reply = listReply ({ entry ("1", "h1", "Ada Lane", "Night Drive", "2026-01-01", 1, 0, { album ("2", "r2", "Roads", "Ada Lane") }),
                              entry ("3", "h3", "Ada Lane", "Cafe", "2026-01-02", 1, 1) });
    // Puts a byte into the title that is not valid UTF-8 on its own. The reply must still load
    // whole instead of failing.
    reply.replace (reply.find ("Cafe"), 4, "Caf\xe9");
    published.user.standin.setAnswer ("GET recordings", 200, reply);

    ASSERT_TRUE (published.load());
    juce::StringArray shown;
    shown.add ("Ada Lane|Night Drive|2026-01-01|Public / Unlocked");
    shown.add (juce::CharPointer_UTF8 ("Ada Lane|Caf\xef\xbf\xbd|2026-01-02|Public / Locked"));
    EXPECT_EQ (PublishedPage::rowTexts (published.recordings()), shown);
    EXPECT_EQ (PublishedPage::rowTexts (published.releases()), juce::StringArray ("Roads|Ada Lane"));
    // No dialog: a bad byte is not treated as a failed load.
    EXPECT_TRUE (published.dialogs->messages().empty());
}

TEST (EntriesContainer, ATitleKeepsEveryValidCharacterAndAListThatCannotBeReadIsSaidForWhatItIs)
{
    PublishedPage published;
    // The text shown wherever the input cannot become a valid character.
    const juce::String replacement (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));
    const auto text = [] (const char* utf8) { return juce::String (juce::CharPointer_UTF8 (utf8)); };
    const auto listOf = [] (const std::string& title)
    {
        return "[{\"id\":1,\"hashid\":\"h1\",\"artist_name\":\"Zo\xc3\xab \\u00dcnal\",\"title\":\"" + title
               + "\",\"created_at\":\"2026-01-01\",\"is_public\":1,\"is_locked\":0}]";
    };

    struct Case { const char* name; std::string reply; juce::String title; };
    // An invalid byte, a lone surrogate escape and an escaped NUL each become one replacement, and
    // the rest of the title is kept. A surrogate pair escape is joined into a single character.
    const Case cases[] = {
        { "an invalid byte",  listOf ("Caf\xc3\xa9 \xff No\xc3\xabl"),  text ("Caf\xc3\xa9 ") + replacement + text (" No\xc3\xabl") },
        { "a lone surrogate", listOf ("Caf\\u00e9 \\ud800 No\\u00ebl"), text ("Caf\xc3\xa9 ") + replacement + text (" No\xc3\xabl") },
        { "a surrogate pair", listOf ("Caf\\u00e9 \\ud83c\\udfb5 No\\u00ebl"), text ("Caf\xc3\xa9 \xf0\x9f\x8e\xb5 No\xc3\xabl") },
        { "a NUL",            listOf ("Caf\\u00e9 \\u0000 No\\u00ebl"), text ("Caf\xc3\xa9 ") + replacement + text (" No\xc3\xabl") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto shown = published.dialogs->messages().size();
        published.user.standin.setAnswer ("GET recordings", 200, c.reply);
        ASSERT_TRUE (published.load());

        EXPECT_EQ (PublishedPage::rowTexts (published.recordings()),
                   juce::StringArray (text ("Zo\xc3\xab \xc3\x9cnal|") + c.title + "|2026-01-01|Public / Unlocked"));
        // None of these cases opens a dialog.
        EXPECT_EQ (published.dialogs->messages().size(), shown);
    }

    // What no retry mends is not offered a retry.
    const std::string errorPage = "<html><body><h1>500 Internal Server Error</h1><p>x-request-id: 7f-a1</p></body></html>";
    const juce::String couldNot ("Your published credits could not be loaded. ");

    struct Failure { const char* name; int status; std::string body; std::string type; juce::String said; };
    // A reply that is not valid JSON (NaN, -Infinity or a cut-off array) is reported without a
    // "try again later" ending, and so is a 500 that carries an HTML page. The HTML case names the
    // status instead of quoting the page.
    const Failure failures[] = {
        { "NaN",            200, R"([{"id":1,"title":"Roads","tempo":NaN}])",       "application/json", couldNot + "The service's reply could not be read." },
        { "minus Infinity", 200, R"([{"id":1,"title":"Roads","tempo":-Infinity}])", "application/json", couldNot + "The service's reply could not be read." },
        { "cut short",      200, R"([{"id":1,"title":"Roa)",                        "application/json", couldNot + "The service's reply could not be read." },
        { "an error page",  500, errorPage, "text/html",
          couldNot + "The service answered with the status 500, and not with a reply of its own." },
    };

    for (const auto& f : failures)
    {
        SCOPED_TRACE (f.name);
        StandinClient::Failure failure;
        failure.endpoint = "GET recordings";
        failure.status = f.status;
        failure.body = f.body;
        failure.contentType = f.type;
        published.user.standin.clearAnswers();
        // Earlier answers are cleared so that only the injected failure answers the list request.
        published.user.standin.inject (failure);
        AppLog::getInstance().clear();

        const auto shown = published.dialogs->messages().size();
        ASSERT_TRUE (published.load());
        ASSERT_EQ (published.dialogs->messages().size(), shown + 1);
        EXPECT_EQ (published.dialogs->messages().back(), warning (f.said.toRawUTF8()));
        EXPECT_EQ (published.recordings().getNumRows(), 0);

        if (f.status == 500)
        {
            // The page body goes to the log rather than the dialog, so it can still be read there.
            EXPECT_TRUE (AppLog::getInstance().getText().contains (juce::String (errorPage)));
        }
    }
}

TEST (EntriesContainer, AFailedListLoadIsSaidWithTheServicesMessageAndShowsNoRows)
{
    PublishedPage published;
    // One recording with one release is published, so a failed load has rows that it must clear.
    const auto recording = published.user.publish ("Night Drive", "Ada Lane", { { "Roads", "1" } });
    ASSERT_TRUE (published.load());
    ASSERT_EQ (published.recordings().getNumRows(), 1);

    const juce::String couldNot ("Your published credits could not be loaded. Please try again later.");
    struct Case { const char* name; std::function<void()> arrange; juce::String shown; };
    // A 401 whose body carries a message has that message appended after a blank line. A bare 500,
    // a 200 that is an object rather than an array, and a dropped connection all give only the
    // generic text.
    const Case cases[] = {
        { "service error",  [&] { published.user.standin.failNext ("GET recordings", 1, 500, R"({"response":500})"); }, couldNot },
        { "session refused",
          [&] { published.user.standin.failNext ("GET recordings", 1, 401, R"({"response":401,"message":"Unauthenticated."})"); },
          couldNot + "\n\nUnauthenticated." },
        { "not an array",   [&] { published.user.standin.failNext ("GET recordings", 1, 200, R"({"id":1})"); }, couldNot },
        { "no reply",
          [&] { published.user.standin.closeConnectionOn ("GET recordings", 1); published.user.standin.closeConnectionOn ("GET recordings", 2); },
          couldNot },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto shown = published.dialogs->messages().size();
        published.user.standin.clearJournal();
        // In the no-reply case, both the first and the second list calls are cut off, so no reply
        // arrives even if the load tries again.
        c.arrange();
        ASSERT_TRUE (published.load());
        EXPECT_EQ (published.recordings().getNumRows(), 0);
        EXPECT_EQ (published.releases().getNumRows(), 0);
        ASSERT_EQ (published.dialogs->messages().size(), shown + 1);
        EXPECT_EQ (published.dialogs->messages().back(),
                   (Message { juce::MessageBoxIconType::WarningIcon, "An error occurred", c.shown }));
        // The request did go out; the failure came from its answer.
        EXPECT_FALSE (published.user.standin.journalFor ("GET recordings").empty());

        // The empty page still says why once the box is gone.
        EXPECT_EQ (published.host.page.getListNote(), "Your published credits could not be loaded.");

        // A list that loads shows no box, even when it is empty.
        published.user.standin.clearFailures();
        // Once the failures are cleared, the published recording is listed again and the note goes
        // back to empty.
        ASSERT_TRUE (published.load());
        EXPECT_EQ (published.recordings().getNumRows(), 1);
        EXPECT_EQ (published.dialogs->messages().size(), shown + 1);
        EXPECT_EQ (published.host.page.getListNote(), "");
    }

    // A 200 with an empty array is a good load: no rows and no further dialog. The message count
    // therefore stays at one per failing case, which is four.
    published.user.standin.failNext ("GET recordings", 1, 200, "[]");
    ASSERT_TRUE (published.load());
    EXPECT_EQ (published.recordings().getNumRows(), 0);
    EXPECT_EQ (published.dialogs->messages().size(), std::size (cases));
}

TEST (EntriesContainer, AListThatShowsLessThanTheServiceSentOrNothingSaysHowManyAndWhyInOneLine)
{
    PublishedPage published;
    auto& page = published.host.page;

    const auto real = listReply ({ entry ("1", "h1", "Ada Lane", "Real", "2026-01-01", 1, 0, { album ("2", "r2", "Roads", "Ada Lane") }) });
    // Appends elements after the real recording, in the same way as the splice above.
    const auto withReal = [&] (const std::string& elements) { return real.substr (0, real.rfind (']')) + "," + elements + "]"; };

    struct Case { const char* name; std::string reply; const char* search; int rows; const char* note; const char* logged; };
    // The note counts only what had no readable id. An id of 1e400 cannot be held and drops its
    // entry, while 1e400 in another field leaves the entry shown. A dropped entry's releases are
    // not counted, but a kept entry's release without an id is. An empty list gets a note that
    // differs between a plain load and a search.
    const Case cases[] = {
        { "everything shown",           real, "", 1, "", "" },
        { "an id too large to hold",    withReal (R"({"id":1e400,"hashid":"h9","title":"Gone"})"), "", 1,
          "1 entry not shown: the service gave it no id that can be read.", "1 element of the list was left out (entries: 1, releases: 0)" },
        { "a number too large elsewhere", withReal (R"({"id":3,"hashid":"h3","title":"Kept","tempo":1e400})"), "", 2, "", "" },
        { "entries and a release without an id",
          withReal (R"({"title":"No Id"},42,{"id":5,"hashid":"h5","title":"Five","albums":[{"album_title":"No Id"}]})"), "", 2,
          "2 entries and 1 release not shown: the service gave them no id that can be read.",
          "3 elements of the list were left out (entries: 2, releases: 1)" },
        { "no usable entry",            R"([[1],{"hashid":"h1","title":"No Id"},{"id":"  "}])", "", 0,
          "3 entries not shown: the service gave them no id that can be read.",
          "3 elements of the list were left out (entries: 3, releases: 0)" },
        { "nothing published yet",      "[]", "", 0, "You have no published credits yet.", "" },
        { "nothing found",              "[]", "Harbour", 0, "No published credits match your search.", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        published.user.standin.setAnswer ("GET recordings", 200, c.reply);
        AppLog::getInstance().clear();

        // Cases that have a term search instead of loading, so the note can tell nothing published
        // apart from nothing found.
        const auto loaded = juce::String (c.search).isEmpty() ? published.load() : published.search (c.search);
        ASSERT_TRUE (loaded);

        EXPECT_EQ (published.recordings().getNumRows(), c.rows);
        EXPECT_EQ (page.getListNote(), c.note);
        // The note sits at the same place whether or not it has text.
        EXPECT_EQ (findComponent (page, "List Note")->getY(), 25);
        // The log mentions "left out" exactly when something was left out. contains("") is true,
        // so the next check only bites for cases that log something.
        EXPECT_EQ (AppLog::getInstance().getText().contains ("left out"), juce::String (c.logged).isNotEmpty());
        EXPECT_TRUE (AppLog::getInstance().getText().contains (c.logged));

        // The next case lists everything again.
        if (juce::String (c.search).isNotEmpty())
        {
            // The term sticks for later loads, so it is cleared before the next case.
            ASSERT_TRUE (published.search (""));
        }
    }

    // Nothing of the last user's list is said to the next one.
    published.user.standin.setAnswer ("GET recordings", 200, "[]");
    ASSERT_TRUE (published.load());
    // forgetUser empties the note left by the last load.
    page.forgetUser();
    EXPECT_EQ (page.getListNote(), "");
}

TEST (EntriesContainer, SearchSendsTheTermEncodedAndEveryLaterLoadRepeatsIt)
{
    PublishedPage published;
    published.user.publish ("Night Drive", "Ada Lane");
    published.user.publish (juce::String::fromUTF8 ("Morning a/b é"), "Ada Lane");
    // The list path for this user; a search appends /search/ and the encoded term.
    const auto path = "/api/recordings/users/" + published.user.session.userId;

    ASSERT_TRUE (published.load());
    EXPECT_EQ (published.recordings().getNumRows(), 2);

    struct Case { const char* name; std::function<bool()> act; std::string target; int rows; };
    // The slash, the space and the non-ASCII letter are percent-encoded, the letter as its UTF-8
    // bytes, so the term stays one path segment. A leading blank is sent rather than trimmed. An
    // empty term goes back to the plain path, and a plain load repeats whatever term is current.
    const Case cases[] = {
        { "a term with a space, a slash and an accent", [&] { return published.search (juce::String::fromUTF8 ("a/b é")); },
          path + "/search/a%2Fb%20%C3%A9", 1 },
        { "the next load keeps the term",               [&] { return published.load(); },
          path + "/search/a%2Fb%20%C3%A9", 1 },
        { "blanks are sent as typed",                   [&] { return published.search (" Drive"); },
          path + "/search/%20Drive", 1 },
        { "an empty field lists everything",            [&] { return published.search (""); },
          path, 2 },
        { "and so does the next load",                  [&] { return published.load(); },
          path, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        published.user.standin.clearJournal();
        ASSERT_TRUE (c.act());

        const auto sent = published.user.standin.journalFor ("GET recordings");
        // Exactly one list request goes out per step.
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].target, c.target);
        EXPECT_EQ (published.recordings().getNumRows(), c.rows);
    }

    // The search button itself searches too.
    published.user.standin.clearJournal();
    // waitForRebuild runs the clicks and waits for the lists to be rebuilt, so the journal holds
    // the search by the time it is read.
    ASSERT_TRUE (published.waitForRebuild ([&]
    {
        dynamic_cast<juce::TextEditor*> (published.find ("Search Text"))->setText ("Drive");
        dynamic_cast<juce::Button*> (published.find ("Search"))->triggerClick();
    }));
    EXPECT_EQ (published.user.standin.journalFor ("GET recordings")[0].target, path + "/search/Drive");
}

TEST (EntriesContainer, EachActionSendsItsRequestReportsAndReloads)
{
    PublishedPage published;
    const auto recording = published.user.publish ("Night Drive", "Ada Lane", { { "Roads", "1" } });
    const auto recordingId = recording.id;
    // Release actions act on the release row, whose id is the recording's first album id.
    const auto releaseId = recording.albumIds[0];

    struct Case
    {
        const char* name;
        PublishedPage::Choice action;
        std::string method, target;
        juce::String body;
        Message message;
    };

    const auto recordingTarget = "/api/recordings/" + recordingId.toStdString();
    const auto releaseTarget = "/api/albums/" + releaseId.toStdString();
    const auto recordingUpdated = success ("The recording was successfully updated");
    const auto releaseUpdated = success ("The release was successfully updated");

    // The release is deleted before the recording. Release rows are built from the recordings'
    // albums, so once the recording is gone the reload would leave no release row to act on.
    const Case cases[] = {
        { "lock recording",    OnRecording::lock,              "PUT",    recordingTarget, "is_locked=1",     recordingUpdated },
        { "unlock recording",  OnRecording::unlock,            "PUT",    recordingTarget, "is_locked=0",     recordingUpdated },
        { "searchable",        OnRecording::makeSearchable,    "PUT",    recordingTarget, "is_searchable=1", recordingUpdated },
        { "not searchable",    OnRecording::makeNonSearchable, "PUT",    recordingTarget, "is_searchable=0", recordingUpdated },
        { "recording public",  OnRecording::makePublic,        "PUT",    recordingTarget, "is_public=1",     recordingUpdated },
        { "recording private", OnRecording::makePrivate,       "PUT",    recordingTarget, "is_public=0",     recordingUpdated },
        { "lock release",      OnRelease::lock,                "PUT",    releaseTarget,   "is_locked=1",     releaseUpdated },
        { "unlock release",    OnRelease::unlock,              "PUT",    releaseTarget,   "is_locked=0",     releaseUpdated },
        { "release public",    OnRelease::makePublic,          "PUT",    releaseTarget,   "is_public=1",     releaseUpdated },
        { "release private",   OnRelease::makePrivate,         "PUT",    releaseTarget,   "is_public=0",     releaseUpdated },
        { "delete release",    OnRelease::remove,              "DELETE", releaseTarget,   {},                success ("The release was successfully deleted") },
        { "delete recording",  OnRecording::remove,            "DELETE", recordingTarget, {},                success ("The recording was successfully deleted") },
    };

    ASSERT_TRUE (published.load());
    // The search is set once, so every reload in the loop must repeat it.
    ASSERT_TRUE (published.search ("Night"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        published.user.standin.clearJournal();
        const auto shown = published.dialogs->messages().size();
        auto& list = published.listOf (c.action);
        const auto rowId = c.action.releaseList ? releaseId : recordingId;

        // Deletes ask first, so the scripted answer confirms before the row is chosen.
        if (c.method == "DELETE")
            published.dialogs->answerQuestion (true);

        // The request names the row's entry, and does what the action says.
        ASSERT_TRUE (published.waitForRebuild ([&] { PublishedPage::choose (list, rowId, c.action); }));

        ASSERT_EQ (published.dialogs->messages().size(), shown + 1);
        EXPECT_EQ (published.dialogs->messages().back(), c.message);

        const auto sent = published.user.standin.journal();
        // Two requests: the action, then the reload.
        ASSERT_EQ (sent.size(), 2u);
        EXPECT_EQ (sent[0].method, c.method);
        EXPECT_EQ (sent[0].target, c.target);

        if (c.body.isNotEmpty())
        {
            // The body must hold only the one flag being changed.
            EXPECT_EQ (bodyProperty (sent[0].body), c.body);
        }

        // The reload repeats the search.
        EXPECT_EQ (sent[1].target, "/api/recordings/users/" + published.user.session.userId + "/search/Night");
    }

    // Both deletes took their rows away with the reload.
    EXPECT_EQ (published.recordings().getNumRows(), 0);
    EXPECT_EQ (published.releases().getNumRows(), 0);
}

TEST (EntriesContainer, FailedActionsWarnAndLeaveTheListsAsTheyWere)
{
    PublishedPage published;
    const auto recording = published.user.publish ("Night Drive", "Ada Lane", { { "Roads", "1" } });
    auto& standin = published.user.standin;

    struct Case
    {
        const char* name;
        PublishedPage::Choice action;
        std::function<void()> arrange;
        Message message;
    };

    // A failure status, a dropped connection, and a 200 whose body is {"response":404} or has no
    // response value all count as failures. A message from the service is appended after a blank
    // line.
    const Case cases[] = {
        { "recording update refused", OnRecording::lock, [&] { standin.failNext ("PUT recordings", 1, 500, R"({"response":500})"); },
          warning ("A problem occurred attempting to update the recording.  Please try again later.") },
        { "recording update refused with the service's reason", OnRecording::makePublic,
          [&] { standin.failNext ("PUT recordings", 1, 403, R"({"response":403,"message":"Only the owner may change this entry"})"); },
          warning ("A problem occurred attempting to update the recording.  Please try again later.\n\nOnly the owner may change this entry") },
        { "release update refused with the service's reason", OnRelease::lock,
          [&] { standin.failNext ("PUT albums", 1, 403, R"({"message":"Only the owner may change this entry"})"); },
          warning ("A problem occurred attempting to update the release.  Please try again later.\n\nOnly the owner may change this entry") },
        { "recording update without reply", OnRecording::makePrivate, [&] { standin.closeConnectionOn ("PUT recordings", 1); },
          warning ("A problem occurred attempting to update the recording.  Please try again later.") },
        { "recording delete answered 404 inside 200", OnRecording::remove, [&] { standin.failNext ("DELETE recordings", 1, 200, R"({"response":404})"); },
          warning ("A problem occurred attempting to delete the recording.  Please try again later.") },
        { "recording delete refused", OnRecording::remove, [&] { standin.failNext ("DELETE recordings", 1, 403, R"({"response":403})"); },
          warning ("A problem occurred attempting to delete the recording.  Please try again later.") },
        { "release update refused", OnRelease::makePublic, [&] { standin.failNext ("PUT albums", 1, 404, R"({"response":404})"); },
          warning ("A problem occurred attempting to update the release.  Please try again later.") },
        { "release delete without response", OnRelease::remove, [&] { standin.failNext ("DELETE albums", 1, 200, R"({"message":"ok"})"); },
          warning ("A problem occurred attempting to delete the release.  Please try again later.") },
    };

    ASSERT_TRUE (published.load());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // arrange only sets how the next call is answered. The journal is cleared after it, so
        // only the action's own request is counted.
        c.arrange();
        standin.clearJournal();
        const auto shown = published.dialogs->messages().size();
        // The rebuild count before the action; a failed action must not add to it.
        const auto rebuilds = published.host.refreshes;
        auto& list = published.listOf (c.action);

        if (c.action.deletes)
            published.dialogs->answerQuestion (true);

        PublishedPage::choose (list, c.action.releaseList ? recording.albumIds[0] : recording.id, c.action);
        ASSERT_TRUE (published.waitForMessages (shown + 1));
        EXPECT_EQ (published.dialogs->messages().back(), c.message);

        // No reload follows.
        ASSERT_TRUE (published.settle());
        EXPECT_EQ (published.host.refreshes, rebuilds);
        // Only the failed request is in the journal; no reload followed it.
        EXPECT_EQ (standin.journal().size(), 1u);
        // The rows stay, which also lets the delete cases be followed by later actions on the same
        // rows.
        EXPECT_EQ (published.recordings().getNumRows(), 1);
        EXPECT_EQ (published.releases().getNumRows(), 1);
    }
}

TEST (EntriesContainer, ADeleteAsksFirstNamingTheEntryAndADeclinedOneSendsNothing)
{
    PublishedPage published;
    const auto recording = published.user.publish ("Night Drive", "Ada Lane", { { "Roads", "1" } });
    auto& standin = published.user.standin;
    ASSERT_TRUE (published.load());

    struct Case { const char* name; PublishedPage::Choice action; const char* endpoint; ScriptedDialogs::Question question; };
    // The question quotes the title and names the artist, for a recording and a release alike,
    // with Delete as the first button and Cancel as the second.
    const Case cases[] = {
        { "recording", OnRecording::remove, "DELETE recordings",
          { "Delete Recording", "Delete the recording \"Night Drive\" by Ada Lane from the service? Its published credits cannot be restored.", "Delete", "Cancel", {} } },
        { "release", OnRelease::remove, "DELETE albums",
          { "Delete Release", "Delete the release \"Roads\" by Ada Lane from the service? Its published credits cannot be restored.", "Delete", "Cancel", {} } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        standin.clearJournal();
        auto& list = published.listOf (c.action);
        const auto asked = published.dialogs->questions().size();

        // A decline is scripted before choosing, so the question is answered as soon as it is
        // shown.
        published.dialogs->answerQuestion (false);
        PublishedPage::choose (list, c.action.releaseList ? recording.albumIds[0] : recording.id, c.action);
        // pumpUntil runs the message loop until the question has been asked.
        ASSERT_TRUE (pumpUntil ([&] { return published.dialogs->questions().size() == asked + 1; }));

        const auto question = published.dialogs->questions().back();
        EXPECT_EQ (question.title, c.question.title);
        EXPECT_EQ (question.text, c.question.text);
        EXPECT_EQ (question.firstButton, c.question.firstButton);
        EXPECT_EQ (question.secondButton, c.question.secondButton);

        // Declined: nothing goes out, nothing is said, the rows stay.
        ASSERT_TRUE (published.settle());
        EXPECT_TRUE (standin.journalFor (c.endpoint).empty());
        EXPECT_TRUE (published.dialogs->messages().empty());
        EXPECT_EQ (published.recordings().getNumRows(), 1);
        EXPECT_EQ (published.releases().getNumRows(), 1);
    }
}

TEST (EntriesContainer, TheSameActionTwiceInARowRunsTwiceAndTheBoxShowsNothing)
{
    PublishedPage published;
    const auto recording = published.user.publish ("Night Drive", "Ada Lane");
    ASSERT_TRUE (published.load());

    for (int time = 0; time < 2; ++time)
    {
        SCOPED_TRACE (time);
        ASSERT_TRUE (published.waitForRebuild ([&] { PublishedPage::choose (published.recordings(), recording.id, OnRecording::lock); }));
        // After each choice the actions box goes back to no selection (id 0). Otherwise, choosing
        // lock again would select what is already selected, and the second request would not go
        // out.
        EXPECT_EQ (PublishedPage::row (published.recordings(), recording.id)->getActionsBox().getSelectedId(), 0);
    }

    // Both choices sent a PUT; neither was dropped as a repeat.
    EXPECT_EQ (published.user.standin.journalFor ("PUT recordings").size(), 2u);
}

TEST (EntriesContainer, ThePageGrowsWithItsRowsAndNeverShrinks)
{
    PublishedPage published;
    juce::Array<juce::var> many;

    // Twelve recordings, each with its own release, so both lists get 12 rows.
    for (int i = 0; i < 12; ++i)
        many.add (entry (juce::String (i + 1).toRawUTF8(), "h", "Ada Lane", "Song", "2026-01-01", 1, 0,
                         { album (juce::String (100 + i).toRawUTF8(), "r", juce::String ("Release " + juce::String (i)).toRawUTF8(), "Ada Lane") }));

    published.user.standin.setAnswer ("GET recordings", 200, listReply ({}));
    ASSERT_TRUE (published.load());
    // With no rows each list is 155 high and the page is 800, which is above the 2 * 155 + 200 =
    // 510 that the lists alone would need.
    EXPECT_EQ (published.host.page.getHeight(), 800);
    EXPECT_EQ (published.releases().getBounds(), juce::Rectangle<int> (50, 70, 1100, 155));
    EXPECT_EQ (published.recordings().getBounds(), juce::Rectangle<int> (50, 275, 1100, 155));

    published.user.standin.setAnswer ("GET recordings", 200, listReply (many));
    ASSERT_TRUE (published.load());
    // Each row is 50 high, so a list of 12 rows is 50 * 12 + 155 = 755 high, and two such lists
    // plus 200 give 1710.
    const auto grown = 2 * (50 * 12 + 155) + 200;
    EXPECT_EQ (published.host.page.getHeight(), grown);
    EXPECT_EQ (published.releases().getBounds(), juce::Rectangle<int> (50, 70, 1100, 755));
    // The recordings list starts 50 below the releases list: 70 + 755 + 50 = 875, just as 70 + 155
    // + 50 = 275 when the lists are empty.
    EXPECT_EQ (published.recordings().getBounds(), juce::Rectangle<int> (50, 875, 1100, 755));
    // Row "2" is the second row, one row height of 50 below the first.
    EXPECT_EQ (PublishedPage::row (published.recordings(), "2")->getBounds(), juce::Rectangle<int> (50, 160, 1000, 50));

    published.user.standin.setAnswer ("GET recordings", 200, listReply ({}));
    ASSERT_TRUE (published.load());
    // Emptying the list again keeps the grown height.
    EXPECT_EQ (published.host.page.getHeight(), grown);

    // The search field sits at the right end of the row above the lists.
    EXPECT_EQ (published.find ("Search Text")->getBounds(), juce::Rectangle<int> (750, 25, 400, 35));
    // The search button sits inside the left end of the field, one pixel in from its corner.
    EXPECT_EQ (published.find ("Search")->getBounds(), juce::Rectangle<int> (751, 26, 28, 33));
}

TEST (EntriesContainer, PaintsBothListsOnThePageGrey)
{
    PublishedPage published;
    published.user.standin.setAnswer ("GET recordings", 200, listReply ({
        entry ("7", "h7", "Ada Lane", "Night Drive", "2026-01-05", 1, 0, { album ("31", "r31", "Roads", "Ada Lane") }),
        entry ("9", "h9", "Ada Lane", "Morning", "2026-01-06", 0, 1, { album ("32", "r32", "Live at Home", "Ada Lane") }) }));
    ASSERT_TRUE (published.load());

    // The release rows at y 200 and 250 are the first and second rows, so shading alternates
    // starting with the first row.
    expectPixels (published.host.page, {
        { "page grey left of the lists", { 20, 400 },  juce::Colour (0xffe9e9e9) },
        { "releases list white",         { 70, 90 },   juce::Colour (0xffffffff) },
        { "releases list outline",       { 50, 150 },  juce::Colour (0xff000000) },
        { "first release row shaded",    { 700, 200 }, juce::Colour (0xffededed) },
        { "second release row white",    { 700, 250 }, juce::Colour (0xffffffff) },
        { "gap between the lists",       { 600, 350 }, juce::Colour (0xffe9e9e9) },
        { "first recording row shaded",  { 700, 505 }, juce::Colour (0xffededed) },
    });
}

TEST (EntriesContainer, WithoutASessionFileNothingIsLoadedAndTheUserIsTold)
{
    PublishedPage published;
    ASSERT_TRUE (published.load());
    published.user.standin.clearJournal();

    // A home that is a plain file: no folder for the session file can be made.
    const auto blocker = published.user.home.folder().getChildFile ("not-a-folder");
    // HOME is pointed at this plain file, so no folder can be made below it.
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const auto previousHome = juce::String (std::getenv ("HOME"));
    ::setenv ("HOME", blocker.getFullPathName().toRawUTF8(), 1);

    published.host.page.postCommandMessage (CommandMessages::reloadEntries);
    const auto told = published.waitForMessages (1);
    ::setenv ("HOME", previousHome.toRawUTF8(), 1);

    // HOME is restored before this assertion, so a failed wait cannot leave the process with the
    // blocked home.
    ASSERT_TRUE (told);
    EXPECT_EQ (published.dialogs->messages()[0],
               (Message { juce::MessageBoxIconType::WarningIcon, "An error occurred", "Could not create session file" }));
    // No request goes out without a session.
    EXPECT_TRUE (published.user.standin.journal().empty());
}

TEST (EntriesContainer, AnActionWhileTheListLoadsIsRefusedAndTheLoadStillReports)
{
    PublishedPage published;
    const auto recording = published.user.publish ("Night Drive", "Ada Lane");
    ASSERT_TRUE (published.load());
    auto& standin = published.user.standin;
    // holdNext keeps the next list request open until release is called, so the load stays under
    // way.
    standin.holdNext ("GET recordings");
    standin.clearJournal();

    const auto before = published.host.refreshes;
    published.host.page.postCommandMessage (CommandMessages::reloadEntries);
    ASSERT_TRUE (standin.waitForCall ("GET recordings"));
    EXPECT_TRUE (published.host.page.isBusy());
    // An action chosen while the page is busy is refused with a Please wait box; no PUT follows
    // later.
    PublishedPage::choose (published.recordings(), recording.id, OnRecording::lock);

    ASSERT_TRUE (published.waitForMessages (1));
    EXPECT_EQ (published.dialogs->messages()[0],
               (Message { juce::MessageBoxIconType::WarningIcon, "Please wait",
                          "Another request is still under way. Please try again when it has finished." }));
    // release lets the one held list request go and reports how many it released.
    EXPECT_EQ (standin.release ("GET recordings"), 1);

    // The load's own outcome is still the one reported: the lists are rebuilt.
    ASSERT_TRUE (pumpUntil ([&] { return published.host.refreshes > before; }));
    // The pending operation is still the load, so the refused action did not take its place.
    EXPECT_EQ (published.host.page.getPendingOperation(), EntriesContainer::loadOperation);
    EXPECT_EQ (published.recordings().getNumRows(), 1);
    EXPECT_TRUE (published.user.standin.journalFor ("PUT recordings").empty());
}

TEST (EntriesContainer, ARequestAskedForBeforeTheLastListIsShownWaitsForIt)
{
    PublishedPage published;
    published.user.publish ("Night Drive", "Ada Lane");
    auto& standin = published.user.standin;
    auto& page = published.host.page;
    auto* search = dynamic_cast<juce::Button*> (published.find ("Search"));
    ASSERT_NE (search, nullptr);

    standin.holdNext ("GET recordings");
    standin.clearJournal();
    const auto before = published.host.refreshes;
    page.buttonClicked (search);
    ASSERT_TRUE (standin.waitForCall ("GET recordings"));
    EXPECT_EQ (standin.release ("GET recordings"), 1);

    // The list came and its worker has ended; the message loop has not yet
    // handed the list to the page, whose rows will be made from the worker's.
    ASSERT_TRUE (waitWithoutMessages ([&] { return page.isUpdatePending() && ! hasThreadNamed ("Entry List"); }));
    EXPECT_TRUE (page.isBusy());

    // A search (or the reload's tick) that the loop delivers first must not
    // start the next run, which would empty the list while it is read.
    page.buttonClicked (search);
    ASSERT_TRUE (pumpUntil ([&] { return published.host.refreshes > before; }));
    // The first rebuild shows the held list with its one row.
    EXPECT_EQ (published.recordings().getNumRows(), 1);

    // Then it goes out, and its own list is shown.
    ASSERT_TRUE (pumpUntil ([&] { return published.host.refreshes > before + 1; }));
    ASSERT_TRUE (published.settle());
    // Two list requests in all: the second click was delayed, not lost.
    EXPECT_EQ (standin.journalFor ("GET recordings").size(), 2u);
    EXPECT_EQ (published.recordings().getNumRows(), 1);
    EXPECT_TRUE (published.dialogs->messages().empty());
}

TEST (EntriesContainer, ThePageGoesAwayWhileItsListIsStillLoading)
{
    // As when the program quits right after a log-in: the list's worker must
    // finish its request before the page's members are destroyed.
    auto published = std::make_unique<PublishedPage>();
    published->user.publish ("Night Drive", "Ada Lane");
    auto& standin = published->user.standin;
    standin.holdNext ("GET recordings");
    standin.clearJournal();

    published->host.page.postCommandMessage (CommandMessages::reloadEntries);
    ASSERT_TRUE (standin.waitForCall ("GET recordings"));
    EXPECT_TRUE (published->host.page.isBusy());
    // The page is destroyed while its request is still held. release comes only afterwards, so the
    // destruction cannot have waited for a reply.
    published = nullptr;
    // Delivers whatever is still posted now that the page is gone.
    ASSERT_TRUE (pumpPostedMessages());
    // The request was still held, and is let go only now.
    EXPECT_EQ (standin.release ("GET recordings"), 1);
}

TEST (EntriesContainer, ForgettingTheUserEmptiesThePageAndDropsALoadStillUnderWay)
{
    PublishedPage published;
    const auto recording = published.user.publish ("Night Drive", "Ada Lane", { { "Roads", "1" } });
    ASSERT_TRUE (published.search ("Night"));
    ASSERT_EQ (published.recordings().getNumRows(), 1);

    // The log-out came while the list of the same user was still loading.
    auto& standin = published.user.standin;
    standin.holdNext ("GET recordings");
    standin.clearJournal();
    published.host.page.postCommandMessage (CommandMessages::reloadEntries);
    ASSERT_TRUE (standin.waitForCall ("GET recordings"));
    EXPECT_TRUE (published.host.page.isBusy());
    // The log-out comes while the list request is held.
    published.host.page.forgetUser();

    EXPECT_EQ (published.recordings().getNumRows(), 0);
    EXPECT_EQ (published.releases().getNumRows(), 0);
    // The search field is emptied along with the lists.
    EXPECT_TRUE (dynamic_cast<juce::TextEditor*> (published.find ("Search Text"))->isEmpty());

    EXPECT_EQ (standin.release ("GET recordings"), 1);
    // pumpUntil runs the loop until the page is no longer busy, so the dropped load has fully
    // finished.
    ASSERT_TRUE (pumpUntil ([&] { return ! published.host.page.isBusy(); }));
    ASSERT_TRUE (published.settle());
    // The held load's list is dropped: the page stays empty and has no shown row.
    EXPECT_EQ (published.recordings().getNumRows(), 0);
    EXPECT_EQ (published.recordings().getShownRow (0), nullptr);

    // The next load lists everything again, without the last search.
    ASSERT_TRUE (published.load());
    EXPECT_EQ (published.recordings().getNumRows(), 1);
    // The path has no /search/ part, so the term was forgotten along with the user.
    EXPECT_EQ (published.user.standin.journalFor ("GET recordings").back().path,
               "/api/recordings/users/" + published.user.session.userId);
    EXPECT_TRUE (published.dialogs->messages().empty());
}

TEST (EntriesContainer, CancelledRequestsAreSaidAndLeaveTheListsAsTheyWere)
{
    PublishedPage published;
    const auto recording = published.user.publish ("Night Drive", "Ada Lane", { { "Roads", "1" } });
    auto& standin = published.user.standin;
    auto& page = published.host.page;

    // Cancelled boxes have no icon and the title "Cancelled".
    const auto cancelled = [] (const char* text) { return Message { juce::MessageBoxIconType::NoIcon, "Cancelled", text }; };
    const auto changeText = "The change was cancelled before the service answered; it may have been made all the same.";
    const auto deletionText = "The deletion was cancelled before the service answered; it may have been made all the same.";

    struct Case { const char* name; const char* endpoint; std::function<void()> start; Message message; };
    // One request of each kind: the list load, an update and two deletes, with the deletes'
    // question confirmed first.
    const Case cases[] = {
        { "list", "GET recordings", [&] { page.postCommandMessage (CommandMessages::reloadEntries); }, cancelled ("Loading your entries was cancelled.") },
        { "recording update", "PUT recordings", [&] { PublishedPage::choose (published.recordings(), recording.id, OnRecording::lock); }, cancelled (changeText) },
        { "recording delete", "DELETE recordings", [&] { published.dialogs->answerQuestion (true); PublishedPage::choose (published.recordings(), recording.id, OnRecording::remove); }, cancelled (deletionText) },
        { "release delete", "DELETE albums", [&] { published.dialogs->answerQuestion (true); PublishedPage::choose (published.releases(), recording.albumIds[0], OnRelease::remove); }, cancelled (deletionText) },
    };

    ASSERT_TRUE (published.load());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The endpoint's next call is held, so the progress window can be cancelled while it
        // waits.
        standin.holdNext (c.endpoint, 1, true);
        standin.clearJournal();
        const auto shown = published.dialogs->messages().size();
        const auto rebuilds = published.host.refreshes;

        // Cancelled while the service holds the request.
        ASSERT_TRUE (waitUntilNoProgressWindow());
        c.start();
        ASSERT_TRUE (standin.waitForCall (c.endpoint));
        // Cancelling the window ends the wait early. For changes and deletions, the box says they
        // may have been made all the same.
        ASSERT_TRUE (cancelProgressWindow());
        ASSERT_TRUE (published.waitForMessages (shown + 1));
        EXPECT_EQ (published.dialogs->messages().back(), c.message);

        // Nothing reloads, and the lists keep what they showed.
        ASSERT_TRUE (published.settle());
        // No rebuild happens, so the lists keep what they showed.
        EXPECT_EQ (published.host.refreshes, rebuilds);
        EXPECT_EQ (standin.journalFor (c.endpoint).size(), 1u);
        EXPECT_EQ (published.recordings().getNumRows(), 1);
        EXPECT_EQ (published.releases().getNumRows(), 1);

        // Let go unanswered: the service does nothing with it.
        EXPECT_EQ (standin.release (c.endpoint), 1);
    }
}

/** A label's catalogue of that many recordings of 20 credits each. */
class LabelCatalogue : public testing::TestWithParam<int> {};

TEST_P (LabelCatalogue, ShowsWholeAndEntriesFarDownAreReachedAndActedOn)
{
    // Loading a catalogue of 20,000 recordings takes seconds on a busy machine.
    constexpr int catalogueTimeoutMs = 300000;
    // count is 1000, 10000 or 20000 recordings.
    const auto count = GetParam();

    // The stand-in starts such a reply late on a loaded machine (much later
    // under the sanitizers), past the 30 s that a JSON request may go without
    // bytes: the limits belong to the service's speed, not to this test.
    UnlimitedRequests patientRequests;

    {
        // The page lives in its own block, so it is destroyed, and its requests end, while
        // patientRequests is still in scope.
        PublishedPage published;
        auto& standin = published.user.standin;
        auto& recordings = published.recordings();
        // seedCatalogue returns how many recordings it made; any other number stops the test here.
        ASSERT_EQ (standin.seedCatalogue ("ada@example.org", count, 20), count);

        // The reload goes through the page's command message and is waited for with the long
        // timeout, since one rebuild has to bring in the whole catalogue.
        ASSERT_TRUE (published.waitForRebuild ([&] { published.host.page.postCommandMessage (CommandMessages::reloadEntries); }, catalogueTimeoutMs));
        // On a short count, the failure message lists every dialog and the last 2000 characters of
        // the log, to show why the load fell short.
        ASSERT_EQ (recordings.getNumRows(), count) << [&]
        {
            juce::String said;

            for (const auto& m : published.dialogs->messages())
                said << m.title << ": " << m.text << "\n";

            return said + AppLog::getInstance().getText().getLastCharacters (2000);
        }();
        // One release row for every ten recordings of the seeded catalogue.
        EXPECT_EQ (published.releases().getNumRows(), count / 10);
        EXPECT_TRUE (published.dialogs->messages().empty());

        // The page holds every row's place, but rows only for what is in sight.
        EXPECT_GE (published.host.page.getHeight(), 50 * (count + count / 10));
        // For 1000 recordings and 100 releases, the page is at least 50 * 1100 = 55,000 high, yet
        // no more than 40 row components exist.
        EXPECT_LE (recordings.getNumRowComponents(), 40);

        // The last entry, reached by scrolling down to it.
        const auto last = recordings.getEntry (count - 1);
        auto* row = PublishedPage::row (recordings, last.entryId);
        ASSERT_NE (row, nullptr);
        // Tracks are numbered from 1, so index count - 1 holds Catalogue Track count.
        EXPECT_EQ (row->getLabels()[1]->getText(), "Catalogue Track " + juce::String (count));
        // Shading alternates from index 0, so for these even counts the last row is plain.
        EXPECT_EQ (row->isShaded(), (count - 1) % 2 == 0);
        EXPECT_LE (recordings.getNumRowComponents(), 40);

        // Its share link names its own hashid.
        juce::SystemClipboard::copyTextToClipboard ("before");
        PublishedPage::choose (recordings, last.entryId, OnRecording::copyShareLink);
        ASSERT_TRUE (published.waitForMessages (1));
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), RecordingEntriesComponent::shareLinkFor (last.name));

        // An entry far down, found by search, is locked and then deleted.
        const auto target = recordings.getEntry (count - 6);
        ASSERT_TRUE (published.search ("Catalogue Track " + juce::String (count - 5)));
        ASSERT_EQ (recordings.getNumRows(), 1);
        EXPECT_EQ (recordings.getEntry (0).entryId, target.entryId);

        standin.clearJournal();
        ASSERT_TRUE (published.waitForRebuild ([&] { PublishedPage::choose (recordings, target.entryId, OnRecording::lock); }));
        const auto updates = standin.journalFor ("PUT recordings");
        ASSERT_EQ (updates.size(), 1u);
        EXPECT_EQ (updates[0].target, "/api/recordings/" + target.entryId.toStdString());
        EXPECT_EQ (bodyProperty (updates[0].body), "is_locked=1");
        // texts[3] is the status column. The seeded entries are public, so locking gives Public /
        // Locked.
        EXPECT_EQ (recordings.getEntry (0).texts[3], "Public / Locked");

        published.dialogs->answerQuestion (true);
        ASSERT_TRUE (published.waitForRebuild ([&] { PublishedPage::choose (recordings, target.entryId, OnRecording::remove); }));
        // The question quotes the entry's title.
        EXPECT_TRUE (published.dialogs->questions().back().text.contains ("\"Catalogue Track " + juce::String (count - 5) + "\""));
        const auto deletes = standin.journalFor ("DELETE recordings");
        ASSERT_EQ (deletes.size(), 1u);
        EXPECT_EQ (deletes[0].target, "/api/recordings/" + target.entryId.toStdString());
        // The reload repeats the search, which finds it no more.
        EXPECT_EQ (recordings.getNumRows(), 0);
        // The spaces of the term are sent as %20.
        EXPECT_EQ (standin.journalFor ("GET recordings").back().path,
                   "/api/recordings/users/" + published.user.session.userId + "/search/Catalogue%20Track%20" + std::to_string (count - 5));
    }
}

// Three sizes, from 1000 to 20000 recordings, all under the same timeout.
INSTANTIATE_TEST_SUITE_P (EntriesContainer, LabelCatalogue, testing::Values (1000, 10000, 20000));
