/*
 * Tests SecretRedaction, which removes secrets from text before it is logged. redactJsonSecrets
 * replaces the values of token and portal_token keys in JSON replies. redactValues and
 * SecretRedaction::Set replace known secret values in the many ways they can be written, and
 * secretValuesIn and secretsOfFormPart collect those values from replies and form parts. The
 * large-reply test shows the usual flow: gather a reply's secrets into a Set, pass the reply
 * through redactJsonSecrets, then pass the result through Set::redact. leaksOf drives AppLog end
 * to end with passwords in many encodings and after escape prefixes, and counts each one that
 * reaches the log.
 */
#include "service/SecretRedaction.h"

#include "service/ApiWrapper.h"
#include "service/AppLog.h"
#include "support/SecretForms.h"

#include <gtest/gtest.h>

#include <functional>

TEST (SecretRedaction, TokensInRepliesAreReplacedAndEverythingElseKept)
{
    struct Case { const char* name; const char* reply; const char* expected; };
    const Case cases[] = {
        { "login reply",
          R"({"response_code":200,"token":"abc123","user":{"id":"7","portal_token":"p-9"}})",
          R"({"response_code":200,"token":"[redacted]","user":{"id":"7","portal_token":"[redacted]"}})" },
        { "white space kept",
          "{\n  \"token\" :  \"abc\",\n  \"other\": \"token\"\n}",
          "{\n  \"token\" :  \"[redacted]\",\n  \"other\": \"token\"\n}" },
        { "escaped quote in the token",
          R"({"token":"a\"b","x":1})",
          R"({"token":"[redacted]","x":1})" },
        { "number, null and object values",
          R"({"token":12345,"portal_token":null,"x":{"token":{"a":"}"}}})",
          R"({"token":"[redacted]","portal_token":"[redacted]","x":{"token":"[redacted]"}})" },
        { "escaped key",
          R"({"\u0074oken":"abc"})",
          R"({"\u0074oken":"[redacted]"})" },
        { "word inside a value is not a key",
          R"({"message":"token: abc","tokens":"keep","token_type":"keep"})",
          R"({"message":"token: abc","tokens":"keep","token_type":"keep"})" },
        { "array of users",
          R"([{"portal_token":"a"},{"portal_token":"b"}])",
          R"([{"portal_token":"[redacted]"},{"portal_token":"[redacted]"}])" },
        { "cut-off reply",
          R"({"token":"abc)",
          R"({"token":"[redacted]")" },
        { "not JSON", "<html>token</html>", "<html>token</html>" },
        { "empty", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (SecretRedaction::redactJsonSecrets (c.reply), juce::String (c.expected));
    }
}

TEST (SecretRedaction, SecretFormParts)
{
    // Of these names only password and token are secret form parts. placeholder is the text that
    // every redaction inserts.
    EXPECT_TRUE (SecretRedaction::isSecretFormPart ("password"));
    EXPECT_TRUE (SecretRedaction::isSecretFormPart ("token"));
    EXPECT_FALSE (SecretRedaction::isSecretFormPart ("email"));
    EXPECT_FALSE (SecretRedaction::isSecretFormPart ("user_id"));
    EXPECT_EQ (SecretRedaction::placeholder(), "[redacted]");
}

