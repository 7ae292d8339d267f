#include "service/DeleteEntriesThread.h"

#include "support/OwnerProbe.h"
#include "support/SignedInStandin.h"

#include <gtest/gtest.h>

namespace
{
    // Returns -1 when the named list is missing or not an array, so a broken store fails the count
    // checks instead of reading as zero.
    int countOf (const StandinClient& standin, const char* list)
    {
        const auto entries = standin.store()[list];
        return entries.isArray() ? entries.size() : -1;
    }
}

TEST (DeleteEntriesThread, SuccessNeedsHttp200AndResponse200)
{
    SignedInStandin user;
    OwnerProbe owner;
    DeleteEntriesThread worker (&owner);

    struct Case { const char* name; int status; const char* body; bool successful; const char* response; };
    // Success needs both HTTP 200 and a response field that reads as 200. The number, the string
    // and " 200ok" pass; 404, a 500 status, a missing field, "ok" and a non-JSON body fail. The
    // response getter is empty when there is no field to read.
    const Case cases[] = {
        { "200 with 200",        200, R"({"response":200})",         true,  "200" },
        { "200 with \"200\"",    200, R"({"response":"200"})",       true,  "200" },
        { "200 with \" 200ok\"", 200, R"({"response":" 200ok"})",    true,  " 200ok" },
        { "200 with 404",        200, R"({"response":404})",         false, "404" },
        { "500 with 200",        500, R"({"response":200})",         false, "200" },
        { "200 without response",200, R"({"message":"Deleted."})",   false, "" },
        { "200 with text",       200, R"({"response":"ok"})",        false, "ok" },
        { "not JSON",            200, "<html>Deleted</html>",        false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Scripts only the next DELETE of a recording, so each case sets its own reply.
        user.standin.failNext ("DELETE recordings", 1, c.status, c.body);
        worker.setModel ("recordings");
        worker.setHashid ("aB3dE5gH7j");

        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.getStatus(), c.status);
        EXPECT_EQ (worker.getResponse(), c.response);
        EXPECT_EQ (worker.isDeleteSuccessful(), c.successful);
    }
}

TEST (DeleteEntriesThread, DeletesTheEntryAndForgetsWhichItWas)
{
    SignedInStandin user;
    const auto kept = user.publish ("Morning", "Ada Lane");
    const auto recording = user.publish ("Night Drive", "Ada Lane", { { "Roads", "3" } });
    ASSERT_EQ (countOf (user.standin, "recordings"), 2);
    ASSERT_EQ (countOf (user.standin, "releases"), 1);

    OwnerProbe owner;
    DeleteEntriesThread worker (&owner);
    // A new worker reports no success before any run.
    EXPECT_FALSE (worker.isDeleteSuccessful());

    // The service names the entry by its id, not its hashid.
    struct Case { const char* name; const char* model; juce::String id; std::string target; bool successful; int recordings, releases; };
    // Deleting a release by its hashid fails and removes nothing. Deleting it by id drops releases
    // from 1 to 0, deleting the recording drops recordings from 2 to 1, and a second delete of it
    // fails. "../" is sent percent-encoded, so the kept recording survives.
    const Case cases[] = {
        { "a release's hashid",       "albums",     recording.albumHashids[0], "/api/albums/" + recording.albumHashids[0].toStdString(), false, 2, 1 },
        { "a release",                "albums",     recording.albumIds[0], "/api/albums/" + recording.albumIds[0].toStdString(), true, 2, 0 },
        { "a recording",              "recordings", recording.id, "/api/recordings/" + recording.id.toStdString(), true, 1, 0 },
        { "the same one again",       "recordings", recording.id, "/api/recordings/" + recording.id.toStdString(), false, 1, 0 },
        { "an id with separators",    "recordings", "../" + kept.id, "/api/recordings/..%2F" + kept.id.toStdString(), false, 1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.clearJournal();
        worker.setModel (c.model);
        worker.setHashid (c.id);

        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.isDeleteSuccessful(), c.successful);
        EXPECT_EQ (countOf (user.standin, "recordings"), c.recordings);
        EXPECT_EQ (countOf (user.standin, "releases"), c.releases);

        const auto sent = user.standin.journal();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].method, "DELETE");
        EXPECT_EQ (sent[0].target, c.target);
        // Each request carries the signed-in user's id header.
        EXPECT_EQ (sent[0].header ("Publisher-User-Id"), user.session.userId);
    }

    // Without new inputs the next run asks for an empty model and hashid.
    user.standin.clearJournal();
    worker.run();
    owner.takeNotification();
    const auto sent = user.standin.journal();
    ASSERT_EQ (sent.size(), 1u);
    // run clears the model and hashid after use, so a run with no new inputs sends "/api//" and
    // fails.
    EXPECT_EQ (sent[0].target, "/api//");
    EXPECT_FALSE (worker.isDeleteSuccessful());
}

TEST (DeleteEntriesThread, NoReplyIsNoSuccess)
{
    SignedInStandin user;
    OwnerProbe owner;
    DeleteEntriesThread worker (&owner);
    user.standin.closeConnectionOn ("DELETE recordings", 1);
    worker.setModel ("recordings");
    worker.setHashid ("aB3dE5gH7j");

    worker.run();

    EXPECT_TRUE (owner.takeNotification());
    // A closed connection returns no status, and 0 stands for that.
    EXPECT_EQ (worker.getStatus(), 0);
    EXPECT_FALSE (worker.isDeleteSuccessful());
}
