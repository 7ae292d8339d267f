/*
 * Tests GetEntriesThread against a signed-in user whose recordings are published through
 * SignedInStandin. Each test calls run() directly on the test thread, so every fetch finishes
 * before the checks. Before each run the worker is set up with setModel and setUserId. Afterwards
 * the tests check the owner's notification, the status, the two parallel lists of entries and
 * entry albums, and the single GET request that user.standin recorded in its journal. The cases
 * cover how the search term is encoded, the release lists of each entry, failed or empty replies
 * clearing the lists left by an earlier run, and an unreadable session file ending without any
 * request.
 */
#include "service/GetEntriesThread.h"

#include "support/OwnerProbe.h"
#include "support/SignedInStandin.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Collects the titles in reply order, so that a whole case can be compared with one EXPECT_EQ
    // against its expected StringArray.
    juce::StringArray titlesOf (const GetEntriesThread& worker)
    {
        juce::StringArray titles;

        for (const auto& entry : worker.getEntries())
            titles.add (entry.title);

        return titles;
    }
}

TEST (GetEntriesThread, ListsEverythingOrWhatMatchesAnEncodedSearchTerm)
{
    SignedInStandin user;
    // The title ends with the second case's search term, so this recording is the only one that
    // term can match.
    const auto tune = juce::String::fromUTF8 ("Tune a b/\xc3\xa9");
    // Night Drive and Morning share the release "Roads", which the fourth case searches for in
    // lower case.
    user.publish ("Night Drive", "Ada Lane", { { "Roads", "3" }, { "Best Of", "11" } });
    user.publish (tune, "Ada Lane");
    user.publish ("Morning", "Ada Lane", { { "Roads", "4" } });

    OwnerProbe owner;
    // One worker serves every case, so each run also shows whether the previous run's state, such
    // as its search term, carries over.
    GetEntriesThread worker (&owner);
    worker.setModel ("recordings");

    struct Case
    {
        const char* name;
        juce::String term;
        std::string target;
        juce::StringArray titles;
    };

    // A search adds "/search/" and the percent-encoded term. For example, the space becomes %20,
    // the slash %2F, and each UTF-8 byte of the non-ASCII letter its own %XX, giving
    // a%20b%2F%C3%A9.
    const auto listPath = "/api/recordings/users/" + user.session.userId;
    const Case cases[] = {
        { "whole list", {}, listPath, { "Night Drive", tune, "Morning" } },
        { "term with a space, a slash and a non-ASCII letter", juce::String::fromUTF8 ("a b/\xc3\xa9"),
          listPath + "/search/a%20b%2F%C3%A9", { tune } },
        { "the next run without a term lists everything again", {}, listPath, { "Night Drive", tune, "Morning" } },
        { "term that matches a release title", "roads", listPath + "/search/roads", { "Night Drive", "Morning" } },
    };

    // The third case never calls setSearchTerm, yet it must reach the plain list path, so the term
    // set in the second case must not survive into the third run.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clearing the journal leaves only this run's requests in it, so the count of one holds
        // case by case.
        user.standin.clearJournal();
        worker.setUserId (user.session.userId);

        if (c.term.isNotEmpty())
            worker.setSearchTerm (c.term);

        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.getStatus(), 200);
        EXPECT_EQ (titlesOf (worker), c.titles);
        // Index i of getEntryAlbums holds the releases of entry i, so both lists must have the
        // same length even when an entry has no releases.
        EXPECT_EQ (worker.getEntryAlbums().size(), worker.getEntries().size());

        const auto sent = user.standin.journalFor ("recordings");
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].method, "GET");
        EXPECT_EQ (sent[0].target, c.target);
        // The user id is sent twice: once in the path and once in the Publisher-User-Id header.
        EXPECT_EQ (sent[0].header ("Publisher-User-Id"), user.session.userId);
    }
}

