/*
 * Checks UserAccount::fromLoginReply against a table of login replies. Each reply goes through
 * JsonReply::parse, the six account fields are read in a fixed order, and each is compared with
 * its expected text. The table covers a full user with a numeric id, a string id with no
 * thumbnail, a user value that is not an object, a reply without a user, and text that is not
 * JSON; the last three must leave every field empty.
 */
#include "service/JsonReply.h"
#include "service/UserAccount.h"

#include <gtest/gtest.h>

#include <vector>

TEST (UserAccount, FieldsComeFromTheReplysUserObject)
{
    struct Case { const char* name; const char* reply; std::vector<const char*> expected; };
    const Case cases[] = {
        { "full user",
          R"({"user":{"id":17,"first_name":"Ada","last_name":"Lovelace","image_path":"i.png","thumbnail_path":"t.png","portal_token":"pt"}})",
          { "17", "Ada", "Lovelace", "i.png", "t.png", "pt" } },
        { "no thumbnail",
          R"({"user":{"id":"5","first_name":"A","last_name":"B","image_path":"i","portal_token":"p"}})",
          { "5", "A", "B", "i", "", "p" } },
        { "user is no object", R"({"user":"someone"})", { "", "", "", "", "", "" } },
        { "no user",           R"({"response_code":200})", { "", "", "", "", "", "" } },
        { "no JSON",           "oops", { "", "", "", "", "", "" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto user = UserAccount::fromLoginReply (JsonReply::parse (c.reply));
        // This order must match each Case's expected list, since a failure reports the field by
        // its index.
        const std::vector<juce::String> actual { user.id, user.firstName, user.lastName,
                                                 user.imagePath, user.thumbnailPath, user.portalToken };
        ASSERT_EQ (actual.size(), c.expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ (actual[i], juce::String (c.expected[i])) << "field " << i;
    }
}