TEST (SecretRedaction, SecretValuesAreRedactedWhereverAndHoweverTheyAreWritten)
{
    // The password holds a letter beyond ASCII, a slash and a quote, so each JSON escaping of it
    // differs from its plain text. The token holds + and /, which differ between standard and
    // URL-safe Base64.
    const auto password = juce::String::fromUTF8 ("p\xc3\xa4ss/w\"rd");   // "päss/w"rd"
    const auto token = juce::String ("3f9a+b/c");
    const juce::StringArray secrets { token, password };

    struct Case { const char* name; juce::String text; juce::String expected; };
    // The key does not matter. Base64 is matched with or without padding and in its URL-safe
    // alphabet, and JSON forms are matched with escaped slash and quote, with upper-case hex, or
    // with raw UTF-8. In the last case only a prefix of the token appears, and it stays.
    const Case cases[] = {
        { "as it is, under any key", "{\"session\":\"" + token + "\",\"x\":1}", R"({"session":"[redacted]","x":1})" },
        { "inside a longer text", "Bearer " + token + "; path=/", "Bearer [redacted]; path=/" },
        { "Base64", "auth=" + juce::Base64::toBase64 (password), "auth=[redacted]" },
        { "Base64 without padding", "auth=" + juce::Base64::toBase64 (token).trimCharactersAtEnd ("="), "auth=[redacted]" },
        { "URL-safe Base64", "auth=" + juce::Base64::toBase64 (password).replaceCharacter ('+', '-').replaceCharacter ('/', '_'), "auth=[redacted]" },
        { "as JSON escapes it, slash and quote escaped", R"({"echo":"p\u00e4ss\/w\"rd"})", R"({"echo":"[redacted]"})" },
        { "as JSON escapes it, upper-case hexadecimal", R"({"echo":"p\u00E4ss/w\"rd"})", R"({"echo":"[redacted]"})" },
        { "as JSON escapes it, UTF-8 kept", juce::String::fromUTF8 ("{\"echo\":\"p\xc3\xa4ss/w\\\"rd\"}"), R"({"echo":"[redacted]"})" },
        { "the token's slash escaped", R"({"t":"3f9a+b\/c"})", R"({"t":"[redacted]"})" },
        { "twice", token + token, "[redacted][redacted]" },
        { "nothing secret", "{\"a\":\"3f9a\"}", "{\"a\":\"3f9a\"}" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (SecretRedaction::redactValues (c.text, secrets), c.expected);
    }

    // Empty secrets, whether an empty literal or a default String, are skipped instead of matching
    // at every position.
    EXPECT_EQ (SecretRedaction::redactValues ("abc", { "", juce::String() }), "abc");
}

TEST (SecretRedaction, SecretsOfRepliesAndFormParts)
{
    // Token and portal_token string values are collected at any depth and unescaped, so a\"b
    // becomes a"b. A null is skipped, and the value of id is not collected, though it is the
    // letter t. A cut-off string still yields the part that was read.
    EXPECT_EQ (SecretRedaction::secretValuesIn (R"({"token":"a\"b","user":{"portal_token":"p-9","token":null,"id":"t"}})"),
               juce::StringArray ({ "a\"b", "p-9" }));
    EXPECT_EQ (SecretRedaction::secretValuesIn (R"({"token":"abc)"), juce::StringArray ({ "abc" }));
    EXPECT_TRUE (SecretRedaction::secretValuesIn ("<html>token</html>").isEmpty());

    // The service takes the password as Base64: both forms are secrets.
    const auto encoded = juce::Base64::toBase64 ("correct horse");
    // A password part yields both its Base64 text as sent and the decoded text. A token part
    // yields its value, other names yield nothing, and an empty value yields nothing.
    EXPECT_EQ (SecretRedaction::secretsOfFormPart ("password", encoded), juce::StringArray (encoded, "correct horse"));
    EXPECT_EQ (SecretRedaction::secretsOfFormPart ("token", "t-1"), juce::StringArray ({ "t-1" }));
    EXPECT_TRUE (SecretRedaction::secretsOfFormPart ("email", "ada@vellum.test").isEmpty());
    EXPECT_TRUE (SecretRedaction::secretsOfFormPart ("token", "").isEmpty());
}

//==============================================================================
namespace
{
    /** A reply naming count different tokens (27 bytes each), as a hostile
        service might send it: 20,000 make about 540 KB. */
    juce::String replyWithTokens (int count)
    {
        juce::MemoryOutputStream out;
        out << "{\"items\":[";

        // Each token is tok- followed by its index padded with zeros to ten digits, so all are
        // distinct and equally long.
        for (int i = 0; i < count; ++i)
            out << (i > 0 ? "," : "") << "{\"token\":\"tok-" << juce::String (i).paddedLeft ('0', 10) << "\"}";

        // The echo field repeats two tokens outside any token key, so only Set::redact can remove
        // them, not redactJsonSecrets.
        out << "],\"echo\":\"tok-0000000007 and tok-0000019999\"}";
        return out.toString();
    }
}