TEST (GetEntriesThread, RecordsAndTheirReleasesComeFromTheReply)
{
    SignedInStandin user;
    const auto first = user.publish ("Night Drive", "Ada Lane", { { "Roads", "3" }, { "Best Of", "11" } });
    const auto second = user.publish ("Morning", "Ada Lane");

    OwnerProbe owner;
    GetEntriesThread worker (&owner);
    worker.setModel ("recordings");
    worker.setUserId (user.session.userId);
    worker.run();

    ASSERT_EQ (worker.getEntries().size(), 2);
    ASSERT_EQ (worker.getEntryAlbums().size(), 2);

    const auto& entry = worker.getEntries().getReference (0);
    EXPECT_EQ (entry.hashid, first.hashid);
    EXPECT_EQ (entry.id, first.id);
    EXPECT_EQ (entry.artistName, "Ada Lane");
    // isLocked and isPublic stay as the reply's strings, so they are compared with "0" and "1"
    // rather than with booleans.
    EXPECT_EQ (entry.isLocked, "0");
    EXPECT_EQ (entry.isPublic, "1");
    EXPECT_EQ (worker.getEntries().getReference (1).hashid, second.hashid);

    const auto& albums = worker.getEntryAlbums().getReference (0);
    ASSERT_EQ (albums.size(), 2);
    EXPECT_EQ (albums.getReference (0).albumTitle, "Roads");
    EXPECT_EQ (albums.getReference (1).albumTitle, "Best Of");
    // Releases keep their reply order, so index 1 is "Best Of" and must carry the second hashid
    // that publish returned.
    EXPECT_EQ (albums.getReference (1).hashid, first.albumHashids[1]);
    // Morning was published without releases, so its slot exists but is empty, which keeps the two
    // lists parallel.
    EXPECT_TRUE (worker.getEntryAlbums().getReference (1).isEmpty());
}

TEST (GetEntriesThread, RepliesThatCarryNoListLeaveBothListsEmpty)
{
    SignedInStandin user;
    user.publish ("Night Drive", "Ada Lane", { { "Roads", "3" } });

    OwnerProbe owner;
    GetEntriesThread worker (&owner);
    worker.setModel ("recordings");

    struct Case { const char* name; std::function<void()> arrange; int status; };

    // failNext with a count of 1 changes only the next "recordings" reply. The id 999 belongs to
    // no signed-in session, and the reply to it carries status 403. The status is 0 when no reply
    // arrives.
    const Case cases[] = {
        { "empty array",      [&] { user.standin.failNext ("recordings", 1, 200, "[]"); },                         200 },
        { "error page",       [&] { user.standin.failNext ("recordings", 1, 500, "<html>Server Error</html>"); },  500 },
        { "object, no array", [&] { user.standin.failNext ("recordings", 1, 200, R"({"title":"Night Drive"})"); }, 200 },
        { "no reply",         [&] { user.standin.closeConnectionOn ("recordings", 1); },                           0 },
        { "another user",     [&] { worker.setUserId ("999"); },                                                   403 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // A full list first, so that a failed run has something to empty.
        worker.setUserId (user.session.userId);
        worker.run();
        ASSERT_EQ (worker.getEntries().size(), 1);
        // The first run's notification is drained here, so the check after the second run can only
        // see the second run's notice.
        owner.takeNotification();

        // setUserId comes before arrange, which lets the "another user" case replace the id with
        // 999.
        worker.setUserId (user.session.userId);
        c.arrange();
        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.getStatus(), c.status);
        // Whatever went wrong, the one entry from the earlier run must be gone rather than kept.
        EXPECT_TRUE (worker.getEntries().isEmpty());
        EXPECT_TRUE (worker.getEntryAlbums().isEmpty());
    }
}

TEST (GetEntriesThread, SessionFileThatCannotBeReadEndsAsAnEmptyListWithoutReply)
{
    SignedInStandin user;
    // With HOME pointing at a plain file, nothing beneath it can be opened, so the session file
    // cannot be read.
    const auto notAFolder = user.home.folder().getChildFile ("home-file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    ::setenv ("HOME", notAFolder.getFullPathName().toRawUTF8(), 1);

    OwnerProbe owner;
    GetEntriesThread worker (&owner);
    worker.setModel ("recordings");
    worker.setUserId (user.session.userId);
    worker.run();

    EXPECT_TRUE (owner.takeNotification());
    EXPECT_EQ (worker.getStatus(), 0);
    EXPECT_TRUE (worker.getEntries().isEmpty());
    // The whole journal is checked, not just "recordings", because the run fails before it sends
    // any request.
    EXPECT_TRUE (user.standin.journal().empty());
}
