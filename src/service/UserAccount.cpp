/*
 * Builds a UserAccount from a parsed account reply, reading each field from its "user" object;
 * only the id goes through getIdProperty.
 */
#include "service/UserAccount.h"

#include "service/ServiceReplies.h"

UserAccount UserAccount::fromLoginReply (const juce::var& reply)
{
    // Without a "user" key this is an empty string, not an object, so every field reads empty.
    const auto user = reply.getProperty ("user", juce::String());

    UserAccount account;
    account.id            = getIdProperty (user, "id");
    account.firstName     = getStringProperty (user, "first_name");
    account.lastName      = getStringProperty (user, "last_name");
    account.imagePath     = getStringProperty (user, "image_path");
    account.thumbnailPath = getStringProperty (user, "thumbnail_path");
    account.portalToken   = getStringProperty (user, "portal_token");
    return account;
}
