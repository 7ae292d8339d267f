/*
 * Tests JsonReply, the reply-reading layer that the service threads share. parse gives a
 * juce::var, and read also gives a Kind that tells empty text, a page, JSON and unreadable text
 * apart. textOf turns bytes into text, decimal reads leading digits as an int, and idOf reads
 * identifiers. The hostile-reply test runs GetVersionThread, GetEntriesThread and
 * AccountActionThread end to end. It checks that each one refuses replies that are too deep, too
 * large or too varied, fails its request, and leaves the reason as the last line of AppLog.
 */
#include "service/JsonReply.h"

#include "service/AccountActionThread.h"
#include "service/AppLog.h"
#include "service/GetEntriesThread.h"
#include "service/GetVersionThread.h"
#include "support/SignedInStandin.h"

#include <gtest/gtest.h>

#include <functional>

TEST (JsonReply, TextThatIsNoJsonParsesAsVoid)
{
    // Empty text, plain words, markup and a cut-off object all give void, never part of a value.
    for (auto* text : { "", "not json", "<html>", "{\"a\":" })
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (JsonReply::parse (text).isVoid());
    }

    EXPECT_TRUE (JsonReply::parse (R"({"a":1})").isObject());
    EXPECT_TRUE (JsonReply::parse ("[1]").isArray());
}

TEST (JsonReply, ASequenceJuceTakesForUtf8ThoughItIsNoneReadsAsAReplacementCharacter)
{
    // These three bytes are the UTF-8 form of the replacement character, the one each bad byte
    // should turn into.
    const juce::String replacement (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));
    const auto replacements = [&replacement] (int count) { return juce::String::repeatedString (replacement, count); };

    // Each byte that begins no character is one replacement; the rest of the
    // text stays as it is, whatever stands before it.
    struct Case { const char* name; std::string bytes; juce::String text; };
    // For example, in "a" followed by a two-byte overlong form and "b", each of the two bytes
    // becomes one replacement, giving a, two replacements, then b. The counts follow the byte
    // counts: 2, 3 and 4 for the overlong forms and 3 for the surrogate. A NUL byte also becomes a
    // replacement rather than ending the text.
    const Case cases[] = {
        { "overlong NUL",            "a\xc0\x80" "b",     "a" + replacements (2) + "b" },
        { "overlong letter",         "\xc1\x81",          replacements (2) },
        { "overlong of three bytes", "\xe0\x80\xaf!",     replacements (3) + "!" },
        { "overlong of four bytes",  "\xf0\x80\x80\xaf",  replacements (4) },
        { "surrogate",               "x\xed\xa0\x80",     "x" + replacements (3) },
        { "letters beyond ASCII",    "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5")) },
        // Never Windows-1252: one stray byte must not turn the whole text into Latin-1.
        { "a Latin-1 letter",        "caf\xe9",           "caf" + replacement },
        { "a Latin-1 letter beside UTF-8", "Zo\xc3\xab caf\xe9", juce::String (juce::CharPointer_UTF8 ("Zo\xc3\xab caf")) + replacement },
        { "a NUL",                   std::string ("a\0b", 3), "a" + replacement + "b" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The length is passed explicitly, so the NUL in the last case stays part of the input.
        const auto text = JsonReply::textOf (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (text, c.text);

        // What JUCE does with any text, from anywhere in it.
        EXPECT_EQ (juce::String (text.getCharPointer()), c.text);
        // Reading from the second character onward must give the same text, so the result holds no
        // broken sequence at any starting point.
        EXPECT_EQ (text.substring (1), c.text.substring (1));
    }
}

