/*
 * Checks the shared application log: how each entry lays out its time and text, appending from
 * many threads, trimming to the byte limit, and hiding secrets passed with API entries. Every test
 * after the first uses the one instance from AppLog::getInstance. So each test either looks only
 * at what it added, by slicing getText after the length it read first, or calls clear before and
 * after so the next test starts from an empty log.
 */
#include "service/AppLog.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (AppLog, EntryIsTwoLineFeedsTheLocalTimeALineFeedAndTheMessage)
{
    // Each case gives a wall-clock time and the exact entry: two line feeds, the day, a short
    // month name and the year, the hour without a leading zero, two-digit minutes and seconds, a
    // line feed, then the message. For example, 0, 0, 9 gives "0:00:09".
    struct Case { const char* name; int hours, minutes, seconds; const char* expected; };
    const Case cases[] = {
        { "morning",   9,  5,  7, "\n\n9 Dec 2026 9:05:07\nmessage" },
        { "afternoon", 14, 15, 0, "\n\n9 Dec 2026 14:15:00\nmessage" },
        { "midnight",  0,  0,  9, "\n\n9 Dec 2026 0:00:09\nmessage" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // juce::Time counts months from zero, so 11 is December. The final true makes the fields
        // local time, which keeps the expected text the same in any time zone.
        const juce::Time time (2026, 11, 9, c.hours, c.minutes, c.seconds, 0, true);
        EXPECT_EQ (AppLog::formatEntry (time, "message"), juce::String (c.expected));
    }
}

TEST (AppLog, AppendAddsTheEntryAtTheEnd)
{
    auto& log = AppLog::getInstance();
    const auto before = log.getText();

    log.append (juce::String::fromUTF8 ("Vellum API\nline \xc3\xa9"));

    // Slicing from the old length leaves only this entry, even though earlier tests already wrote
    // to the same instance.
    const auto added = log.getText().substring (before.length());
    EXPECT_TRUE (added.startsWith ("\n\n"));
    EXPECT_TRUE (added.endsWith (juce::String::fromUTF8 ("\nVellum API\nline \xc3\xa9")));
    // A second call returns the same address, so getInstance hands out one shared log.
    EXPECT_EQ (&log, &AppLog::getInstance());
}

TEST (AppLog, EntriesAppendedByManyThreadsAtOnceStayWhole)
{
    auto& log = AppLog::getInstance();
    const auto before = log.getText().length();

    // 8 threads of 200 entries give 1600 entries of over 500 characters each, long enough that
    // interleaved writes would split a line.
    constexpr int threads = 8, entriesPerThread = 200;
    const juce::String body = juce::String::repeatedString ("x", 500);
    std::vector<std::thread> workers;

    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&, t]
        {
            for (int i = 0; i < entriesPerThread; ++i)
                log.append ("<" + juce::String (t) + ":" + body + ">");
        });

    for (auto& worker : workers)
        worker.join();

    const auto added = log.getText().substring (before);
    // The header of an entry ends with a line feed, so splitting at line feeds puts each message
    // on its own line; the empty strings from the doubled line feeds are dropped.
    auto entries = juce::StringArray::fromTokens (added, "\n", {});
    entries.removeEmptyStrings();

    int whole = 0;

    for (const auto& line : entries)
        if (line.startsWithChar ('<'))
        {
            EXPECT_TRUE (line.endsWithChar ('>') && line.contains (body)) << line.substring (0, 40);
            ++whole;
        }

    // Every entry must be counted once and whole, so none was lost or cut.
    EXPECT_EQ (whole, threads * entriesPerThread);
}

