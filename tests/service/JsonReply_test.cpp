#include "service/JsonReply.h"

#include <gtest/gtest.h>

TEST (JsonReply, TextThatIsNoJsonParsesAsVoid)
{
    for (auto* text : { "", "not json", "<html>", "{\"a\":" })
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (JsonReply::parse (text).isVoid());
    }

    EXPECT_TRUE (JsonReply::parse (R"({"a":1})").isObject());
    EXPECT_TRUE (JsonReply::parse ("[1]").isArray());
}

TEST (JsonReply, DecimalReadsLeadingDigits)
{
    struct Case { const char* text; int expected; };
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
