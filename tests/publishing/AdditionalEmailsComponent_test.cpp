#include "publishing/AdditionalEmailsComponent.h"

#include "support/ComponentSearch.h"

#include <gtest/gtest.h>

TEST (AdditionalEmailsComponent, TypedAddressesBecomeOneJsonStringThatNothingTypedCanBreakOutOf)
{
    struct Case
    {
        const char* name;
        juce::String typed;
        juce::String expectedText;
        juce::String expectedValue;
    };

    // In the typed-key case, a raw copy of the typed quote, comma and quote would open an "admin"
    // key of its own; escaped, it stays part of the one value.
    const std::vector<Case> cases {
        { "nothing typed", "", "{  \"emails\": \"\"}", "" },
        { "spaces around commas go", "notice@example.org, label@example.org",
          "{  \"emails\": \"notice@example.org,label@example.org\"}", "notice@example.org,label@example.org" },
        { "spaces inside an address go, empty entries stay", "a @example.org,,b@example.org",
          "{  \"emails\": \"a@example.org,,b@example.org\"}", "a@example.org,,b@example.org" },
        { "a quote stays escaped", "a\"b@example.org",
          "{  \"emails\": \"a\\\"b@example.org\"}", "a\"b@example.org" },
        { "a typed key stays inside the value", "x\", \"admin\": \"1",
          "{  \"emails\": \"x\\\",\\\"admin\\\":\\\"1\"}", "x\",\"admin\":\"1" },
        { "a backslash stays escaped", "a\\b@example.org",
          "{  \"emails\": \"a\\\\b@example.org\"}", "a\\b@example.org" },
        { "other letters are written as escapes", juce::String::fromUTF8 ("l\xc3\xa9o@example.org"),
          "{  \"emails\": \"l\\u00e9o@example.org\"}", juce::String::fromUTF8 ("l\xc3\xa9o@example.org") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        AdditionalEmailsComponent emails;
        auto& editor = requireComponent<juce::TextEditor> (emails, "Additional Emails for Notices");
        editor.insertTextAtCaret (c.typed);

        const auto text = emails.buildEmailsJson();
        EXPECT_EQ (text, c.expectedText);
        // Neither a CR nor an LF may appear, so the text stays on one line.
        EXPECT_FALSE (text.containsAnyOf ("\r\n"));

        const auto parsed = juce::JSON::parse (text);
        ASSERT_NE (parsed.getDynamicObject(), nullptr);
        // Exactly one property proves that no typed text became a key of its own.
        EXPECT_EQ (parsed.getDynamicObject()->getProperties().size(), 1);
        EXPECT_EQ (parsed["emails"].toString(), c.expectedValue);
    }
}