TEST (AppLog, KeepsItsNewestWholeEntriesWithinTheLimit)
{
    auto& log = AppLog::getInstance();
    const auto mebibyte = juce::String::repeatedString ("y", 1024 * 1024);

    for (int i = 0; i < 20; ++i)
        log.append ("<" + juce::String (i) + ">" + mebibyte);

    // Each entry is a little over 1 MiB, so the newest seven fit in 8 MiB.
    auto text = log.getText();
    // Seven entries of a little over 1 MiB fit under 8 MiB and eight would not, so <13> to <19>
    // remain while <12> and everything older are gone.
    EXPECT_LE ((size_t) text.getNumBytesAsUTF8(), AppLog::maxLogBytes);
    // The log must begin with an entry's two line feeds and its time, not partway through a
    // message.
    EXPECT_TRUE (text.startsWith ("\n\n<") == false && text.startsWith ("\n\n"));
    EXPECT_FALSE (text.contains ("<12>"));

    for (int i = 13; i < 20; ++i)
        EXPECT_TRUE (text.contains ("<" + juce::String (i) + ">")) << i;

    // One entry larger than the whole log keeps its head, where the request is.
    log.append ("<huge>" + juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), (int) AppLog::maxLogBytes));
    text = log.getText();
    EXPECT_LE ((size_t) text.getNumBytesAsUTF8(), AppLog::maxLogBytes);
    // The entry holds about twice maxLogBytes in two-byte characters. Cutting at a character
    // boundary can leave one byte unused, so the size ends at maxLogBytes or maxLogBytes - 1.
    EXPECT_GT ((size_t) text.getNumBytesAsUTF8(), AppLog::maxLogBytes - 2);
    EXPECT_TRUE (text.contains ("<huge>"));
    // Keeping the oversized entry pushes out every older entry.
    EXPECT_FALSE (text.contains ("<19>"));
}

TEST (AppLog, ASecretIsRedactedInEveryEntryWhoeverSentItUntilTheLogIsCleared)
{
    auto& log = AppLog::getInstance();
    log.clear();

    // The password of a log-in, the session token of its reply, and a
    // portal token that an earlier reply mentioned before a later one named it.
    log.appendApiEntry ("list reply: portal p0rtal-9", {});
    // The second argument carries the secrets to hide. As these calls show, its first list holds
    // tokens from replies and its second holds passwords from forms.
    log.appendApiEntry ("log-in form", { {}, { "correct horse" } });
    log.appendApiEntry ("log-in reply", { { "t0ken-1" }, {} });
    log.appendApiEntry ("reply: portal named", { { "p0rtal-9" }, {} });
    log.appendApiEntry ("later reply echoing correct horse, Y28tfcLihUSni2OlXP==, t0ken-1 and correct%20horse", {});

    const auto text = log.getText();

    for (const auto* secret : { "p0rtal-9", "correct horse", "Y28tfcLihUSni2OlXP", "t0ken-1", "correct%20horse" })
        EXPECT_FALSE (text.contains (secret)) << secret;

    // A secret named later is still hidden in an entry written before it was named.
    EXPECT_TRUE (text.contains ("list reply: portal [redacted]"));
    EXPECT_TRUE (text.contains ("echoing [redacted], [redacted], [redacted] and [redacted]"));

    // The next user's log starts empty and holds none of the last one's tokens.
    log.clear();
    EXPECT_TRUE (log.getText().isEmpty());
    log.appendApiEntry ("t0ken-1", {});
    // After clear the token is unknown again, so it appears as written, after the entry's heading
    // line.
    EXPECT_TRUE (log.getText().endsWith ("Vellum API\nt0ken-1"));
    log.clear();
}

TEST (AppLog, APasswordTriedInTheSessionAndATokenInAnyWrittenFormNeverReachTheLog)
{
    auto& log = AppLog::getInstance();
    log.clear();

    // A failed log-in, then the next attempt, which empties the log: the
    // password of the first is still known when a later reply repeats it.
    const juce::String tried ("wrong horse");
    const auto triedBase64 = juce::Base64::toBase64 (tried);
    log.appendApiEntry ("log-in form of the first attempt", { {}, { triedBase64, tried } });
    // The password given before clear is still hidden afterwards, while the earlier test showed
    // that tokens are forgotten by clear.
    log.clear();
    log.appendApiEntry ("log-in form of the second attempt", { {}, { "right horse" } });
    log.appendApiEntry ("log-in reply", { { "tok-0" }, {} });

    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "the failed password",              "echo " + tried + " end" },
        { "the failed password in Base64",    "echo " + triedBase64 + " end" },
        { "the failed password, upper case",  "echo " + tried.toUpperCase() + " end" },
        { "the token JSON-escaped",           "echo tok\\u002d0 end" },
        { "the token percent-encoded",        "echo tok%2D0 end" },
        { "the token in upper case",          "echo TOK-0 end" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.appendApiEntry ("later reply: " + c.text, {});
        // Each variant must be replaced by a single marker: case-changed, Base64, JSON-escaped or
        // percent-encoded.
        EXPECT_TRUE (log.getText().endsWith ("later reply: echo [redacted] end")) << log.getText().fromLastOccurrenceOf ("\n", false, false);
    }

    log.clear();
}