TEST (SecretRedaction, EveryWrittenFormOfAKnownSecretIsRedacted)
{
    const juce::String token ("se+ss/ion=1");
    const auto password = juce::String::fromUTF8 ("h\xc3\xb6rse battery");
    SecretRedaction::Set set;
    set.add (token);
    // The token goes in through add and the password through addUnkept. Each case below still
    // expects every form of both to be replaced.
    set.addUnkept (password);

    // Encodes the UTF-8 bytes, so the password's letter beyond ASCII enters the Base64 as its two
    // bytes.
    const auto base64Of = [] (const juce::String& s) { return juce::Base64::toBase64 (s.toRawUTF8(), s.getNumBytesAsUTF8()); };

    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "token plain", "a " + token + " b" },
        { "token Base64", "a " + base64Of (token) + " b" },
        { "token percent-encoded", "a " + ApiWrapper::urlEncode (token) + " b" },
        { "token percent-encoded, lower-case digits", "a se%2bss%2fion%3d1 b" },
        { "token Base64 percent-encoded", "a " + ApiWrapper::urlEncode (base64Of (token)) + " b" },
        { "password plain", "a " + password + " b" },
        { "password Base64", "a " + base64Of (password) + " b" },
        { "password percent-encoded", "a " + ApiWrapper::urlEncode (password) + " b" },
        { "password as JSON escapes it", "a h\\u00f6rse battery b" },
        { "token upper case", "a " + token.toUpperCase() + " b" },
        { "token, a letter JSON-escaped", "a \\u0073e+ss/ion=1 b" },
        { "token, the plus JSON-escaped in upper case", "a se\\u002Bss\\/ion=1 b" },
        { "token, a letter percent-encoded", "a %73e+ss/ion=1 b" },
        { "token, every character percent-encoded", "a %73%65%2b%73%73%2F%69%6F%6E%3D%31 b" },
        { "token, encodings and case mixed", "a S\\u0045%2BsS/IoN\\u003d1 b" },
        { "token Base64 in upper case", "a " + base64Of (token).toUpperCase() + " b" },
        { "password upper case", "a " + password.toUpperCase() + " b" },
        { "password, its letter beyond ASCII percent-encoded", "a h%C3%B6rse%20battery b" },
        { "password, letters JSON-escaped in upper case", "a H\\u00D6RSE\\u0020BATTERY b" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (set.redact (c.text), "a [redacted] b");
    }

    // A prefix of the password on its own is not redacted.
    EXPECT_EQ (set.redact (juce::String::fromUTF8 ("h\xc3\xb6rse")), juce::String::fromUTF8 ("h\xc3\xb6rse"));
    EXPECT_EQ (set.redact (token + token), "[redacted][redacted]");

    // After clear the set holds no secrets and leaves text unchanged.
    set.clear();
    EXPECT_EQ (set.redact ("a " + token + " b"), "a " + token + " b");
}

TEST (SecretRedaction, AReplyOfTwentyThousandSecretsIsRedactedWhole)
{
    const auto reply = replyWithTokens (20000);
    // Checked first, so that the test cannot pass on a reply smaller than intended.
    ASSERT_GT (reply.getNumBytesAsUTF8(), 500000u);

    // Its cost once grew with the square of the secrets (50 s); now it is
    // linear, measured by BM_RedactReplyOfManySecrets at 2,000 and 20,000.
    const auto secrets = SecretRedaction::secretValuesIn (reply);
    SecretRedaction::Set set;
    // The first list of a Found holds kept values and the second holds unkept ones, the same order
    // that leaksOf uses.
    set.addAll ({ secrets, {} });
    // JSON keys are redacted first, and the set then removes the copies left in the echo field.
    const auto logged = set.redact (SecretRedaction::redactJsonSecrets (reply));

    EXPECT_EQ (secrets.size(), 20000);
    EXPECT_FALSE (logged.contains ("tok-"));
    EXPECT_TRUE (logged.endsWith (R"("echo":"[redacted] and [redacted]"})"));
}

//==============================================================================
namespace
{
    using namespace SecretForms;

    // before and after surround the written password inside the logged reply, so recognising it
    // must not depend on what touches it.
    struct Place { const char* name; const char* before; const char* after; };