TEST (JsonReply, DecimalReadsLeadingDigits)
{
    struct Case { const char* text; int expected; };
    // Leading blanks and a sign are accepted, reading stops at the first non-digit, and no digits
    // at all gives 0. Out-of-range values clamp to the int limits. The lower limit is written as
    // -2147483647 - 1 because 2147483648 on its own is no int literal.
    const Case cases[] = {
        { "200", 200 }, { "  426", 426 }, { "426abc", 426 }, { "+17", 17 }, { "-3", -3 },
        { "abc", 0 }, { "", 0 }, { "-", 0 }, { " 17 18", 17 }, { "200.0", 200 },
        { "99999999999", 2147483647 }, { "-99999999999", -2147483647 - 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (JsonReply::decimal (c.text), c.expected);
    }
}

//==============================================================================
TEST (JsonReply, HostileRepliesFailTheirRequestWithTheReasonInTheLog)
{
    SignedInStandin user;
    user.standin.addAccount ("ada@vellum.test", "secret");

    const auto repeated = [] (const char* text, int times)
    {
        std::string out;

        for (int i = 0; i < times; ++i)
            out += text;

        return out;
    };

    // Each "{}," is three bytes, so this body is about six million bytes of objects with nothing
    // in them.
    const auto manyEmptyObjects = "[" + repeated ("{},", 1999999) + "{}]";

    // The same 2,000,000 objects as the releases of one entry.
    const auto manyEmptyReleases = "[{\"albums\":[" + repeated ("{},", 1999999) + "{}]}]";
    // 2,000 objects, each with its own key from k0 to k1999, so the body holds 2,000 different
    // names.
    const auto manyNames = [&]
    {
        std::string out = "[";

        for (int i = 0; i < 2000; ++i)
            out += (i > 0 ? ",{\"k" : "{\"k") + std::to_string (i) + "\":1}";

        return out + "]";
    }();

    // Each lambda is true when its worker failed as a refused reply should: no update, status 0
    // with no entries, or a code other than 200 and no token.
    const auto versionCheck = [] { GetVersionThread worker (nullptr, "publisher"); worker.run(); return ! worker.isUpdateAvailable(); };
    const auto entryList = [&]
    {
        GetEntriesThread worker (nullptr);
        worker.setModel ("recordings");
        worker.setUserId (user.session.userId);
        worker.run();
        return worker.getStatus() == 0 && worker.getEntries().isEmpty();
    };
    const auto logIn = []
    {
        AccountActionThread worker (nullptr, AccountActionThread::logInAction);
        // setCredentials takes the password in Base64 form.
        worker.setCredentials ("ada@vellum.test", juce::Base64::toBase64 ("secret"));
        worker.run();
        return worker.getResponseCode() != 200 && worker.getToken().isEmpty();
    };

    struct Case { const char* name; const char* endpoint; std::string body; std::function<bool()> failed; const char* reason; };
    // Between them, the cases reach the three limits: nesting deeper than 64 levels, memory over
    // 16 times the body's size, and more than 1000 different names.
    const Case cases[] = {
        { "version check of 60,000 nested arrays", "version", repeated ("[", 60000), versionCheck, "it is nested more than 64 levels deep" },
        // A number of any length is read as its text: only its nesting refuses this one.
        { "log-in nested 100 levels deep", "account/login",
          R"({"response_code":20000000000000000000000000200,"token":"t","x":)" + repeated ("[", 100) + repeated ("]", 100) + "}", logIn,
          "it is nested more than 64 levels deep" },
        { "entry list of 2,000,000 empty objects", "recordings", manyEmptyObjects, entryList, "it would take more than 16 times its size in memory to read" },
        { "entry list of 2,000,000 empty releases", "recordings", manyEmptyReleases, entryList, "it would take more than 16 times its size in memory to read" },
        // The entry list is read without pooling its names; other replies are not.
        { "version check of 2,000 different names", "version", manyNames, versionCheck, "it holds more than 1000 different names" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.setAnswer (c.endpoint, 200, c.body);

        EXPECT_TRUE (c.failed());
        // The reason must end the log, so the refusal is the last thing the request writes there.
        EXPECT_TRUE (AppLog::getInstance().getText().endsWith ("*** The reply was refused: " + juce::String (c.reason) + ".\n"));

        user.standin.clearAnswers();
    }
}

//==============================================================================
TEST (JsonReply, AnIdIsAStringOrAnIntegerAsWrittenAndNothingElseIs)
{
    struct Case { const char* written; const char* id; };
    // A string id is taken as written, and an integer keeps its exact digits however long it is.
    // Booleans, -0, fractions, exponents, null, objects and arrays all give an empty id.
    const Case cases[] = {
        { "\"h7\"", "h7" }, { "\"1\"", "1" }, { "17", "17" }, { "-5", "-5" }, { "0", "0" },
        { "9007199254740993", "9007199254740993" },
        { "18446744073709551616", "18446744073709551616" },
        { "123456789012345678901234567890", "123456789012345678901234567890" },
        { "true", "" }, { "false", "" }, { "-0", "" }, { "1.5", "" }, { "1e3", "" }, { "1E3", "" },
        { "2.0", "" }, { "null", "" }, { "{}", "" }, { "[1]", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        const auto reply = JsonReply::parse ("{\"id\":" + juce::String (c.written) + "}");
        ASSERT_TRUE (reply.isObject());
        EXPECT_EQ (JsonReply::idOf (reply, "id"), c.id);
    }
}

TEST (JsonReply, WhatIsReadAsJsonAPageOrAReplyThatCannotBeRead)
{
    using Kind = JsonReply::Kind;

    struct Case { const char* text; Kind kind; };
    // Text that does not start like JSON is a page. Text that does start like JSON but breaks its
    // grammar is unreadable: NaN, Infinity, a cut-off object, an extra brace, a leading zero,
    // single quotes or a bad escape. Exponents of any size still read as JSON.
    const Case cases[] = {
        { "", Kind::empty },
        { "<html><p>request-id: 7f-a1</p></html>", Kind::page },
        { "Internal Server Error", Kind::page },
        { "  {\"a\":[1,2.5e-3,\"x\"]}", Kind::json },
        { "[]", Kind::json },
        { "{\"a\":NaN}", Kind::unreadable },
        { "{\"a\":-Infinity}", Kind::unreadable },
        { "{\"a\":1", Kind::unreadable },
        { "{\"a\":1}}", Kind::unreadable },
        { "{\"a\":01}", Kind::unreadable },
        { "{'a':1}", Kind::unreadable },
        { "{\"a\":\"\\x\"}", Kind::unreadable },
        { "[1.5e2147483648,-2E+99999999999,1e-99999999999]", Kind::json },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto reading = JsonReply::read (c.text);
        EXPECT_EQ (reading.kind, c.kind);
        // Only the json kind carries a value, and only the unreadable kind carries a problem text.
        EXPECT_EQ (reading.value.isVoid(), c.kind != Kind::json);
        EXPECT_EQ (reading.problem.isNotEmpty(), c.kind == Kind::unreadable);
    }
}
