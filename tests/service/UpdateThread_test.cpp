#include "service/UpdateThread.h"

#include "support/OwnerProbe.h"
#include "support/SignedInStandin.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** The stored flag of an entry, as the stand-in holds it. */
    juce::String storedFlag (const StandinClient& standin, const char* list, const juce::String& id, const char* key)
    {
        const auto store = standin.store();

        if (auto* entries = store[list].getArray())
            for (const auto& entry : *entries)
                if (entry["id"].toString() == id)
                    return entry[key].toString();

        return "<missing>";
    }
}

TEST (UpdateThread, BodyIsOneStringPropertyInJucesMultiLineLayout)
{
    // No owner is given because this worker is never run; only its body is built.
    UpdateThread worker (nullptr);

    struct Case { const char* name; juce::String key, value; };
    const Case cases[] = {
        { "lock",               "is_locked",     "1" },
        { "not searchable",     "is_searchable", "0" },
        { "quote and newline",  "is_public",     "say \"1\"\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        worker.buildSinglePropertyJson (c.key, c.value);

        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty (juce::Identifier (c.key), c.value);
        // The body must equal JUCE's own rendering of a one-property object, so quotes and
        // newlines in the value are escaped exactly as JSON::toString escapes them.
        EXPECT_EQ (worker.getBody(), juce::JSON::toString (juce::var (object.release())));

        const auto parsed = juce::JSON::parse (worker.getBody());
        ASSERT_NE (parsed.getDynamicObject(), nullptr);
        EXPECT_EQ (parsed.getDynamicObject()->getProperties().size(), 1);
        EXPECT_TRUE (parsed[juce::Identifier (c.key)].isString());
        EXPECT_EQ (parsed[juce::Identifier (c.key)].toString(), c.value);
        // JUCE's multi-line layout puts the property on its own line, so the body always contains
        // a line break.
        EXPECT_TRUE (worker.getBody().contains ("\n"));
    }

    // An empty key is not refused; the body keeps the same layout with CR LF line ends.
    worker.buildSinglePropertyJson ({}, "1");
    EXPECT_EQ (worker.getBody(), "{\r\n  \"\": \"1\"\r\n}");
}

TEST (UpdateThread, EachFlagIsOnePutOfItsOnePropertyWithoutBatchHeader)
{
    SignedInStandin user;
    const auto recording = user.publish ("Night Drive", "Ada Lane", { { "Roads", "3" } });
    const auto release = recording.albumIds[0];

    // The service names the entry by its id, not its hashid.
    struct Case { const char* name; const char* model; juce::String id; const char* key; const char* value; const char* list; };
    const Case cases[] = {
        { "lock a recording",         "recordings", recording.id, "is_locked",     "1", "recordings" },
        { "unlock a recording",       "recordings", recording.id, "is_locked",     "0", "recordings" },
        { "recording not searchable", "recordings", recording.id, "is_searchable", "0", "recordings" },
        { "recording private",        "recordings", recording.id, "is_public",     "0", "recordings" },
        { "lock a release",           "albums",     release,          "is_locked",     "1", "releases" },
        { "release private",          "albums",     release,          "is_public",     "0", "releases" },
    };

    OwnerProbe owner;
    UpdateThread worker (&owner);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clearing the journal before each case means the one request that case sends is the only
        // one recorded.
        user.standin.clearJournal();

        worker.setModel (c.model);
        worker.setHashid (c.id);
        worker.buildSinglePropertyJson (c.key, c.value);
        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.getStatus(), 200);
        EXPECT_EQ (storedFlag (user.standin, c.list, c.id, c.key), c.value);

        const auto sent = user.standin.journal();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].method, "PUT");
        EXPECT_EQ (sent[0].target, std::string ("/api/") + c.model + "/" + c.id.toStdString());
        EXPECT_EQ (sent[0].body, worker.getBody().toStdString());
        EXPECT_EQ (sent[0].header ("Content-Type"), "application/json");
        EXPECT_EQ (sent[0].header ("Publisher-User-Token"), user.session.token);
        // A single change carries the user token and content type, but no batch id header.
        EXPECT_FALSE (sent[0].hasHeader ("Publisher-Batch-Id"));

        // The inputs stay for the next launch.
        EXPECT_EQ (worker.getBody(), juce::String ("{\r\n  \"") + c.key + "\": \"" + c.value + "\"\r\n}");
    }
}

TEST (UpdateThread, StatusTellsTheOwnerHowTheChangeWent)
{
    SignedInStandin user;
    const auto recording = user.publish ("Night Drive", "Ada Lane");

    OwnerProbe owner;
    UpdateThread worker (&owner);
    worker.setModel ("recordings");
    worker.buildSinglePropertyJson ("is_locked", "1");

    struct Case { const char* name; juce::String id; std::function<void()> arrange; int status; std::string target; };
    // A target is checked only where it proves something. An unknown id yields 404. A hashid does
    // not find the entry. A slash is percent-encoded so the id stays one path segment. A 500 reply
    // and a dropped connection (status 0) still notify the owner.
    const Case cases[] = {
        { "unknown entry",              "nope",           [] {}, 404, "/api/recordings/nope" },
        { "the hashid is no id",        recording.hashid, [] {}, 404, {} },
        { "id with a slash stays one segment", "a/b", [] {}, 404, "/api/recordings/a%2Fb" },
        { "service error",              recording.id, [&] { user.standin.failNext ("PUT recordings", 1, 500, "{}"); }, 500, {} },
        { "no reply",                   recording.id, [&] { user.standin.closeConnectionOn ("PUT recordings", 1); }, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.clearJournal();
        worker.setHashid (c.id);
        c.arrange();

        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.getStatus(), c.status);

        if (! c.target.empty())
        {
            const auto sent = user.standin.journal();
            ASSERT_EQ (sent.size(), 1u);
            EXPECT_EQ (sent[0].target, c.target);
        }
    }

    // None of the failed requests changed the stored lock flag.
    EXPECT_EQ (storedFlag (user.standin, "recordings", recording.id, "is_locked"), "0");
}
