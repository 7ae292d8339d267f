// libFuzzer target: arbitrary bytes as a reply of the service. The reply is
// read as every reply is (JsonReply): a page is no JSON, JSON goes through
// the guard and the reply parser, and every reader of replies takes what it
// gives. What the parser builds must stay within what the guard counted (no
// deeper, no more values than it paid memory for, no more names), its texts
// are whole UTF-8, and no id is read from what is no id.
//
// Every reply also goes through the log's redaction, as a logged reply does,
// which must take time in step with the reply's length. A password written in
// one of the forms the redaction claims, at one level or two, is put into the
// reply where the input says: none of it may reach the log.

#include "documents/JsonGuard.h"
#include "service/ApiWrapper.h"
#include "service/AppLog.h"
#include "service/JsonReply.h"
#include "service/SecretRedaction.h"
#include "service/ServiceReplies.h"
#include "service/UserAccount.h"
#include "support/SecretForms.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace
{
    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "Property failed: %s\n", what);
            std::abort();
        }
    }

    // Far above what a pass in step with the length takes for the largest
    // input (64 KB) under the sanitizers; a cost that grows with the square
    // of the number of secrets passes it long before the fuzzer's own limit.
    constexpr double redactionSecondsBound = 1.0;

    /** The password written into the replies: with a space, a letter beyond
        ASCII and a first letter that a backslash before it makes an escape. */
    const juce::String& password()
    {
        static const juce::String text (juce::CharPointer_UTF8 ("fuzz p\xc3\xa4ssword"));
        return text;
    }

    using namespace SecretForms;

    using Writer = std::function<juce::String (const juce::String&)>;

    /** The escapes the redaction undoes, each one level of writing. */
    const std::vector<Writer>& escapes()
    {
        static const std::vector<Writer> all {
            jsonStringContent,
            unicodeEscaped,
            [] (const juce::String& p) { return ApiWrapper::urlEncode (p); },
            everyBytePercentEncoded,
            [] (const juce::String& p) { return ApiWrapper::urlEncode (p).replace ("%20", "+"); },
            [] (const juce::String& p) { return htmlNumeric (p, false); },
            [] (const juce::String& p) { return htmlNumeric (p, true); },
            htmlNamed,
        };

        return all;
    }

    /** Every other form the redaction claims: the password as it is, in
        upper case, in another normal form, and its Base64 forms, alone or
        after other text. */
    const std::vector<Writer>& forms()
    {
        static const std::vector<Writer> all = []
        {
            std::vector<Writer> list {
                [] (const juce::String& p) { return p; },
                [] (const juce::String& p) { return p.toUpperCase(); },
                [] (const juce::String& p) { return normalised (p, G_NORMALIZE_NFD); },
                base64Of,
                urlSafeBase64Of,
                [] (const juce::String& p) { return base64Of ("a:" + p); },
                [] (const juce::String& p) { return base64Of ("ad:" + p); },
                [] (const juce::String& p) { return base64Of ("ada:" + p + ":"); },
            };

            list.insert (list.end(), escapes().begin(), escapes().end());
            return list;
        }();

        return all;
    }

    /** The password in the form and at the place the input's first bytes
        choose: one form, or one form inside an escape. A form of two levels
        stands after a space or a backslash; one of one level, anywhere. */
    juce::String withPassword (const uint8_t* data, size_t size, juce::String& written)
    {
        const auto choice = size > 0 ? data[0] : 0;
        const auto levels = (choice & 1) + 1;
        const auto form = forms()[(size_t) (choice >> 2) % forms().size()] (password());

        written = levels == 1 ? form : escapes()[size > 1 ? (size_t) data[1] % escapes().size() : 0] (form);

        // The whole input stays in the reply, its first bytes too.
        const auto rest = JsonReply::textOf (data, size);
        const auto at = size > 2 ? (int) (data[2] % (rest.length() + 1)) : 0;
        const auto before = levels == 1 ? "" : ((choice & 2) != 0 ? "\\" : " ");
        return rest.substring (0, at) + before + written + rest.substring (at);
    }

    /** The request log as it takes the exchange that brought this reply: an
        earlier entry that repeats the reply's secrets, then the reply's own
        entry, which makes the log redact the earlier one again. */
    void redactAsTheLogDoes (const juce::String& reply, const juce::String& written)
    {
        auto& log = AppLog::getInstance();
        log.clear();

        const auto start = std::chrono::steady_clock::now();

        SecretRedaction::Found found;
        found.kept = SecretRedaction::secretValuesIn (reply);
        found.unkept.add ("fuzz-password");
        found.unkept.add (password());

        log.append ("Request: token=" + found.kept.joinIntoString ("&token=") + " password=fuzz-password");
        log.appendApiEntry ("Server response: " + SecretRedaction::redactJsonSecrets (reply), found);
        const auto text = log.getText();

        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        check (took.count() < redactionSecondsBound, "the redaction of a reply takes time in step with its length");
        check (! text.contains ("fuzz-password"), "the password never reaches the log");
        check (! text.containsIgnoreCase (password()), "the password with a space and an accent never reaches the log");
        check (! text.contains (written), "no form of the password, at one level or two, reaches the log");

        log.clear();
    }

    /** What the parser built, measured as the guard measures the text. */
    struct Measure
    {
        int deepest = 0;
        int values = 0;
        std::set<juce::String> names;

        void add (const juce::var& value, int depth)
        {
            ++values;

            if (value.isString())
            {
                const auto text = value.toString();
                check (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()),
                       "every text is whole UTF-8");
            }

            if (auto* array = value.getArray())
            {
                deepest = juce::jmax (deepest, depth + 1);
                for (const auto& element : *array)
                    add (element, depth + 1);
            }
            else if (auto* object = value.getDynamicObject())
            {
                deepest = juce::jmax (deepest, depth + 1);

                for (const auto& property : object->getProperties())
                {
                    names.insert (property.name.toString());
                    add (property.value, depth + 1);

                    // An id is a string or an integer's digits, never a flag or another number.
                    const auto id = JsonReply::idOf (value, property.name.toString());
                    check (id.isEmpty() || property.value.isString() || property.value.isInt() || property.value.isInt64(),
                           "no id is read from what is no id");
                    check (! (property.value.isBool() || property.value.isDouble()) || id.isEmpty(),
                           "true, false and numbers that are no integers give no id");
                }
            }
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // As the request layer reads a reply's bytes.
    const auto text = JsonReply::textOf (data, size);
    check (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()), "a reply reads as whole UTF-8");

    juce::String written;
    redactAsTheLogDoes (withPassword (data, size, written), written);

    const auto reading = JsonReply::read (text);
    const auto looksLikeJson = JsonGuard::beginsLikeJson (text);
    const auto guarded = JsonGuard::check (text, JsonGuard::Numbers::anyLength);

    check (looksLikeJson || reading.kind != JsonReply::Kind::json, "only what begins like JSON is read as JSON");
    check (looksLikeJson || reading.kind != JsonReply::Kind::unreadable, "a page is never refused: it is reported as a page");
    check (guarded.wasOk() || reading.isUnreadable(), "what the guard refuses is never parsed");
    check (reading.isUnreadable() == reading.problem.isNotEmpty(), "a reply that cannot be read says why");
    check (reading.problem.isEmpty() || reading.problem.startsWith ("it "), "as a sentence that starts with \"it\"");

    if (reading.kind != JsonReply::Kind::json)
    {
        check (reading.value.isVoid(), "what is not read as JSON parses as nothing");
        return 0;
    }

    const auto& reply = reading.value;
    check (reply.isObject() || reply.isArray(), "a JSON reply is an object or an array");

    Measure measure;
    measure.add (reply, 0);
    check (measure.deepest <= JsonGuard::maximumDepth, "no deeper than the guard allows");
    check ((juce::int64) measure.values * JsonGuard::slotCost <= JsonGuard::estimatedMemory (text, JsonGuard::Numbers::anyLength),
           "no more values than the guard paid memory for");
    check ((int) measure.names.size() <= JsonGuard::maximumNames, "no more names than the guard allows");

    // Every reader of replies takes whatever the service sends.
    const auto recordings = recordingsFromJson (reply);
    check (recordings.size() <= measure.values, "no more records than values");

    professionalsFromReply (reply);
    firstAlbumHashidFromReply (reply);
    firstAlbumTitleFromReply (reply);
    UserAccount::fromLoginReply (reply);
    JsonReply::decimal (getStringProperty (reply, "response_code"));
    return 0;
}