    /** Writes each password in each form at each place of a logged reply,
        known to the log as a token and as a password, and counts what of
        it reached the log. */
    template <typename Forms, typename Places>
    int leaksOf (const juce::StringArray& passwords, const Forms& forms, const Places& places)
    {
        auto& log = AppLog::getInstance();
        int leaks = 0;

        for (const auto& password : passwords)
        {
            for (const auto& form : forms)
            {
                const auto written = form.write (password);

                for (const auto& place : places)
                {
                    // Each combination is logged twice, once with the password registered as a
                    // kept secret and once as an unkept one.
                    for (const bool kept : { false, true })
                    {
                        SCOPED_TRACE (password + ", " + form.name + ", " + place.name + (kept ? ", as a token" : ", as a password"));

                        // Tokens are held as they are; passwords only as fingerprints.
                        log.clear();
                        // The first entry registers the password with the log through its Found.
                        // The second logs a reply that holds the written form, which must come out
                        // redacted.
                        log.appendApiEntry ("log-in form", kept ? SecretRedaction::Found { { password }, {} }
                                                                : SecretRedaction::Found { {}, { password } });
                        log.appendApiEntry ("reply: " + juce::String (place.before) + written + place.after + " end", {});

                        const auto text = log.getText();
                        // A leak is either the written form surviving or the password appearing in
                        // any letter case.
                        const auto leaked = text.contains (written) || text.containsIgnoreCase (password);
                        EXPECT_FALSE (leaked) << text;
                        // The placeholder must also appear, so a reply that was dropped rather
                        // than redacted still fails.
                        EXPECT_TRUE (text.contains ("[redacted]")) << text;
                        leaks += leaked ? 1 : 0;
                    }
                }
            }
        }

        // The shared log is left empty for whatever runs after.
        log.clear();
        return leaks;
    }

    // write turns a password into one written form. Several forms are SecretForms functions passed
    // directly.
    struct Form { const char* name; std::function<juce::String (const juce::String&)> write; };
}

TEST (SecretRedaction, APasswordNeverReachesTheLogWhateverStandsBeforeItOrHowItIsWritten)
{
    // Each begins with a character that may follow a backslash in an escape:
    // a reply or an error page that puts a backslash before it must not turn
    // its first letter into a form feed, a tab or a "\u" escape that hides it.
    const juce::StringArray passwords { "bass-line 7", "fuzz-password", "night/owl", "r3verb-Hall", "tape-delay",
                                        "u004e-under", "/slash-first", "\"quoted-first" };

    const Form forms[] = {
        { "as it is",                 [] (const juce::String& p) { return p; } },
        { "JSON-escaped",             jsonEscaped },
        { "every character \\u",      unicodeEscaped },
        { "percent-encoded",          [] (const juce::String& p) { return ApiWrapper::urlEncode (p); } },
        { "every byte percent-encoded", everyBytePercentEncoded },
        { "Base64",                   [] (const juce::String& p) { return juce::Base64::toBase64 (p); } },
        { "URL-safe Base64, no padding", urlSafeBase64Of },
        { "upper case",               [] (const juce::String& p) { return p.toUpperCase(); } },
    };

    const Place places[] = {
        { "alone",                       "",        "" },
        { "after a backslash",           "\\",      "" },   // the reply fuzzer's "\fuzz-password"
        { "inside quotes",               "\"",      "\"" },
        { "after an escaped backslash",  "\\\\",    "" },
        { "after three backslashes",     "\\\\\\",  "" },
        { "after an escape",             "\\n",     "" },
        { "after a \\u escape",          "\\u00e9", "" },
        { "after a percent-encoded byte", "%41",    "" },
        { "after half a percent escape", "%4",      "" },
        { "after half a \\u escape",     "\\u00",   "" },
    };

    EXPECT_EQ (leaksOf (passwords, forms, places), 0);
}

TEST (SecretRedaction, AFormIsReplacedFromWhereItStartsAndWhatStandsBeforeItIsKept)
{
    SecretRedaction::Set set;
    set.addUnkept ("fuzz-password");

    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        { "\\fuzz-password",             "\\[redacted]" },
        { "\\\\fuzz-password",           "\\\\[redacted]" },
        { "a\\tb \\fuzz\\u002Dpassword",  "a\\tb \\[redacted]" },
        { "%4fuzz%2dpassword!",          "%4[redacted]!" },
        { "\\\\\\\"fuzz-password\\\"",   "\\\\\\\"[redacted]\\\"" },
        { "\\fuzz-passwor",              "\\fuzz-passwor" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (set.redact (juce::String (c.text)), juce::String (c.expected));
    }
}

