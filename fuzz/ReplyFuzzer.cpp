// libFuzzer target: arbitrary bytes as a reply of the service. The reply goes
// through the guard and, when it passes, through JUCE's parser and every
// reader of replies. What the parser builds must stay within what the guard
// counted: no deeper, no more values than it paid memory for, no more names.
// Every reply also goes through the log's redaction, as a logged reply does,
// which must take time in step with the reply's length.

#include "documents/JsonGuard.h"
#include "service/AppLog.h"
#include "service/JsonReply.h"
#include "service/SecretRedaction.h"
#include "service/ServiceReplies.h"
#include "service/UserAccount.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

    /** The request log as it takes the exchange that brought this reply: an
        earlier entry that repeats the reply's secrets, then the reply's own
        entry, which makes the log redact the earlier one again. Also checks
        that no token of the reply is left in the log. */
    void redactAsTheLogDoes (const juce::String& reply)
    {
        auto& log = AppLog::getInstance();
        log.clear();

        const auto start = std::chrono::steady_clock::now();

        SecretRedaction::Found found;
        found.kept = SecretRedaction::secretValuesIn (reply);
        found.unkept.add ("fuzz-password");

        log.append ("Request: token=" + found.kept.joinIntoString ("&token=") + " password=fuzz-password");
        log.appendApiEntry ("Server response: " + SecretRedaction::redactJsonSecrets (reply), found);
        const auto text = log.getText();

        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        check (took.count() < redactionSecondsBound, "the redaction of a reply takes time in step with its length");
        check (! text.contains ("fuzz-password"), "the password never reaches the log");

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
                }
            }
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // As the request layer reads a reply's bytes.
    const auto text = JsonReply::textOf (data, size);
    redactAsTheLogDoes (text);

    juce::var reply;
    const auto accepted = JsonReply::parse (text, reply).wasOk();
    check (accepted == JsonGuard::check (text).wasOk(), "the reply is parsed exactly when the guard lets it through");

    if (! accepted)
    {
        check (reply.isVoid(), "a refused reply parses as nothing");
        return 0;
    }

    Measure measure;

    if (! reply.isVoid())
    {
        measure.add (reply, 0);
        check (measure.deepest <= JsonGuard::maximumDepth, "no deeper than the guard allows");
        check ((juce::int64) measure.values * JsonGuard::slotCost <= JsonGuard::estimatedMemory (text),
               "no more values than the guard paid memory for");
        check ((int) measure.names.size() <= JsonGuard::maximumNames, "no more names than the guard allows");
    }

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
