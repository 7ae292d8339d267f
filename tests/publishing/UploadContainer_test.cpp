#include "publishing/UploadPageHarness.h"

#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"

namespace
{
    using namespace UploadFixtures;

    juce::var jsonOf (const std::string& text)
    {
        return juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
    }

    std::vector<std::string> requestsOf (const std::vector<StandinClient::Request>& journal)
    {
        std::vector<std::string> seen;

        for (const auto& request : journal)
            seen.push_back (request.method + " " + request.endpoint);

        return seen;
    }

    std::string partText (const StandinClient::Request& request, const std::string& name)
    {
        const auto* part = request.part (name);
        return part != nullptr ? part->data : "<missing>";
    }

    /** A signed-in stand-in, scripted dialogs and the page. */
    struct SignedInPage
    {
        SignedInStandin user;
        ScriptedDialogs::Installation dialogs;
        UploadPageHarness ui;

        juce::File folder() const { return user.home.folder(); }

        void select (const juce::Array<juce::File>& files)
        {
            dialogs->answerOpenChooser (files);
            ASSERT_TRUE (ui.click ("SELECT RINS"));
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ui.find (files.getLast().getFullPathName()) != nullptr; }));
        }

        /** Attaches images to a row and answers the attribution question. */
        void attach (const juce::String& rowId, const juce::String& buttonId,
                     const juce::Array<juce::File>& images, bool wantsAttribution)
        {
            dialogs->answerOpenChooser (images);
            dialogs->answerQuestion (wantsAttribution);
            ASSERT_TRUE (ui.click (rowId, buttonId));
            ui.pump();
        }

        bool waitForMessage()
        {
            return UploadPageHarness::pumpUntil ([this] { return ! dialogs->messages().empty(); });
        }
    };

    const Track roadsOne { "One", "Roads", "Ada Lane & Friends", "2024-03-01", "1", "1" };
    const Track roadsTwo { "Two", "Roads", "Ada Lane & Friends", "2024-03-01", "2", "1" };
}

//==============================================================================
TEST (UploadContainer, FullRoadSendsTwoFilesOfOneReleaseWithImagesAttributionDescriptionEmailsAndOptions)
{
    SignedInPage t;
    const auto first = writeRin (t.folder(), "one.rin", roadsOne);
    const auto second = writeRin (t.folder(), "two.rin", roadsTwo);
    const auto photo = writePng (t.folder(), "photo.png", juce::Colours::red);
    const auto cover = writePng (t.folder(), "cover.png", juce::Colours::green);
    const auto back = writePng (t.folder(), "back.png", juce::Colours::blue);

    t.select ({ first, second });
    ASSERT_NE (t.ui.find ("Release 1"), nullptr);
    EXPECT_EQ (t.ui.find ("Release 2"), nullptr);

    t.attach (first.getFullPathName(), "Attach Image", { photo }, true);
    ASSERT_TRUE (t.ui.isShown ("Image Attribution"));
    UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution"), "Photo: Lee Park");
    UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution Link"), "https://example.org/lee");
    ASSERT_TRUE (t.ui.click ("Image Attribution", "OK"));
    EXPECT_FALSE (t.ui.isShown ("Image Attribution"));

    t.attach ("Release 1", "Attach Images", { cover, back }, false);

    ASSERT_TRUE (t.ui.click ("Release 1", "Add Description"));
    ASSERT_TRUE (t.ui.isShown ("Description"));
    UploadPageHarness::type (t.ui.find ("Description", "Description Text"), "A record of long drives.");
    ASSERT_TRUE (t.ui.click ("Description", "Save"));
    EXPECT_FALSE (t.ui.isShown ("Description"));

    UploadPageHarness::type (t.ui.find ("Additional Emails for Notices"), "notice@example.org, label@example.org");
    ASSERT_TRUE (t.ui.click ("Make Private"));
    ASSERT_TRUE (t.ui.click ("Lock Editing"));

    EXPECT_FALSE (t.ui.uploadEnabled());
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());

    ASSERT_EQ (t.dialogs->messages().size(), 1u);
    EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");
    EXPECT_EQ (t.dialogs->messages()[0].text, "Your data was successfully uploaded");
    EXPECT_TRUE (t.dialogs->questions().size() == 2u);

    const std::vector<std::string> expected { "GET batch",
                                              "POST surge/recordings", "POST rin", "POST images",
                                              "POST surge/recordings", "POST rin",
                                              "POST images" };
    EXPECT_EQ (requestsOf (t.user.standin.journal()), expected);

    const auto recordings = t.user.standin.journalFor ("POST surge/recordings");
    const auto rins = t.user.standin.journalFor ("POST rin");
    const auto images = t.user.standin.journalFor ("POST images");
    ASSERT_EQ (recordings.size(), 2u);
    ASSERT_EQ (rins.size(), 2u);
    ASSERT_EQ (images.size(), 2u);

    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (recordings[i].header ("Publisher-Batch-Id"), "1");

        const auto body = jsonOf (recordings[i].body);
        EXPECT_EQ (body["title"].toString(), i == 0 ? "One" : "Two");
        EXPECT_EQ (body["verification"].toString(), "{\"authorizing_agent\": \"1\"}");
        EXPECT_EQ (body["is_public"].toString(), "0");
        EXPECT_EQ (body["is_searchable"].toString(), "0");
        EXPECT_EQ (body["is_viewable"].toString(), "0");
        EXPECT_EQ (body["is_locked"].toString(), "1");
        EXPECT_EQ (body["emails"].toString(), "{  \"emails\": \"notice@example.org,label@example.org\"}");
        EXPECT_EQ (body["albums"][0]["notes"].toString(), "A record of long drives.");

        EXPECT_EQ (partText (rins[i], "recording"), jsonOf (recordings[i].reply)["id"].toString().toStdString());
        ASSERT_NE (rins[i].part ("rin"), nullptr);
        EXPECT_EQ (rins[i].part ("rin")->data, bytesOf (i == 0 ? first : second));
    }

    const auto firstReply = jsonOf (recordings[0].reply);
    EXPECT_EQ (partText (images[0], "recording"), firstReply["hashid"].toString().toStdString());
    ASSERT_NE (images[0].part ("image"), nullptr);
    EXPECT_EQ (images[0].part ("image")->data, bytesOf (photo));

    EXPECT_EQ (partText (images[1], "album"), firstReply["albums"][0]["hashid"].toString().toStdString());
    ASSERT_NE (images[1].part ("image"), nullptr);
    EXPECT_EQ (images[1].part ("image")->data, bytesOf (cover));

    const auto stored = t.user.standin.images();
    ASSERT_EQ (stored.size(), 2u);
    EXPECT_EQ (stored[0].attribution, "Photo: Lee Park");
    EXPECT_EQ (stored[0].attributionLink, "https://example.org/lee");
    EXPECT_EQ (stored[1].attribution, "");

    // After a success the page is empty again.
    EXPECT_EQ (t.ui.find (first.getFullPathName()), nullptr);
    EXPECT_EQ (t.ui.find ("Release 1"), nullptr);
    EXPECT_FALSE (t.ui.uploadEnabled());
    EXPECT_FALSE (dynamic_cast<juce::Button*> (t.ui.find ("Lock Editing"))->getToggleState());
}