//==============================================================================
namespace
{
    juce::String utf8 (const char* text)
    {
        // Reads the literal's bytes as UTF-8, so the escaped bytes in the passwords below form
        // accented letters.
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    juce::String decomposed (const juce::String& text)
    {
        // Decomposed normalisation splits an accented letter into its base letter and a combining
        // accent, a different sequence that must still match.
        return normalised (text, G_NORMALIZE_NFD);
    }
}

TEST (SecretRedaction, EveryFormOfAPasswordAtOneOrTwoLevelsNeverReachesTheLog)
{
    // Each begins with what may follow a backslash in an escape, a quote, a
    // backslash or a letter beyond ASCII, and most hold a letter with an
    // accent or a space, which the forms below write otherwise.
    const juce::StringArray passwords { utf8 ("nWrong-pw-1\xc3\xa9"), utf8 ("tape d\xc3\xa9lay 9"), "u004e-under", "bass line/7",
                                        utf8 ("fuzz-p\xc3\xa4ssword"), "r3verb Hall", utf8 ("/slash-first \xc3\xa9"),
                                        "\"quoted first", "\\backslash-first", utf8 ("\xc3\x9cnal-night 5") };

    // The Basic credentials put 4, 5 or 6 bytes before the password, so it starts at each of the
    // three byte offsets within a Base64 group of three. The other forms nest two encodings: JSON
    // inside JSON, HTML references inside JSON or inside HTML, percent-encoding twice, and form
    // bodies with + for a space.
    const Form forms[] = {
        { "its JSON text inside a JSON string",   [] (const juce::String& p) { return jsonStringContent (jsonStringContent (p)); } },
        { "all \\u inside a JSON string",         [] (const juce::String& p) { return jsonStringContent (unicodeEscaped (p)); } },
        { "HTML decimal references",              [] (const juce::String& p) { return htmlNumeric (p, false); } },
        { "HTML hexadecimal references",          [] (const juce::String& p) { return htmlNumeric (p, true); } },
        { "HTML named references",                htmlNamed },
        { "HTML references inside a JSON string", [] (const juce::String& p) { return jsonStringContent (htmlNumeric (p, true)); } },
        { "HTML references escaped again",        [] (const juce::String& p) { return htmlNamed (htmlNumeric (p, false)); } },
        { "Basic credential, 4 bytes before",     [] (const juce::String& p) { return "Basic " + base64Of ("ada:" + p); } },
        { "Basic credential, 5 bytes before",     [] (const juce::String& p) { return "Basic " + base64Of ("adam:" + p); } },
        { "Basic credential, 6 bytes before",     [] (const juce::String& p) { return "Basic " + base64Of ("ada@v:" + p); } },
        { "Base64, text after it",                [] (const juce::String& p) { return base64Of (p + ":2026-01-01"); } },
        { "Base64 inside a JSON string",          [] (const juce::String& p) { return jsonStringContent (base64Of ("x:" + p)); } },
        { "Base64 percent-encoded twice",         [] (const juce::String& p) { return ApiWrapper::urlEncode (ApiWrapper::urlEncode (base64Of (p))); } },
        { "accents decomposed",                   decomposed },
        { "accents decomposed inside a JSON string", [] (const juce::String& p) { return jsonStringContent (jsonStringContent (decomposed (p))); } },
        { "percent-encoded twice",                [] (const juce::String& p) { return ApiWrapper::urlEncode (ApiWrapper::urlEncode (p)); } },
        { "every byte percent-encoded twice",     [] (const juce::String& p) { return ApiWrapper::urlEncode (everyBytePercentEncoded (p)); } },
        { "a form body, + for a space",           [] (const juce::String& p) { return ApiWrapper::urlEncode (p).replace ("%20", "+"); } },
        { "a form body inside a JSON string",     [] (const juce::String& p) { return jsonStringContent (ApiWrapper::urlEncode (p).replace ("%20", "+")); } },
    };

    // Between letters, the password is joined to text on both sides with no separator.
    const Place places[] = {
        { "alone",                      "",     "" },
        { "after a backslash",          "\\",   "" },
        { "inside quotes",              "\"",   "\"" },
        { "after an escaped backslash", "\\\\", "" },
        { "between letters",            "x",    "y" },
    };

    EXPECT_EQ (leaksOf (passwords, forms, places), 0);
}
