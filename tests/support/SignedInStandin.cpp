#include "support/SignedInStandin.h"

#include "service/ApiWrapper.h"
#include "service/ServiceReplies.h"
#include "support/StoredSession.h"

#include <gtest/gtest.h>

SignedInStandin::SignedInStandin()
    : standin (ClientStandin::fresh())
{
    standin.addAccount ("ada@example.org", "pw-of-ada", "Ada", "Lane");
    session = standin.openSession ("ada@example.org");

    // Writes the opened session's user id and token with storeSessionFile.
    storeSessionFile (session.userId, session.token);
}

SignedInStandin::Published SignedInStandin::publish (const juce::String& title,
                                                     const juce::String& artistName,
                                                     const std::vector<Release>& releases)
{
    auto body = std::make_unique<juce::DynamicObject>();
    body->setProperty ("user_id", juce::String (session.userId));
    body->setProperty ("title", title);
    body->setProperty ("artist_name", artistName);

    juce::Array<juce::var> albums;

    for (const auto& release : releases)
    {
        auto album = std::make_unique<juce::DynamicObject>();
        album->setProperty ("album_title", release.title);
        album->setProperty ("artist_name", artistName);
        album->setProperty ("track_number", release.trackNumber);
        // release() hands the DynamicObject to the var, which then owns it.
        albums.add (juce::var (album.release()));
    }

    body->setProperty ("albums", albums);

    int status = 0;
    const auto reply = juce::JSON::parse (ApiWrapper::sendJson ("surge/recordings",
                                                                juce::JSON::toString (juce::var (body.release())),
                                                                false, &status));
    // A non-fatal check, so a refused upload is reported and publish still returns.
    EXPECT_EQ (status, 200) << "the stand-in refused the upload of " << title;

    Published published { getStringProperty (reply, "id"), getStringProperty (reply, "hashid"), {}, {} };

    // The upload reply names its releases by hashid only; the store knows their ids.
    const auto releases = standin.store()["releases"];

    // Each album hashid is looked up in the store's releases; a hashid with no stored match adds
    // nothing to albumIds, so the two lists can differ in length.
    for (const auto& album : albumsFromJson (reply))
    {
        published.albumHashids.add (album.hashid);

        if (auto* stored = releases.getArray())
            for (const auto& release : *stored)
                if (release["hashid"].toString() == album.hashid)
                    published.albumIds.add (release["id"].toString());
    }

    return published;
}

void SignedInStandin::uploadRin (const Published& recording, const juce::File& rinFile)
{
    ApiWrapper wrapper;
    int status = 0;
    // Sends the file as attached to a recording, which is named by its id rather than its hashid.
    wrapper.sendRin (rinFile.getFullPathName(), "recording", recording.id, &status);
    EXPECT_EQ (status, 200) << "the stand-in refused the RIN file of " << recording.hashid;
}
