#include "service/SecretRedaction.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE (SecretRedaction::isSecretFormPart ("password"));
    EXPECT_TRUE (SecretRedaction::isSecretFormPart ("token"));
    EXPECT_FALSE (SecretRedaction::isSecretFormPart ("email"));
    EXPECT_FALSE (SecretRedaction::isSecretFormPart ("user_id"));
    EXPECT_EQ (SecretRedaction::placeholder(), "[redacted]");
}
