/*
 * Drives the upload page end to end. Each test chooses RIN files and images through scripted
 * dialogs and starts an upload with a verification choice. It then checks the requests the service
 * received (the standin's journal, in order), what the service stored, and the messages and
 * questions the page showed. SignedInPage bundles a signed-in account, the dialog installation and
 * an UploadPageHarness; UploadDay adds a second account, log-outs and restarts; ThreeSongs
 * prepares one release of three files with photos and a cover. Dialog answers are always queued
 * before the action that raises them. A run is expected to send look-ups of the selected files and
 * a batch request before each file's create, RIN file and images.
 */
#include "publishing/UploadPageHarness.h"

#include "support/ProgressWindows.h"
#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"
#include "support/LargePictures.h"

#include "documents/PictureReader.h"
#include "look/FocusInView.h"
#include "documents/UploadHistory.h"
#include "editor/AlbumFiles.h"
#include "service/ApiWrapper.h"
#include "service/UserSession.h"

#include <juce_cryptography/juce_cryptography.h>

#include <optional>

#include <sys/stat.h>

namespace
{
    using namespace UploadFixtures;

    juce::var jsonOf (const std::string& text)
    {
        // juce::JSON::parse gives a void var for text that is not JSON. Indexing a reply that did
        // not parse therefore yields empty values, and the comparison fails instead of stopping
        // the test.
        return juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
    }

    std::vector<std::string> requestsOf (const std::vector<StandinClient::Request>& journal)
    {
        // Keeps only "METHOD endpoint", without bodies or full targets. This lets a run's whole
        // order be compared in one EXPECT_EQ against a list such as "GET recordings", "GET batch",
        // "POST surge/recordings".
        std::vector<std::string> seen;

        for (const auto& request : journal)
            seen.push_back (request.method + " " + request.endpoint);

        return seen;
    }

    std::string partText (const StandinClient::Request& request, const std::string& name)
    {
        // A missing multipart part becomes "<missing>". A comparison with an expected id then
        // fails with a readable value instead of dereferencing null.
        const auto* part = request.part (name);
        return part != nullptr ? part->data : "<missing>";
    }

    /** A signed-in stand-in, scripted dialogs and the page. */
    struct SignedInPage
    {
        // Members are built in declaration order. The signed-in account and its home folder exist
        // before the dialog installation and the page, and the page is destroyed first.
        SignedInStandin user;
        ScriptedDialogs::Installation dialogs;
        UploadPageHarness ui;

        juce::File folder() const { return user.home.folder(); }

        void select (const juce::Array<juce::File>& files)
        {
            // ASSERT_* inside this void helper only returns from the helper. A test whose
            // selection failed carries on and fails at a later check instead.
            dialogs->answerOpenChooser (files);
            ASSERT_TRUE (ui.click ("SELECT RINS"));
            // Rows are found by a file's full path. The row of the last chosen file appearing is
            // taken as the sign that the chooser's answer was handled.
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ui.find (files.getLast().getFullPathName()) != nullptr; }));
        }

        /** Attaches images to a row and answers the attribution question. */
        void attach (const juce::String& rowId, const juce::String& buttonId,
                     const juce::Array<juce::File>& images, bool wantsAttribution)
        {
            // Both answers are queued before the click, in the order the page asks: first the
            // files to attach, then whether to credit them. A "yes" opens the "Image Attribution"
            // box, which the caller fills or cancels after this returns.
            dialogs->answerOpenChooser (images);
            dialogs->answerQuestion (wantsAttribution);
            ASSERT_TRUE (ui.click (rowId, buttonId));
            // Lets the chooser and question callbacks run before the caller looks at the page.
            ui.pump();
        }

        bool waitForMessage()
        {
            // True once any message box has been recorded. Tests that expect more than one message
            // compare the count themselves.
            return UploadPageHarness::pumpUntil ([this] { return ! dialogs->messages().empty(); });
        }
    };

    // Two files of one release, tracks 1 and 2 on disc 1, so selecting both gives a single release
    // row. The fields run title, release title, release artist, release date, track number, disc
    // number, the same positions as the File rows of the checks' tests.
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

    // Same release title and artist, so there is a "Release 1" row and no "Release 2".
    t.select ({ first, second });
    ASSERT_NE (t.ui.find ("Release 1"), nullptr);
    EXPECT_EQ (t.ui.find ("Release 2"), nullptr);

    // The photo goes on the first file's row with "yes" to the credit question. The attribution
    // box opens, and both its fields are filled before OK closes it.
    t.attach (first.getFullPathName(), "Attach Image", { photo }, true);
    ASSERT_TRUE (t.ui.isShown ("Image Attribution"));
    UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution"), "Photo: Lee Park");
    UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution Link"), "https://example.org/lee");
    ASSERT_TRUE (t.ui.click ("Image Attribution", "OK"));
    EXPECT_FALSE (t.ui.isShown ("Image Attribution"));

    // Two images go on the release row with "no". The expected requests below show that only the
    // first, the cover, goes up for the release; the second appears in no request.
    t.attach ("Release 1", "Attach Images", { cover, back }, false);

    ASSERT_TRUE (t.ui.click ("Release 1", "Add Description"));
    ASSERT_TRUE (t.ui.isShown ("Description"));
    UploadPageHarness::type (t.ui.find ("Description", "Description Text"), "A record of long drives.");
    ASSERT_TRUE (t.ui.click ("Description", "Save"));
    EXPECT_FALSE (t.ui.isShown ("Description"));

    // Two comma-separated addresses. The body check below expects them joined by a bare comma,
    // with the space after the comma dropped.
    UploadPageHarness::type (t.ui.find ("Additional Emails for Notices"), "notice@example.org, label@example.org");
    ASSERT_TRUE (t.ui.click ("Make Private"));
    ASSERT_TRUE (t.ui.click ("Lock Editing"));

    // No consent has been ticked yet, so the upload button is still off. The run is started
    // through uploadVerifiedAs with the verification choice's label.
    EXPECT_FALSE (t.ui.uploadEnabled());
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());

    ASSERT_EQ (t.dialogs->messages().size(), 1u);
    EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");
    EXPECT_EQ (t.dialogs->messages()[0].text, "Your data was successfully uploaded");
    // Both questions are the attribution question: "yes" for the photo and "no" for the release
    // images. There is no "Multiple Releases" question, since both files share one release.
    EXPECT_TRUE (t.dialogs->questions().size() == 2u);

    // Two look-ups for the two files and one batch request come first. Then each file's create and
    // RIN file are sent. The first file's photo follows its own create, and the release cover
    // follows the second file's RIN file, the last file of the release.
    const std::vector<std::string> expected { "GET recordings", "GET recordings", "GET batch",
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
        // Both creates carry the same batch id, "1" in this run.
        EXPECT_EQ (recordings[i].header ("Publisher-Batch-Id"), "1");

        const auto body = jsonOf (recordings[i].body);
        EXPECT_EQ (body["title"].toString(), i == 0 ? "One" : "Two");
        // verification is JSON text held as a string inside the body, naming the chosen
        // verification.
        EXPECT_EQ (body["verification"].toString(), "{\"authorizing_agent\": \"1\"}");
        // "Make Private" sets is_public, is_searchable and is_viewable to "0", and "Lock Editing"
        // sets is_locked to "1", on each of the two creates.
        EXPECT_EQ (body["is_public"].toString(), "0");
        EXPECT_EQ (body["is_searchable"].toString(), "0");
        EXPECT_EQ (body["is_viewable"].toString(), "0");
        EXPECT_EQ (body["is_locked"].toString(), "1");
        EXPECT_EQ (body["emails"].toString(), "{  \"emails\": \"notice@example.org,label@example.org\"}");
        // The description entered once on the release row reaches the album of both recordings.
        EXPECT_EQ (body["albums"][0]["notes"].toString(), "A record of long drives.");

        // The RIN post refers to the recording by the numeric "id" of its create's reply. Image
        // posts below use the "hashid" instead.
        EXPECT_EQ (partText (rins[i], "recording"), jsonOf (recordings[i].reply)["id"].toString().toStdString());
        ASSERT_NE (rins[i].part ("rin"), nullptr);
        EXPECT_EQ (rins[i].part ("rin")->data, bytesOf (i == 0 ? first : second));
    }

    const auto firstReply = jsonOf (recordings[0].reply);
    // The photo is tied to the first recording's hashid. The cover is tied to the release hashid
    // taken from that same first reply, although it is posted after the second create.
    EXPECT_EQ (partText (images[0], "recording"), firstReply["hashid"].toString().toStdString());
    ASSERT_NE (images[0].part ("image"), nullptr);
    EXPECT_EQ (images[0].part ("image")->data, bytesOf (photo));

    EXPECT_EQ (partText (images[1], "album"), firstReply["albums"][0]["hashid"].toString().toStdString());
    ASSERT_NE (images[1].part ("image"), nullptr);
    EXPECT_EQ (images[1].part ("image")->data, bytesOf (cover));

    // The typed credit and link reach only the photo. The cover, answered "no", is stored with an
    // empty attribution.
    const auto stored = t.user.standin.images();
    ASSERT_EQ (stored.size(), 2u);
    EXPECT_EQ (stored[0].attribution, "Photo: Lee Park");
    EXPECT_EQ (stored[0].attributionLink, "https://example.org/lee");
    EXPECT_EQ (stored[1].attribution, "");

    // After a success the page is empty again.
    EXPECT_EQ (t.ui.find (first.getFullPathName()), nullptr);
    // A full success clears the file rows and the release row, turns the button off and unticks
    // toggles such as "Lock Editing".
    EXPECT_EQ (t.ui.find ("Release 1"), nullptr);
    EXPECT_FALSE (t.ui.uploadEnabled());
    EXPECT_FALSE (dynamic_cast<juce::Button*> (t.ui.find ("Lock Editing"))->getToggleState());
}

//==============================================================================
TEST (UploadContainer, VerificationOverlayRequiresAChoiceAndForgetsItWhenClosed)
{
    SignedInPage t;
    t.select ({ writeRin (t.folder(), "one.rin", roadsOne) });

    // Ticking the consents turns the button on. UPLOAD then opens the verification box instead of
    // sending anything.
    t.ui.giveConsents();
    ASSERT_TRUE (t.ui.uploadEnabled());
    ASSERT_TRUE (t.ui.click ("UPLOAD"));
    ASSERT_TRUE (t.ui.isShown ("Verification"));

    // OK with no choice keeps the box open and makes its error line visible.
    ASSERT_TRUE (t.ui.click ("Verification", "OK"));
    EXPECT_TRUE (t.ui.isShown ("Verification"));
    EXPECT_TRUE (t.ui.find ("Verification", "Verification Error")->isVisible());

    auto* agent = dynamic_cast<juce::Button*> (t.ui.find ("Verification", "Authorizing Agent"));
    auto* published = dynamic_cast<juce::Button*> (t.ui.find ("Verification", "Physically Published Details"));
    // The two choices exclude each other: ticking the second unticks the first.
    ASSERT_TRUE (t.ui.click (agent));
    ASSERT_TRUE (t.ui.click (published));
    EXPECT_FALSE (agent->getToggleState());
    EXPECT_TRUE (published->getToggleState());

    // CANCEL closes the box and clears the choice. When it opens again, the error line is hidden
    // and nothing is ticked, so an earlier choice cannot carry into the next upload.
    ASSERT_TRUE (t.ui.click ("Verification", "CANCEL"));
    EXPECT_FALSE (t.ui.isShown ("Verification"));
    EXPECT_FALSE (published->getToggleState());

    ASSERT_TRUE (t.ui.click ("UPLOAD"));
    EXPECT_TRUE (t.ui.isShown ("Verification"));
    EXPECT_FALSE (t.ui.find ("Verification", "Verification Error")->isVisible());
    EXPECT_FALSE (agent->getToggleState() || published->getToggleState());

    // Nothing was sent and no message was shown: the box alone never starts a run.
    ASSERT_TRUE (t.ui.settle());
    EXPECT_TRUE (t.user.standin.journal().empty());
    EXPECT_TRUE (t.dialogs->messages().empty());
}

TEST (UploadContainer, LockingIsRefusedForCreditsTakenFromPublishedDetails)
{
    SignedInPage t;
    t.select ({ writeRin (t.folder(), "one.rin", roadsOne) });
    // With "Lock Editing" on, verifying by published details is refused with a warning before any
    // request. The selection stays and the button stays on for another try.
    ASSERT_TRUE (t.ui.click ("Lock Editing"));

    t.ui.uploadVerifiedAs ("Physically Published Details");
    ASSERT_TRUE (t.waitForMessage());

    const std::vector<ScriptedDialogs::Message> expected {
        { juce::MessageBoxIconType::WarningIcon, "Cannot Lock Entry", "Only Authorizing Agents can lock an entry." }
    };
    EXPECT_EQ (t.dialogs->messages(), expected);

    ASSERT_TRUE (t.ui.settle());
    EXPECT_TRUE (t.user.standin.journal().empty());
    EXPECT_TRUE (t.ui.uploadEnabled());
    EXPECT_NE (t.ui.find ("Release 1"), nullptr);
}

TEST (UploadContainer, MultipleReleasesAreUploadedOnlyWhenConfirmed)
{
    // Runs once declining and once confirming "Multiple Releases Selected". The page asks this
    // before sending because the two files are on different releases.
    for (const auto confirmed : { false, true })
    {
        SCOPED_TRACE (confirmed ? "confirmed" : "declined");
        SignedInPage t;
        t.select ({ writeRin (t.folder(), "one.rin", roadsOne),
                    writeRin (t.folder(), "other.rin", { "Other", "Rivers", "Ada Lane", "2023-01-01", "1", "1" }) });
        ASSERT_NE (t.ui.find ("Release 2"), nullptr);

        // Queued before the run, since the question comes before any request.
        t.dialogs->answerQuestion (confirmed);
        t.ui.uploadVerifiedAs ("Authorizing Agent");

        if (confirmed)
            ASSERT_TRUE (t.waitForMessage());
        else
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->questions().size() == 1u; }));

        // One more pump, so that a second question, if the page asked one, is recorded before the
        // count is checked.
        UploadPageHarness::pump();
        ASSERT_EQ (t.dialogs->questions().size(), 1u);
        EXPECT_EQ (t.dialogs->questions()[0].title, "Multiple Releases Selected");
        EXPECT_EQ (t.dialogs->questions()[0].text,
                   "You have selected to upload RIN files from multiple releases. Are you sure this is what you want to do?");
        // Declined: nothing is sent and the button stays on with the selection. Confirmed: both
        // files are created and the page empties, which turns the button off.
        EXPECT_EQ (t.user.standin.journalFor ("POST surge/recordings").size(), confirmed ? 2u : 0u);
        EXPECT_EQ (t.dialogs->messages().size(), confirmed ? 1u : 0u);
        EXPECT_EQ (t.ui.uploadEnabled(), ! confirmed);
    }
}

TEST (UploadContainer, ServerMessageIsShownAndTheSelectionStays)
{
    SignedInPage t;
    const auto file = writeRin (t.folder(), "one.rin", roadsOne);
    t.select ({ file });
    // The first create fails with 422 and a message. The page shows that message as it came and
    // asks nothing about logs. The file stays selected, but every consent is unticked, so the
    // button stays off until they are ticked again.
    t.user.standin.failNext ("POST surge/recordings", 1, 422,
                             R"({"response":422,"message":"The title field is required."})");

    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());

    const std::vector<ScriptedDialogs::Message> expected {
        { juce::MessageBoxIconType::NoIcon, "An error occurred", "The title field is required." }
    };
    EXPECT_EQ (t.dialogs->messages(), expected);
    EXPECT_TRUE (t.dialogs->questions().empty());

    EXPECT_NE (t.ui.find (file.getFullPathName()), nullptr);
    EXPECT_FALSE (t.ui.uploadEnabled());

    for (const auto& id : UploadPageHarness::consentIds())
        EXPECT_FALSE (dynamic_cast<juce::Button*> (t.ui.find (id))->getToggleState());
}

TEST (UploadContainer, ServerErrorOffersTheLogWhichCarriesNoSecret)
{
    SignedInPage t;
    t.select ({ writeRin (t.folder(), "one.rin", roadsOne) });
    // A 500 is reported with its status and message, and the page offers to send the logs. The
    // queued "yes" makes it post one.
    t.user.standin.failNext ("POST surge/recordings", 1, 500, R"({"response":500,"message":"Server Error"})");

    t.dialogs->answerQuestion (true);
    t.ui.uploadVerifiedAs ("Authorizing Agent");

    // First waits for the log post, then until no modal component is left, so the question and the
    // progress window are gone before the checks.
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ! t.user.standin.journalFor ("POST log").empty(); }));
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));

    ASSERT_EQ (t.dialogs->questions().size(), 1u);
    EXPECT_EQ (t.dialogs->questions()[0].title, "An error occurred");
    EXPECT_EQ (t.dialogs->questions()[0].text, "The upload failed: the service answered with the status 500 (\"Server Error\").\n\n"
                                               "Would you like to send the error logs to be reviewed?");
    EXPECT_TRUE (t.dialogs->messages().empty());

    const auto logs = t.user.standin.journalFor ("POST log");
    ASSERT_EQ (logs.size(), 1u);
    const auto* log = logs[0].part ("log");
    ASSERT_NE (log, nullptr);
    // The log must name the endpoint that failed. It must hold neither the session token nor the
    // account's password, both searched for as raw text.
    EXPECT_NE (log->data.find ("surge/recordings"), std::string::npos);
    EXPECT_EQ (log->contentType, "application/octet-stream");
    EXPECT_EQ (log->data.find (t.user.session.token), std::string::npos);
    EXPECT_EQ (log->data.find ("pw-of-ada"), std::string::npos);
}

TEST (UploadContainer, RetryAfterReplacingAnImageSendsTheNewImage)
{
    SignedInPage t;
    const auto file = writeRin (t.folder(), "one.rin", roadsOne);
    const auto oldImage = writePng (t.folder(), "old.png", juce::Colours::red);
    const auto newImage = writePng (t.folder(), "new.png", juce::Colours::yellow, 12);

    t.select ({ file });
    t.attach (file.getFullPathName(), "Attach Image", { oldImage }, false);
    // Only the image post fails. The create and the RIN file went up, so the message names the
    // file as published without its image and keeps it selected.
    t.user.standin.failNext ("POST images", 1, 422, R"({"response":422,"message":"The image could not be read."})");

    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    EXPECT_EQ (t.dialogs->messages()[0].text, "The image could not be read.\n\n"
                                              "\"one.rin\" was published without its image. "
                                              "Uploading again sends only what did not go up.");
    EXPECT_NE (t.ui.find (file.getFullPathName()), nullptr);

    // The recording and its RIN file went up: the file stays in the
    // selection only for its image, and the retry sends nothing else.
    t.attach (file.getFullPathName(), "Attach Image", { newImage }, false);
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->messages().size() == 2; }));
    EXPECT_EQ (t.dialogs->messages()[1].title, "Success!");

    // Two image posts, old then new, but one create and one RIN file in all. The retry sent only
    // the image the first run lacked.
    const auto images = t.user.standin.journalFor ("POST images");
    ASSERT_EQ (images.size(), 2u);
    EXPECT_EQ (images[0].part ("image")->data, bytesOf (oldImage));
    EXPECT_EQ (images[1].part ("image")->data, bytesOf (newImage));
    EXPECT_EQ (t.user.standin.journalFor ("POST surge/recordings").size(), 1u);
    EXPECT_EQ (t.user.standin.journalFor ("POST rin").size(), 1u);
}

TEST (UploadContainer, NoToTheAttributionQuestionDropsTheWaitingImagesOfEveryRow)
{
    SignedInPage t;
    const auto first = writeRin (t.folder(), "one.rin", roadsOne);
    const auto second = writeRin (t.folder(), "two.rin", roadsTwo);
    const auto firstImage = writePng (t.folder(), "first.png", juce::Colours::red);
    const auto secondImage = writePng (t.folder(), "second.png", juce::Colours::blue);
    t.select ({ first, second });

    // A cancelled attribution leaves the first row's image waiting; the "No"
    // asked after the second row's attach drops it too.
    t.attach (first.getFullPathName(), "Attach Image", { firstImage }, true);
    ASSERT_TRUE (t.ui.click ("Image Attribution", "CANCEL"));
    t.attach (second.getFullPathName(), "Attach Image", { secondImage }, false);

    // The second row gets the same image again, this time with "yes" and a typed credit.
    t.attach (second.getFullPathName(), "Attach Image", { secondImage }, true);
    UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution"), "Second's credit");
    ASSERT_TRUE (t.ui.click ("Image Attribution", "OK"));

    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");

    // Both images go up. The first row's goes without the credit it never got, and the second
    // row's goes with the credit typed last; its two attachments of one image give a single stored
    // image.
    const auto stored = t.user.standin.images();
    ASSERT_EQ (stored.size(), 2u);
    EXPECT_EQ (stored[0].attribution, "");
    EXPECT_EQ (stored[1].attribution, "Second's credit");
}

TEST (UploadContainer, LeavingThePageEmptiesItWithTheAttributionsOfItsImages)
{
    SignedInPage t;
    const auto file = writeRin (t.folder(), "one.rin", roadsOne);
    const auto photo = writePng (t.folder(), "photo.png", juce::Colours::red);

    t.select ({ file });
    t.attach (file.getFullPathName(), "Attach Image", { photo }, true);
    UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution"), "Photo: Lee Park");
    ASSERT_TRUE (t.ui.click ("Image Attribution", "OK"));

    UploadPageHarness::type (t.ui.find ("Additional Emails for Notices"), "notice@example.org");
    ASSERT_TRUE (t.ui.click ("Make Private"));
    t.ui.giveConsents();
    ASSERT_TRUE (t.ui.uploadEnabled());

    // Another component is shown in the viewport and then the page again, as when the user leaves
    // and returns. That empties the rows, the release row, "Make Private", the extra emails and
    // every consent.
    juce::Component otherPage;
    t.ui.viewport.setViewedComponent (&otherPage, false);
    t.ui.viewport.setViewedComponent (&t.ui.page, false);

    EXPECT_EQ (t.ui.find (file.getFullPathName()), nullptr);
    EXPECT_EQ (t.ui.find ("Release 1"), nullptr);
    EXPECT_FALSE (t.ui.uploadEnabled());
    EXPECT_FALSE (dynamic_cast<juce::Button*> (t.ui.find ("Make Private"))->getToggleState());
    EXPECT_TRUE (dynamic_cast<juce::TextEditor*> (t.ui.find ("Additional Emails for Notices"))->isEmpty());

    for (const auto& id : UploadPageHarness::consentIds())
        EXPECT_FALSE (dynamic_cast<juce::Button*> (t.ui.find (id))->getToggleState());

    // The same image attached again, answered "No", goes up without a credit.
    t.select ({ file });
    t.attach (file.getFullPathName(), "Attach Image", { photo }, false);
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");

    const auto posts = t.user.standin.journalFor ("POST images");
    ASSERT_EQ (posts.size(), 1u);
    // The image request carries no query string, so nothing of the forgotten credit travels with
    // it.
    EXPECT_EQ (posts[0].query, "");
    const auto stored = t.user.standin.images();
    ASSERT_EQ (stored.size(), 1u);
    EXPECT_EQ (stored[0].attribution, "");
}

TEST (UploadContainer, AnAttributionBelongsToTheImagesItWasTypedForInOneUpload)
{
    // Each case attaches the photo to the file row and the cover to the
    // release row, answering as listed; the credits that go up follow.
    struct Step { const char* row; bool yes; const char* typed; };   // typed null: "CANCEL"
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::string photoCredit, coverCredit;
    };

    // In the second case the photo is first credited, then attached again with "no", and goes up
    // with an empty credit. In the third, two credits for the same photo leave only the later one.
    // Every case ends with the photo on the recording and the cover on the album.
    const std::vector<Case> cases {
        { "a cancelled box leaves its images without credit",
          { { "file", true, nullptr }, { "release", true, "Cover: Kim" } }, "", "Cover: Kim" },
        { "\"No\" after a credit for the same image takes the credit back",
          { { "file", true, "Photo: Lee" }, { "file", false, nullptr }, { "release", true, "Cover: Kim" } }, "", "Cover: Kim" },
        { "a later credit for the same image replaces the earlier",
          { { "file", true, "Photo: Lee" }, { "file", true, "Photo: Lee Park" }, { "release", false, nullptr } }, "Photo: Lee Park", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInPage t;
        const auto file = writeRin (t.folder(), "one.rin", roadsOne);
        const auto photo = writePng (t.folder(), "photo.png", juce::Colours::red);
        const auto cover = writePng (t.folder(), "cover.png", juce::Colours::green);
        t.select ({ file });

        for (const auto& step : c.steps)
        {
            // A "file" step attaches the photo to the file row through "Attach Image". Any other
            // step attaches the cover to "Release 1" through "Attach Images".
            const auto onFile = juce::String (step.row) == "file";
            t.attach (onFile ? file.getFullPathName() : juce::String ("Release 1"),
                      onFile ? "Attach Image" : "Attach Images", { onFile ? photo : cover }, step.yes);

            // A "no" opens no box, so the step ends there.
            if (! step.yes)
                continue;

            ASSERT_TRUE (t.ui.isShown ("Image Attribution"));

            if (step.typed == nullptr)
            {
                ASSERT_TRUE (t.ui.click ("Image Attribution", "CANCEL"));
                continue;
            }

            UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution"), step.typed);
            ASSERT_TRUE (t.ui.click ("Image Attribution", "OK"));
        }

        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (t.waitForMessage());
        EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");

        const auto posts = t.user.standin.journalFor ("POST images");
        // One image per owner: first the photo on the recording, then the cover on the album.
        ASSERT_EQ (posts.size(), 2u);
        EXPECT_NE (posts[0].part ("recording"), nullptr);
        EXPECT_NE (posts[1].part ("album"), nullptr);

        const auto stored = t.user.standin.images();
        ASSERT_EQ (stored.size(), 2u);
        EXPECT_EQ (stored[0].data, bytesOf (photo));
        EXPECT_EQ (stored[0].attribution, c.photoCredit);
        EXPECT_EQ (stored[1].data, bytesOf (cover));
        EXPECT_EQ (stored[1].attribution, c.coverCredit);
    }
}

TEST (UploadContainer, UnexplainedFailuresSayTheUploadFailedAndOfferTheLog)
{
    const juce::String question ("\n\nWould you like to send the error logs to be reviewed?");
    const juce::String mayHave ("\"one.rin\" may have been published: the upload ended before the service answered for it. "
                                "Before it is sent again, it is looked for among your published recordings. "
                                "Uploading again sends only what did not go up.");

    // A status of 0 is this table's mark for a dropped connection instead of an answer.
    struct Case { const char* name; int status; const char* body; juce::String text; };
    // With a message, the text quotes it after the status. Without one, as in the 422 case, it
    // stops at "status 422.". No answer at all adds the "may have been published" paragraph before
    // the log question.
    const std::vector<Case> cases {
        { "400 with a message", 400, R"({"response":400,"message":"Bad request."})",
          "The upload failed: the service answered with the status 400 (\"Bad request.\")." + question },
        { "500 with a message", 500, R"({"response":500,"message":"Server Error"})",
          "The upload failed: the service answered with the status 500 (\"Server Error\")." + question },
        { "another status without a message", 422, R"({"response":422})",
          "The upload failed: the service answered with the status 422." + question },
        { "no answer", 0, "", "The upload failed: the service did not answer.\n\n" + mayHave + question },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInPage t;
        t.select ({ writeRin (t.folder(), "one.rin", roadsOne) });

        // Drops the connection on the first create instead of answering with a status.
        if (c.status == 0)
            t.user.standin.closeConnectionOn ("POST surge/recordings", 1);
        else
            t.user.standin.failNext ("POST surge/recordings", 1, c.status, c.body);

        // "no" to the logs: afterwards no log post, no message box and the button off are
        // expected.
        t.dialogs->answerQuestion (false);
        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->questions().size() == 1; }));
        ASSERT_TRUE (t.ui.settle());

        EXPECT_EQ (t.dialogs->questions()[0].title, "An error occurred");
        EXPECT_EQ (t.dialogs->questions()[0].text, c.text);
        EXPECT_TRUE (t.dialogs->messages().empty());
        EXPECT_TRUE (t.user.standin.journalFor ("POST log").empty());
        EXPECT_FALSE (t.ui.uploadEnabled());
    }
}

TEST (UploadContainer, AnErrorPageIsReportedByItsStatusAndAReplyThatCannotBeReadIsSaidSo)
{
    const juce::String question ("\n\nWould you like to send the error logs to be reviewed?");

    // As nearly every real error page does, it holds hyphens before letters.
    const std::string errorPage = "<!DOCTYPE html><html><head><meta http-equiv=\"x-ua-compatible\" content=\"ie=edge\"></head>"
                                  "<body><h1>500 Internal Server Error</h1><p>request-id: 7f3c-a1</p></body></html>";

    // Each case injects one reply for the first create, with a chosen status, body and content
    // type.
    struct Case { const char* name; int status; std::string body; std::string type; juce::String text; };
    // An HTML body is never shown to the user: the page reports the status alone, with or without
    // a content type. A 200 whose JSON holds NaN cannot be read, so the file is reported as
    // possibly published.
    const Case cases[] = {
        { "an error page", 500, errorPage, "text/html",
          "The upload failed: the service answered with the status 500." + question },
        { "an error page without its type", 502, errorPage, "",
          "The upload failed: the service answered with the status 502." + question },
        { "NaN where JSON was due", 200, R"({"id":1,"hashid":"h1","tempo":NaN})", "application/json",
          "The upload failed: the service's reply could not be read.\n\n\"one.rin\" may have been published: the service's "
          "answer for it could not be read. Before it is sent again, it is looked for among your published recordings. "
          "Uploading again sends only what did not go up." + question },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInPage t;
        t.select ({ writeRin (t.folder(), "one.rin", roadsOne) });

        StandinClient::Failure failure;
        failure.endpoint = "POST surge/recordings";
        failure.status = c.status;
        failure.body = c.body;
        failure.contentType = c.type;
        t.user.standin.inject (failure);

        t.dialogs->answerQuestion (true);
        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ! t.user.standin.journalFor ("POST log").empty(); }));
        ASSERT_TRUE (t.ui.settle());

        ASSERT_EQ (t.dialogs->questions().size(), 1u);
        EXPECT_EQ (t.dialogs->questions()[0].text, c.text);

        // The log offered for review holds the page as it came.
        const auto logs = t.user.standin.journalFor ("POST log");
        const auto* log = logs.at (0).part ("log");
        ASSERT_NE (log, nullptr);

        // For the two error pages, the log must hold the page text as it came. The NaN case only
        // checks for the absent phrase below.
        if (c.status != 200)
        {
            EXPECT_NE (log->data.find (errorPage), std::string::npos) << log->data;
        }

        // In every case the log must not contain "The reply was refused".
        EXPECT_EQ (log->data.find ("The reply was refused"), std::string::npos);
    }
}

TEST (UploadContainer, AnUploadWithoutFilesSaysThatNothingWasUploaded)
{
    SignedInPage t;
    // With nothing selected, the run ends in a plain error message and asks no question.
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());

    EXPECT_EQ (t.dialogs->messages(),
               (std::vector<ScriptedDialogs::Message> { { juce::MessageBoxIconType::NoIcon, "An error occurred",
                                                          "No RIN file was selected, so nothing was uploaded." } }));
    EXPECT_TRUE (t.dialogs->questions().empty());
}

//==============================================================================
TEST (UploadContainer, AFileWithoutReleaseArtistKeepsTheCoverAndDescriptionOfItsRelease)
{
    SignedInPage t;
    // Files of other tools leave the release artist out when it is the
    // recording's artist; such a file and one that names it are one release.
    const auto older = writeRin (t.folder(), "older.rin", { "One", "Roads", "", "2024-03-01", "1", "1" });
    const auto newer = writeRin (t.folder(), "newer.rin", { "Two", "Roads", "Ada Lane", "2024-03-01", "2", "1" });
    const auto cover = writePng (t.folder(), "cover.png", juce::Colours::green);

    // The file without a release artist and the file that names it form one release row.
    t.select ({ older, newer });
    ASSERT_NE (t.ui.find ("Release 1"), nullptr);
    EXPECT_EQ (t.ui.find ("Release 2"), nullptr);

    t.attach ("Release 1", "Attach Images", { cover }, false);
    ASSERT_TRUE (t.ui.click ("Release 1", "Add Description"));
    UploadPageHarness::type (t.ui.find ("Description", "Description Text"), "Songs for the road.");
    ASSERT_TRUE (t.ui.click ("Description", "Save"));

    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    EXPECT_EQ (t.dialogs->messages()[0], (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, "Success!",
                                                                      "Your data was successfully uploaded" }));

    const auto recordings = t.user.standin.journalFor ("POST surge/recordings");
    ASSERT_EQ (recordings.size(), 2u);

    // Both creates name the recording artist as the album artist and carry the one description.
    for (const auto& request : recordings)
    {
        const auto album = jsonOf (request.body)["albums"][0];
        EXPECT_EQ (album["artist_name"].toString(), "Ada Lane");
        EXPECT_EQ (album["notes"].toString(), "Songs for the road.");
    }

    // The cover is posted once, to the release made by the first create.
    const auto releaseHashid = jsonOf (recordings[0].reply)["albums"][0]["hashid"].toString().toStdString();
    const auto images = t.user.standin.journalFor ("POST images");
    ASSERT_EQ (images.size(), 1u);
    EXPECT_EQ (partText (images[0], "album"), releaseHashid);
    EXPECT_EQ (images[0].part ("image")->data, bytesOf (cover));

    // The service ends up holding one release with the description, not two.
    const auto store = t.user.standin.store();
    ASSERT_EQ (store["releases"].size(), 1);
    EXPECT_EQ (store["releases"][0]["notes"].toString(), "Songs for the road.");
}

TEST (UploadContainer, EachSelectedReleaseGetsItsOwnCover)
{
    SignedInPage t;
    const auto roads = writeRin (t.folder(), "roads.rin", roadsOne);
    const auto rivers = writeRin (t.folder(), "rivers.rin", { "Other", "Rivers", "Bo Reed", "2023-01-01", "1", "1" });
    const auto roadsCover = writePng (t.folder(), "roads.png", juce::Colours::green);
    const auto riversCover = writePng (t.folder(), "rivers.png", juce::Colours::blue);

    t.select ({ roads, rivers });
    // One cover per row, "Release 1" for the first selected release and "Release 2" for the
    // second.
    t.attach ("Release 1", "Attach Images", { roadsCover }, false);
    t.attach ("Release 2", "Attach Images", { riversCover }, false);

    t.dialogs->answerQuestion (true);   // "Multiple Releases Selected"
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");

    // Each release has a single file here, so its cover follows that file's RIN file directly.
    const std::vector<std::string> expected { "GET recordings", "GET recordings", "GET batch",
                                              "POST surge/recordings", "POST rin", "POST images",
                                              "POST surge/recordings", "POST rin", "POST images" };
    EXPECT_EQ (requestsOf (t.user.standin.journal()), expected);

    const auto recordings = t.user.standin.journalFor ("POST surge/recordings");
    const auto images = t.user.standin.journalFor ("POST images");
    ASSERT_EQ (recordings.size(), 2u);
    ASSERT_EQ (images.size(), 2u);

    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        // Each cover goes to the album hashid of the create made for its own release.
        EXPECT_EQ (partText (images[i], "album"), jsonOf (recordings[i].reply)["albums"][0]["hashid"].toString().toStdString());
        EXPECT_EQ (images[i].part ("image")->data, bytesOf (i == 0 ? roadsCover : riversCover));
    }
}

TEST (UploadContainer, AFileThatCannotBeReadStopsTheUploadBeforeAnyRequest)
{
    SignedInPage t;
    const auto good = writeRin (t.folder(), "one.rin", roadsOne);
    const auto broken = writeRin (t.folder(), "two.rin", roadsTwo);
    t.select ({ good, broken });

    // Spoilt after it was selected, by another program.
    ASSERT_TRUE (broken.replaceWithText ("this is no RIN file"));

    // Every file is read before the first request. The journal stays empty, the message quotes the
    // broken file's full path, and the readable file stays selected.
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    ASSERT_TRUE (t.ui.settle());

    EXPECT_EQ (t.dialogs->messages(),
               (std::vector<ScriptedDialogs::Message> { { juce::MessageBoxIconType::NoIcon, "An error occurred",
                                                          "Could not read the file " + broken.getFullPathName().quoted()
                                                              + ". Nothing was uploaded." } }));
    EXPECT_TRUE (t.user.standin.journal().empty());
    EXPECT_NE (t.ui.find (good.getFullPathName()), nullptr);
}

TEST (UploadContainer, TheChecksOfTheSelectionStopUploadWithTheirMessageOrLetTheVerificationShow)
{
    using Message = ScriptedDialogs::Message;
    const auto datesDiffer = Message { juce::MessageBoxIconType::WarningIcon, "Inconsistent Release Dates Detected",
                                       "There are conflicting release dates entered for the album: Roads by Ada. "
                                       "Please check the RIN files associated with this album to make sure the dates are correct." };
    // The track message is describeTrackConflicts' block for the release, followed by two newlines
    // and the instruction. The date warning carries a warning icon; the track message has none.
    const auto tracksClash = Message { juce::MessageBoxIconType::NoIcon, "Conflicting track numbers found",
                                       "\nConflicting track numbers on Roads by Ada:\n\nTwo - Track #1\n"
                                       "\n\nPlease return to Prepare Credits and make sure all track numbers are correct" };

    // The checks themselves are tested on their own; here, what the page
    // gives them (its release rows, the files it reads) and does with them.
    struct Case { const char* name; std::vector<Track> files; std::optional<Message> expected; };
    // In "the dates are looked at first", the files clash on track 1 and also disagree on dates (a
    // dated file followed by an empty date). Only the date warning appears. The last case passes
    // because its rows keep the two artists' releases apart.
    const Case cases[] = {
        { "nothing selected", {}, std::nullopt },
        { "dates that differ", { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "2024-04-01", "2", "1" } },
          datesDiffer },
        { "tracks that clash", { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "2024-03-01", "1", "1" } },
          tracksClash },
        { "the dates are looked at first", { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "", "1", "1" } },
          datesDiffer },
        { "the page's rows keep two artists' releases of a title apart",
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Bo", "2024-05-01", "1", "1" } },
          std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // No signed-in account is needed: each case stops at a check's message or at the
        // verification box, before any request.
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        UploadPageHarness ui;

        juce::Array<juce::File> files;

        for (size_t i = 0; i < c.files.size(); ++i)
            files.add (writeRin (home.folder(), "file" + juce::String ((int) i) + ".rin", c.files[i]));

        // With no files the chooser is skipped. The empty selection passes both checks and reaches
        // verification.
        if (! files.isEmpty())
        {
            dialogs->answerOpenChooser (files);
            ASSERT_TRUE (ui.click ("SELECT RINS"));
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ui.find (files.getLast().getFullPathName()) != nullptr; }));
        }

        ui.giveConsents();
        ASSERT_TRUE (ui.click ("UPLOAD"));

        if (c.expected.has_value())
        {
            EXPECT_EQ (dialogs->messages(), std::vector<Message> { *c.expected });
            EXPECT_FALSE (ui.isShown ("Verification"));
            // After a check stops the run, the button stays on for another try.
            EXPECT_TRUE (ui.uploadEnabled());
        }
        else
        {
            EXPECT_TRUE (dialogs->messages().empty());
            EXPECT_TRUE (ui.isShown ("Verification"));
        }
    }
}

TEST (UploadContainer, RemovingAFileKeepsTheImagesOfTheOtherRows)
{
    SignedInPage t;
    const auto first = writeRin (t.folder(), "one.rin", roadsOne);
    const auto second = writeRin (t.folder(), "two.rin", roadsTwo);
    const auto firstPhoto = writePng (t.folder(), "first.png", juce::Colours::red);
    const auto secondPhoto = writePng (t.folder(), "second.png", juce::Colours::blue, 10);
    const auto cover = writePng (t.folder(), "cover.png", juce::Colours::green, 12);

    t.select ({ first, second });
    t.attach (first.getFullPathName(), "Attach Image", { firstPhoto }, false);
    t.attach (second.getFullPathName(), "Attach Image", { secondPhoto }, false);
    t.attach ("Release 1", "Attach Images", { cover }, false);

    // Removing the first file must not take the second row's photo or the release cover with it.
    ASSERT_TRUE (t.ui.click (first.getFullPathName(), "Remove RIN"));
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.ui.find (first.getFullPathName()) == nullptr; }));

    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");

    // One create, for the second file. Its photo goes to that recording's hashid and the cover to
    // the album hashid of the same reply.
    const auto recordings = t.user.standin.journalFor ("POST surge/recordings");
    const auto images = t.user.standin.journalFor ("POST images");
    ASSERT_EQ (recordings.size(), 1u);
    ASSERT_EQ (images.size(), 2u);
    EXPECT_EQ (partText (images[0], "recording"), jsonOf (recordings[0].reply)["hashid"].toString().toStdString());
    EXPECT_EQ (images[0].part ("image")->data, bytesOf (secondPhoto));
    EXPECT_EQ (partText (images[1], "album"), jsonOf (recordings[0].reply)["albums"][0]["hashid"].toString().toStdString());
    EXPECT_EQ (images[1].part ("image")->data, bytesOf (cover));
}

TEST (UploadContainer, ACancelledUploadOrLogUploadIsSaidAndNeverASuccess)
{
    SignedInPage t;
    const juce::Array<juce::File> files { writeRin (t.folder(), "one.rin", roadsOne),
                                          writeRin (t.folder(), "two.rin", roadsTwo) };
    t.select (files);

    // The service holds the second recording until the user has cancelled,
    // then drops it unanswered.
    t.user.standin.holdNext ("POST surge/recordings", 2, true);
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    // Waits until the second create has reached the service, then cancels the progress window
    // while that request is held.
    ASSERT_TRUE (t.user.standin.waitForCall ("POST surge/recordings", 2));
    ASSERT_TRUE (cancelProgressWindow());
    ASSERT_TRUE (t.waitForMessage());
    // release lets the held request go and is expected to report one.
    EXPECT_EQ (t.user.standin.release ("POST surge/recordings"), 1);

    EXPECT_EQ (t.dialogs->messages().back(),
               (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, "Cancelled",
                                           "The upload was cancelled.\n\n"
                                           "Published before the upload was cancelled, and taken out of the selection: \"one.rin\". "
                                           "\"two.rin\" may have been published: the upload ended before the service "
                                           "answered for it. Before it is sent again, it is looked for among your "
                                           "published recordings. Uploading again sends only what did not go up." }));
    EXPECT_TRUE (t.dialogs->questions().empty());
    // "one.rin" went up whole and leaves the selection; "two.rin" stays for the next run.
    EXPECT_EQ (t.ui.find (files[0].getFullPathName()), nullptr);
    EXPECT_NE (t.ui.find (files[1].getFullPathName()), nullptr);

    // The retry asks first, since the service does not show the recording
    // it dropped, and the user uploads it as new; that fails, and the user
    // agrees to send the logs, then cancels that too.
    t.user.standin.failNext ("POST surge/recordings", 1, 500, R"({"response":500,"message":"Server Error"})");
    t.user.standin.holdNext ("POST log");
    t.dialogs->answerQuestion (true);
    t.dialogs->answerQuestion (true);
    // The next run starts only once the previous progress window is gone.
    ASSERT_TRUE (waitUntilNoProgressWindow());
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.user.standin.waitForCall ("POST log"));
    ASSERT_TRUE (cancelProgressWindow());
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->messages().size() == 2; }));
    // The log post was held as well. Cancelling it ends in a "Cancelled" message that says the
    // logs were not sent.
    EXPECT_EQ (t.user.standin.release ("POST log"), 1);

    EXPECT_EQ (t.dialogs->messages().back(),
               (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, "Cancelled", "The error logs were not sent." }));
    EXPECT_EQ (t.user.standin.journalFor ("POST log").size(), 1u);

    // No message of either run may be a success.
    for (const auto& message : t.dialogs->messages())
        EXPECT_NE (message.title, "Success!");
}

//==============================================================================
namespace
{
    const Track roadsThree { "Three", "Roads", "Ada Lane & Friends", "2024-03-01", "3", "1" };

    /** Three files of one release, each with its photo, and the release's cover. */
    struct ThreeSongs
    {
        // Holds the page by reference, so it must not outlive the SignedInPage it was made with.
        explicit ThreeSongs (SignedInPage& page)
            : t (page)
        {
            files = { writeRin (t.folder(), "one.rin", roadsOne),
                      writeRin (t.folder(), "two.rin", roadsTwo),
                      writeRin (t.folder(), "three.rin", roadsThree) };

            // Different colours make the three photos' bytes differ, so each stored image can be
            // matched to its file by its bytes.
            const juce::Colour colours[] = { juce::Colours::red, juce::Colours::yellow, juce::Colours::blue };

            for (int i = 0; i < 3; ++i)
                photos.add (writePng (t.folder(), "photo" + juce::String (i) + ".png", colours[i], 8 + i));

            cover = writePng (t.folder(), "cover.png", juce::Colours::green, 20);
        }

        /** Selects the files, or those of them still missing, with their images. */
        void select()
        {
            t.select (files);

            // Each photo is attached to its own file row with no credit, and then the cover goes
            // on the one release row.
            for (int i = 0; i < 3; ++i)
                t.attach (files[i].getFullPathName(), "Attach Image", { photos[i] }, false);

            t.attach ("Release 1", "Attach Images", { cover }, false);
        }

        SignedInPage& t;
        juce::Array<juce::File> files;
        juce::Array<juce::File> photos;
        juce::File cover;
    };
}

TEST (UploadContainer, EachRecordingIsCreatedOnceWhicheverWayTheUploadIsRetried)
{
    // Six ways the first run is cut off at the second file; each is followed by a retry.
    enum class Way { refusedSamePage, samePage, afterLeavingThePage, afterCancel, afterDroppedLineKept, afterDroppedLineLost };

    const juce::String published1 ("Published before the failure, and taken out of the selection: \"one.rin\". ");
    const juce::String rinMissing ("\"two.rin\" was published without its RIN file. ");
    const juce::String mayHave ("\"two.rin\" may have been published: the upload ended before the service answered "
                                "for it. Before it is sent again, it is looked for among your published recordings. ");
    const juce::String again ("Uploading again sends only what did not go up.");
    const juce::String question ("\n\nWould you like to send the error logs to be reviewed?");

    // restOfTwo is what "two.rin" still lacks once its create is on the service. three is the
    // third file's create, RIN file and photo, then the release cover, which follows the release's
    // last file.
    const std::vector<std::string> restOfTwo { "POST rin", "POST images" };
    const std::vector<std::string> three { "POST surge/recordings", "POST rin", "POST images", "POST images" };
    // Every selected file is looked for among the published recordings
    // before anything is sent.
    auto join = [] (int lookUps, std::vector<std::vector<std::string>> parts)
    {
        // Worked example: join (2, { restOfTwo, three }) gives two "GET recordings", one "GET
        // batch", then "POST rin", "POST images" and the four requests of three.
        std::vector<std::string> all ((size_t) lookUps, "GET recordings");
        all.push_back ("GET batch");

        for (auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());

        return all;
    };

    struct Case
    {
        const char* name;
        Way way;
        juce::String told;                  // the failure's message or question
        std::vector<std::string> retry;     // the retry's requests
        juce::String success;
    };

    const juce::String uploaded ("Your data was successfully uploaded");

    // If the second create was refused, the retry must create "two.rin". If only its RIN file was
    // refused, the create is known and only the rest is sent. After leaving the page, all three
    // files are chosen again, so there are three look-ups, and "one.rin" is reported as already
    // published instead of being sent.
    const std::vector<Case> cases {
        { "recording refused, retried on the same page", Way::refusedSamePage,
          "The upload failed: the service answered with the status 500 (\"Server Error\").\n\n" + published1 + again + question,
          join (2, { { "POST surge/recordings" }, restOfTwo, three }), uploaded },
        { "RIN file refused, retried on the same page", Way::samePage,
          "The upload failed: the service answered with the status 500 (\"Server Error\").\n\n"
              + published1 + rinMissing + again + question,
          join (2, { restOfTwo, three }), uploaded },
        { "RIN file refused, retried after leaving the page and selecting all again", Way::afterLeavingThePage,
          "The upload failed: the service answered with the status 500 (\"Server Error\").\n\n"
              + published1 + rinMissing + again + question,
          join (3, { restOfTwo, three }),
          uploaded + "\n\nAlready published by an earlier upload, and not sent again: "
                     "\"one.rin\" as \"One\" by \"Ada Lane\" on \"Roads\"." },
        { "cancelled while the service held the recording", Way::afterCancel,
          "The upload was cancelled.\n\nPublished before the upload was cancelled, and taken out of the selection: "
          "\"one.rin\". " + mayHave + again,
          join (2, { restOfTwo, three }), uploaded },
        { "line dropped after the service kept the recording", Way::afterDroppedLineKept,
          "The upload failed: the service did not answer.\n\n" + published1 + mayHave + again + question,
          join (2, { restOfTwo, three }), uploaded },
        { "line dropped before the service kept it: asked, then uploaded as new", Way::afterDroppedLineLost,
          "The upload failed: the service did not answer.\n\n" + published1 + mayHave + again + question,
          join (2, { { "POST surge/recordings" }, restOfTwo, three }), uploaded },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInPage t;
        ThreeSongs songs (t);
        songs.select();

        StandinClient::Failure failure;
        failure.endpoint = "POST surge/recordings";
        // call = 2 aims the failure at the second create, that of "two.rin".
        failure.call = 2;

        switch (c.way)
        {
            case Way::refusedSamePage:
                t.user.standin.failNext ("POST surge/recordings", 2, 500, R"({"response":500,"message":"Server Error"})");
                break;
            case Way::samePage:
            case Way::afterLeavingThePage:
                t.user.standin.failNext ("POST rin", 2, 500, R"({"response":500,"message":"Server Error"})");
                break;
            case Way::afterCancel:
                // With handleFirst, the service stores the recording and then holds the reply
                // until the test cancels.
                failure.hold = true;
                failure.handleFirst = true;
                t.user.standin.inject (failure);
                break;
            case Way::afterDroppedLineKept:
                // With handleFirst and a closed connection, the recording is stored but the page
                // gets no answer.
                failure.closeConnection = true;
                failure.handleFirst = true;
                t.user.standin.inject (failure);
                break;
            // Without handleFirst, the connection is closed before the service stores the
            // recording, so its look-up finds nothing.
            case Way::afterDroppedLineLost:
                failure.closeConnection = true;
                t.user.standin.inject (failure);
                break;
        }

        // The cancelled run asks no log question, so only the other ways get a queued "no".
        if (c.way != Way::afterCancel)
            t.dialogs->answerQuestion (false);   // no log

        // The question count before the run, so that the wait below looks for exactly one new
        // question.
        const auto asked = t.dialogs->questions().size();
        t.ui.uploadVerifiedAs ("Authorizing Agent");

        if (c.way == Way::afterCancel)
        {
            ASSERT_TRUE (t.user.standin.waitForCall ("POST surge/recordings", 2));
            // Cancelling only once the store shows both recordings makes sure the held create was
            // handled before the cut.
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.user.standin.store()["recordings"].size() == 2; }));
            ASSERT_TRUE (cancelProgressWindow());
            ASSERT_TRUE (t.waitForMessage());
            EXPECT_EQ (t.user.standin.release ("POST surge/recordings"), 1);
            EXPECT_EQ (t.dialogs->messages().back().text, c.told);
        }
        else
        {
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->questions().size() == asked + 1; }));
            EXPECT_EQ (t.dialogs->questions().back().text, c.told);
        }

        // What went up whole left the selection; the rest stays, with its images.
        ASSERT_TRUE (waitUntilNoProgressWindow());
        EXPECT_EQ (t.ui.find (songs.files[0].getFullPathName()), nullptr);
        EXPECT_NE (t.ui.find (songs.files[1].getFullPathName()), nullptr);
        EXPECT_NE (t.ui.find (songs.files[2].getFullPathName()), nullptr);
        EXPECT_NE (t.ui.find ("Release 1"), nullptr);

        if (c.way == Way::afterLeavingThePage)
        {
            // Another page and back: the rest stays for the next try.
            juce::Component otherPage;
            t.ui.viewport.setViewedComponent (&otherPage, false);
            t.ui.viewport.setViewedComponent (&t.ui.page, false);
            EXPECT_NE (t.ui.find (songs.files[1].getFullPathName()), nullptr);
            EXPECT_NE (t.ui.find (songs.files[2].getFullPathName()), nullptr);
            ASSERT_EQ (t.ui.find (songs.files[0].getFullPathName()), nullptr);
            songs.select();
        }

        // The sequence of the failed run's last request; journal (failedRun) below gives only what
        // the retry sent.
        const auto failedRun = t.user.standin.journal().back().sequence;
        const auto told = t.dialogs->messages().size();

        // A recording that may have gone up, and that the look-up does not
        // show, is made again only when the user says so.
        const auto asks = c.way == Way::afterDroppedLineLost;

        // Only the way where the connection dropped before storing finds nothing on look-up and
        // asks "Upload Again?". The queued "yes" lets it create "two.rin" anew.
        if (asks)
            t.dialogs->answerQuestion (true);

        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->messages().size() == told + 1; }));
        EXPECT_EQ (t.dialogs->messages().back(),
                   (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, "Success!", c.success }));

        auto retry = c.retry;

        if (asks)
        {
            EXPECT_EQ (t.dialogs->questions().back().title, "Upload Again?");
            // A run that asks is expected to send two more look-ups before the rest, four "GET
            // recordings" in all.
            retry.insert (retry.begin(), { "GET recordings", "GET recordings" });
        }

        EXPECT_EQ (requestsOf (t.user.standin.journal (failedRun)), retry);

        // Each song once on the service, with its RIN file and its own
        // picture, all on one release with its cover.
        const auto store = t.user.standin.store();
        juce::StringArray titles;

        // Each recording must have its RIN file, and the titles must be the three files' titles in
        // order, each once.
        for (const auto& recording : *store["recordings"].getArray())
        {
            titles.add (recording["title"].toString());
            EXPECT_TRUE (recording["rin"].isObject()) << recording["title"].toString();
        }

        EXPECT_EQ (titles, juce::StringArray ({ "One", "Two", "Three" }));
        ASSERT_EQ (store["releases"].size(), 1);
        EXPECT_EQ (store["releases"][0]["recordings"].size(), 3);

        const auto stored = t.user.standin.images();
        ASSERT_EQ (stored.size(), 4u);

        // Stored images in order: the three photos on their own recordings, in file order, then
        // the cover on the one release.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (stored[(size_t) i].ownerKind, "recording");
            EXPECT_EQ (stored[(size_t) i].ownerHashid, store["recordings"][i]["hashid"].toString().toStdString()) << i;
            EXPECT_EQ (stored[(size_t) i].data, bytesOf (songs.photos[i])) << i;
        }

        EXPECT_EQ (stored[3].ownerKind, "album");
        EXPECT_EQ (stored[3].ownerHashid, store["releases"][0]["hashid"].toString().toStdString());
        EXPECT_EQ (stored[3].data, bytesOf (songs.cover));
    }
}

TEST (UploadContainer, EachReleaseRowGetsItsOwnCoverDescriptionAndCredit)
{
    struct Song { const char* file; Track track; };
    struct Row { const char* cover; const char* credit; const char* description; };   // credit null: "No"
    struct Expected { const char* title; const char* artist; const char* cover; const char* credit; const char* description; };

    struct Case
    {
        const char* name;
        std::vector<Song> songs;
        std::vector<Row> rows;              // in row order
        std::vector<Expected> releases;     // in the order the service made them
    };

    // In the first case both files have the same release title, but one names no artist, so it
    // forms a release of its own with an empty artist. In the third, one cover file serves both
    // rows and is credited only on the first, so the second release's cover has an empty
    // attribution.
    const std::vector<Case> cases {
        { "one title with and without artist",
          { { "bo.rin", { "Bo's Song", "Hits", "Bo Ray", "2024-01-01", "1", "1" } },
            { "nameless.rin", { "Nameless", "Hits", "", "2024-01-01", "2", "1", true } } },
          { { "bo.png", "Photo: Bo", "Bo's hits" }, { "nameless.png", "Photo: Nobody", "Hits of nobody" } },
          { { "Hits", "Bo Ray", "bo.png", "Photo: Bo", "Bo's hits" },
            { "Hits", "", "nameless.png", "Photo: Nobody", "Hits of nobody" } } },
        { "one title by two artists",
          { { "ada.rin", { "Ada's Song", "Roads", "Ada Lane", "2024-01-01", "1", "1" } },
            { "bo.rin", { "Bo's Song", "Roads", "Bo Ray", "2024-01-01", "2", "1" } } },
          { { "ada.png", "Photo: Ada", "Ada's roads" }, { "bo.png", nullptr, "Bo's roads" } },
          { { "Roads", "Ada Lane", "ada.png", "Photo: Ada", "Ada's roads" },
            { "Roads", "Bo Ray", "bo.png", "", "Bo's roads" } } },
        { "one cover on two rows, credited on one",
          { { "roads.rin", { "On The Road", "Roads", "Ada Lane", "2024-01-01", "1", "1" } },
            { "rivers.rin", { "By The River", "Rivers", "Ada Lane", "2024-01-01", "1", "1" } } },
          { { "shared.png", "Photo: Kim", "Roads notes" }, { "shared.png", nullptr, "Rivers notes" } },
          { { "Roads", "Ada Lane", "shared.png", "Photo: Kim", "Roads notes" },
            { "Rivers", "Ada Lane", "shared.png", "", "Rivers notes" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInPage t;
        juce::Array<juce::File> files;

        for (const auto& song : c.songs)
            files.add (writeRin (t.folder(), song.file, song.track));

        std::map<std::string, juce::File> images;
        const juce::Colour colours[] = { juce::Colours::red, juce::Colours::blue };

        // A cover shared by rows is written once, with the colour of the first row that names it.
        for (size_t i = 0; i < c.rows.size(); ++i)
            if (images.count (c.rows[i].cover) == 0)
                images[c.rows[i].cover] = writePng (t.folder(), c.rows[i].cover, colours[i], 8 + (int) i);

        t.select (files);
        // Every case has two rows at most.
        ASSERT_EQ (t.ui.find ("Release 3"), nullptr);

        for (size_t i = 0; i < c.rows.size(); ++i)
        {
            const auto& row = c.rows[i];
            const auto id = "Release " + juce::String ((int) i + 1);
            // The credit question is answered "yes" only when the row has a credit, and the box is
            // then filled and closed with OK.
            t.attach (id, "Attach Images", { images[row.cover] }, row.credit != nullptr);

            if (row.credit != nullptr)
            {
                UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution"), row.credit);
                ASSERT_TRUE (t.ui.click ("Image Attribution", "OK"));
            }

            ASSERT_TRUE (t.ui.click (id, "Add Description"));
            UploadPageHarness::type (t.ui.find ("Description", "Description Text"), row.description);
            ASSERT_TRUE (t.ui.click ("Description", "Save"));
        }

        t.dialogs->answerQuestion (true);   // "Multiple Releases Selected"
        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (t.waitForMessage());
        EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");

        const auto store = t.user.standin.store();
        const auto stored = t.user.standin.images();
        // One release and one stored image per row.
        ASSERT_EQ (store["releases"].size(), (int) c.releases.size());
        ASSERT_EQ (stored.size(), c.releases.size());

        for (size_t i = 0; i < c.releases.size(); ++i)
        {
            const auto& expected = c.releases[i];
            const auto release = store["releases"][(int) i];
            SCOPED_TRACE (expected.title + juce::String (" by ") + expected.artist);

            EXPECT_EQ (release["album_title"].toString(), expected.title);
            EXPECT_EQ (release["artist_name"].toString(), expected.artist);
            EXPECT_EQ (release["notes"].toString(), expected.description);
            EXPECT_EQ (release["recordings"].size(), 1);

            // Each release's cover is found by its owner hashid, not by its position in the list.
            const auto cover = std::find_if (stored.begin(), stored.end(), [&] (const StandinClient::StoredFile& image)
            {
                return image.ownerHashid == release["hashid"].toString().toStdString();
            });

            ASSERT_NE (cover, stored.end());
            EXPECT_EQ (cover->ownerKind, "album");
            EXPECT_EQ (cover->data, bytesOf (images[expected.cover]));
            EXPECT_EQ (cover->attribution, expected.credit);
        }
    }
}

TEST (UploadContainer, ACreditStaysWithItsAttachmentWhenTheSameImageIsAttachedElsewhereWithoutOne)
{
    SignedInPage t;
    const auto first = writeRin (t.folder(), "one.rin", roadsOne);
    const auto second = writeRin (t.folder(), "two.rin", roadsTwo);
    const auto photo = writePng (t.folder(), "photo.png", juce::Colours::red);
    t.select ({ first, second });

    t.attach (first.getFullPathName(), "Attach Image", { photo }, true);
    UploadPageHarness::type (t.ui.find ("Image Attribution", "Attribution"), "Photo: Lee");
    ASSERT_TRUE (t.ui.click ("Image Attribution", "OK"));
    // The same photo goes on the second file's row with "no".
    t.attach (second.getFullPathName(), "Attach Image", { photo }, false);

    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");

    const auto recordings = t.user.standin.journalFor ("POST surge/recordings");
    const auto stored = t.user.standin.images();
    ASSERT_EQ (recordings.size(), 2u);
    ASSERT_EQ (stored.size(), 2u);

    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (stored[i].ownerHashid, jsonOf (recordings[i].reply)["hashid"].toString().toStdString());
        EXPECT_EQ (stored[i].data, bytesOf (photo));
        // The credit belongs to the first attachment only; the same bytes go up on the second
        // recording without it.
        EXPECT_EQ (stored[i].attribution, i == 0 ? "Photo: Lee" : "");
    }
}

TEST (UploadContainer, ReleasesArePrivateWhenTheRecordingIs)
{
    for (const auto makePrivate : { true, false })
    {
        SCOPED_TRACE (makePrivate ? "Make Private" : "public");
        SignedInPage t;
        t.select ({ writeRin (t.folder(), "one.rin", roadsOne) });

        if (makePrivate)
        {
            ASSERT_TRUE (t.ui.click ("Make Private"));
        }

        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (t.waitForMessage());
        EXPECT_EQ (t.dialogs->messages()[0].title, "Success!");

        // "0" when private: the album inside the create and the release the service stores follow
        // the recording's is_searchable, and their is_viewable does too.
        const auto flag = makePrivate ? "0" : "1";
        const auto body = jsonOf (t.user.standin.journalFor ("POST surge/recordings").at (0).body);
        EXPECT_EQ (body["is_searchable"].toString(), flag);
        EXPECT_EQ (body["albums"][0]["is_searchable"].toString(), flag);
        EXPECT_EQ (body["albums"][0]["is_viewable"].toString(), flag);

        const auto release = t.user.standin.store()["releases"][0];
        EXPECT_EQ (release["is_searchable"].toString(), flag);
        EXPECT_EQ (release["is_viewable"].toString(), flag);
    }
}

TEST (UploadContainer, WhatWentUpIsForgottenForTheNextUser)
{
    struct Case { const char* name; bool loggedOut; };
    const Case cases[] = {
        { "log-out, then another user", true },
        { "another user's session without a log-out", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInPage t;
        const auto file = writeRin (t.folder(), "one.rin", roadsOne);
        t.select ({ file });

        // Ada's recording goes up without its RIN file.
        t.user.standin.failNext ("POST rin", 1, 500, R"({"response":500,"message":"Server Error"})");
        t.dialogs->answerQuestion (false);
        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->questions().size() == 1; }));
        ASSERT_TRUE (waitUntilNoProgressWindow());

        // The history of the first account must not reach the next account, with or without
        // forgetUser.
        if (c.loggedOut)
            t.ui.page.forgetUser();   // what the main window does at log-out

        t.user.standin.addAccount ("bo@example.org", "pw-of-bo", "Bo", "Ray");
        const auto bo = t.user.standin.openSession ("bo@example.org");
        // Writes the second account's session, so the next run goes out as that account.
        ASSERT_TRUE (storeSessionFile (bo.userId, bo.token));

        // Bo's upload of the same file is his own, whole: nothing of Ada's is
        // looked for, linked or completed.
        const auto adaRun = t.user.standin.journal().back().sequence;
        t.select ({ file });
        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (t.waitForMessage());
        EXPECT_EQ (t.dialogs->messages().back().title, "Success!");

        const auto boRun = t.user.standin.journal (adaRun);
        // Four requests only: look-up, batch, create and RIN file; nothing looks up or completes
        // the first account's recording. The look-up's target carries the new user id and the
        // recording title.
        EXPECT_EQ (requestsOf (boRun), (std::vector<std::string> { "GET recordings", "GET batch", "POST surge/recordings", "POST rin" }));
        ASSERT_EQ (boRun.size(), 4u);
        EXPECT_EQ (boRun[0].target, "/api/recordings/users/" + bo.userId + "/search/One");
        EXPECT_EQ (boRun[2].header ("Publisher-User-Id"), bo.userId);
        // The RIN file is attached to the new account's fresh create.
        EXPECT_EQ (partText (boRun[3], "recording"), jsonOf (boRun[2].reply)["id"].toString().toStdString());
    }
}

//==============================================================================
namespace
{
    /** The upload page of a day of work against a stand-in where Ada (signed
        in) and Bo have accounts: the page can be left by a log-out, or closed
        and opened again as at a restart of the program. */
    struct UploadDay
    {
        // addAccount's result is kept as a string, to compare with Publisher-User-Id headers and
        // user_id fields.
        UploadDay()
        {
            boId = std::to_string (user.standin.addAccount ("bo@example.org", "pw-of-bo", "Bo", "Ray"));
        }

        UploadPageHarness& ui() { return *page; }

        /** The window closed and the program started again: a new page. */
        void restart()
        {
            // The old page is destroyed before the new one is built, so the two never exist
            // together.
            page.reset();
            page = std::make_unique<UploadPageHarness>();
        }

        /** What the main window does at a log-out, then a log-in of that account. */
        std::string logOutAndIn (const std::string& email)
        {
            page->page.forgetUser();
            const auto session = user.standin.openSession (email);
            // EXPECT instead of ASSERT, because gtest's ASSERT macros need a function that returns
            // void.
            EXPECT_TRUE (storeSessionFile (session.userId, session.token));
            return session.userId;
        }

        void select (const juce::File& file)
        {
            dialogs->answerOpenChooser ({ file });
            ASSERT_TRUE (page->click ("SELECT RINS"));
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return page->find (file.getFullPathName()) != nullptr; }));
        }

        /** Uploads and waits for what the page says: a message, or a question. */
        void upload()
        {
            // Messages and questions are counted together, so the wait ends on whichever the run
            // shows.
            const auto told = dialogs->messages().size() + dialogs->questions().size();
            page->uploadVerifiedAs ("Authorizing Agent");
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return dialogs->messages().size() + dialogs->questions().size() > told; }));
            // Waits for the progress window to close, so the next step starts on an idle page.
            ASSERT_TRUE (waitUntilNoProgressWindow());
        }

        long lastSequence() const
        {
            const auto all = user.standin.journal();
            // 0 when nothing has been sent yet.
            return all.empty() ? 0 : all.back().sequence;
        }

        /** The recordings that the service holds for a user, by title. */
        juce::StringArray recordingsOf (const std::string& userId) const
        {
            // Only recordings whose user_id matches are listed, in store order.
            juce::StringArray titles;
            const auto store = user.standin.store();

            for (const auto& recording : *store["recordings"].getArray())
                if (recording["user_id"].toString().toStdString() == userId)
                    titles.add (recording["title"].toString());

            return titles;
        }

        SignedInStandin user;
        ScriptedDialogs::Installation dialogs;
        std::unique_ptr<UploadPageHarness> page = std::make_unique<UploadPageHarness>();
        std::string boId;
    };

    size_t createsIn (const std::vector<StandinClient::Request>& journal)
    {
        // Counts recording creates; look-ups, RIN files and images are ignored.
        return (size_t) std::count_if (journal.begin(), journal.end(), [] (const StandinClient::Request& request)
        {
            return request.method == "POST" && request.endpoint == "surge/recordings";
        });
    }

    /** The request lines of the journal after a sequence, with the user each was sent for. */
    std::vector<std::string> requestsWithUser (const std::vector<StandinClient::Request>& journal)
    {
        // The Publisher-User-Id header shows which account each request went out for.
        std::vector<std::string> seen;

        for (const auto& request : journal)
            seen.push_back (request.method + " " + request.endpoint + " " + request.header ("Publisher-User-Id"));

        return seen;
    }
}

TEST (UploadContainer, ARecordingThatMayHaveGoneUpIsLookedUpAfterALogOutOrRestartAndNeverForAnotherUser)
{
    enum class Cut { cancelled, droppedLine };
    enum class Then { sameUserAgain, restart, anotherUser };

    struct Case { const char* name; Cut cut; Then then; };
    const Case cases[] = {
        { "cancelled, then logged out and in again",    Cut::cancelled,   Then::sameUserAgain },
        { "cancelled, then a restart",                  Cut::cancelled,   Then::restart },
        { "cancelled, then another user",               Cut::cancelled,   Then::anotherUser },
        { "line dropped, then logged out and in again", Cut::droppedLine, Then::sameUserAgain },
        { "line dropped, then a restart",               Cut::droppedLine, Then::restart },
        { "line dropped, then another user",            Cut::droppedLine, Then::anotherUser },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UploadDay day;
        const auto ada = day.user.session.userId;
        const auto file = writeRin (day.user.home.folder(), "one.rin", roadsOne);
        day.select (file);

        // The service keeps the recording, and the page never hears of it.
        StandinClient::Failure failure;
        failure.endpoint = "POST surge/recordings";
        failure.handleFirst = true;

        // Cancelled: the reply is held until the test cancels. Dropped line: the connection closes
        // after the recording was stored.
        if (c.cut == Cut::cancelled)
            failure.hold = true;
        else
            failure.closeConnection = true;

        day.user.standin.inject (failure);

        if (c.cut == Cut::cancelled)
        {
            day.ui().uploadVerifiedAs ("Authorizing Agent");
            ASSERT_TRUE (day.user.standin.waitForCall ("POST surge/recordings"));
            // Cancels only once the recording is in the store, so the page's record can point at a
            // stored recording.
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return day.recordingsOf (ada).size() == 1; }));
            ASSERT_TRUE (cancelProgressWindow());
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ! day.dialogs->messages().empty(); }));
            ASSERT_TRUE (waitUntilNoProgressWindow());
            EXPECT_EQ (day.user.standin.release ("POST surge/recordings"), 1);
            EXPECT_EQ (day.dialogs->messages().back().title, "Cancelled");
        }
        else
        {
            // The dropped-line run offers the logs and gets "no"; the cancelled run asks nothing.
            day.dialogs->answerQuestion (false);   // no log
            day.upload();
        }

        // The promise is on disk, private to Ada.
        const auto record = UploadHistory::fileOf (ada);
        ASSERT_TRUE (record.existsAsFile());
        struct stat info {};
        ASSERT_EQ (::stat (record.getFullPathName().toRawUTF8(), &info), 0);
        // Worked example: a mode such as 0100600 masked with 0777 gives 0600, read and write for
        // the owner only.
        EXPECT_EQ (info.st_mode & 0777, 0600u);
        // Each account has its own history file, and the second account has none yet.
        EXPECT_NE (UploadHistory::fileOf (day.boId), record);
        EXPECT_FALSE (UploadHistory::fileOf (day.boId).exists());

        auto adaAgain = ada;

        switch (c.then)
        {
            case Then::sameUserAgain: adaAgain = day.logOutAndIn ("ada@example.org"); break;
            case Then::restart:       day.restart(); break;
            // The second account uploads the same file whole and gets a history file of its own.
            // The first account's recording stays untouched.
            case Then::anotherUser:
            {
                day.logOutAndIn ("bo@example.org");
                const auto before = day.lastSequence();
                day.select (file);
                day.upload();
                EXPECT_EQ (day.dialogs->messages().back().title, "Success!");

                // Bo's upload of the same file is his own: nothing of Ada's is looked for.
                EXPECT_EQ (requestsWithUser (day.user.standin.journal (before)),
                           (std::vector<std::string> { "GET recordings " + day.boId, "GET batch " + day.boId,
                                                       "POST surge/recordings " + day.boId, "POST rin " + day.boId }));
                EXPECT_EQ (day.recordingsOf (day.boId), juce::StringArray ("One"));
                EXPECT_TRUE (UploadHistory::fileOf (day.boId).existsAsFile());

                adaAgain = day.logOutAndIn ("ada@example.org");
                break;
            }
        }

        // Ada's next upload looks for the recording first and completes it.
        const auto before = day.lastSequence();

        // The first account's next upload must find the recording the service kept.
        day.select (file);
        day.upload();
        EXPECT_EQ (day.dialogs->messages().back().title, "Success!");
        // Look-up, batch, then only the RIN file: no second create, for each of the three ways the
        // page was left.
        EXPECT_EQ (requestsWithUser (day.user.standin.journal (before)),
                   (std::vector<std::string> { "GET recordings " + adaAgain, "GET batch " + adaAgain, "POST rin " + adaAgain }));
        EXPECT_EQ (day.recordingsOf (ada), juce::StringArray ("One"));

        const auto store = day.user.standin.store();

        // Every recording on the service has its RIN file, including the second account's in the
        // "another user" cases.
        for (const auto& recording : *store["recordings"].getArray())
            EXPECT_TRUE (recording["rin"].isObject()) << recording["user_id"].toString();

        // Settled: remembered whole, so it is never sent again.
        UploadHistory kept;
        // The history keeps one entry, no longer marked as possibly published and with its RIN
        // file sent.
        ASSERT_TRUE (UploadHistory::load (ada, kept).wasOk());
        ASSERT_EQ (kept.files.size(), 1);
        EXPECT_FALSE (kept.files[0].mayBePublished);
        EXPECT_TRUE (kept.files[0].rinSent);
    }
}

TEST (UploadContainer, AFileChangedSinceItsRecordingWentUpSendsNothingAndSaysWhatToDo)
{
    enum class Before { rinRefused, wholeUpload };

    struct Case { const char* name; Before before; bool deleteTheEntry; };
    const Case cases[] = {
        { "RIN file refused, then the file corrected",        Before::rinRefused,  false },
        { "whole upload, then the file edited",               Before::wholeUpload, false },
        { "RIN file refused, corrected, the entry deleted",   Before::rinRefused,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UploadDay day;
        const auto ada = day.user.session.userId;
        const auto one = writeRin (day.user.home.folder(), "one.rin", roadsOne);
        const auto two = writeRin (day.user.home.folder(), "two.rin", roadsTwo);
        day.dialogs->answerOpenChooser ({ one, two });
        ASSERT_TRUE (day.ui().click ("SELECT RINS"));
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return day.ui().find (two.getFullPathName()) != nullptr; }));

        // Ada's first run fails: at one.rin's RIN file, or after one.rin went up whole.
        if (c.before == Before::rinRefused)
            day.user.standin.failNext ("POST rin", 1, 500, R"({"response":500,"message":"Server Error"})");
        else
            day.user.standin.failNext ("POST surge/recordings", 2, 500, R"({"response":500,"message":"Server Error"})");

        day.dialogs->answerQuestion (false);   // no log
        day.upload();

        // The first create's reply, kept for the id that deleting the recording needs.
        const auto published = juce::JSON::parse (juce::String (day.user.standin.journalFor ("POST surge/recordings")[0].reply));

        // The user moves one.rin to the second disc, and selects both again.
        writeRin (day.user.home.folder(), "one.rin", { "One", "Roads", "Ada Lane & Friends", "2024-03-01", "1", "2" });

        // Deleting through ApiWrapper, as on "Published Credits", must answer 200.
        if (c.deleteTheEntry)
        {
            int status = 0;
            ApiWrapper::deleteFromModel ("recordings", published["id"].toString(), &status);
            ASSERT_EQ (status, 200);
        }

        // Log-out and restart, so that only the history on disk links the file to its recording.
        day.ui().page.forgetUser();
        day.restart();
        day.dialogs->answerOpenChooser ({ one, two });
        ASSERT_TRUE (day.ui().click ("SELECT RINS"));
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return day.ui().find (two.getFullPathName()) != nullptr; }));

        const auto before = day.lastSequence();
        day.upload();
        const auto sent = requestsOf (day.user.standin.journal (before));

        // After the deletion both files are new: two look-ups, batch, and two creates, each with
        // its RIN file.
        if (c.deleteTheEntry)
        {
            // Deleted on "Published Credits": the corrected file is new again.
            EXPECT_EQ (day.dialogs->messages().back().title, "Success!");
            EXPECT_EQ (sent, (std::vector<std::string> { "GET recordings", "GET recordings", "GET batch",
                                                         "POST surge/recordings", "POST rin", "POST surge/recordings", "POST rin" }));
            EXPECT_EQ (day.recordingsOf (ada), juce::StringArray ({ "One", "Two" }));
            continue;
        }

        // Only the look-ups went out: nothing of either file.
        EXPECT_EQ (sent, (std::vector<std::string> { "GET recordings", "GET recordings" }));
        EXPECT_EQ (day.recordingsOf (ada), juce::StringArray ("One"));

        // The message ends with what to do. The part about uploading again to send what the file
        // lacks appears only when the RIN file never went up.
        const auto whole = c.before == Before::wholeUpload;
        EXPECT_EQ (day.dialogs->messages().back(),
                   (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, "An error occurred",
                                               "\"one.rin\" now holds \"One\" by \"Ada Lane\" on \"Roads\", and its "
                                               "recording went up as \"One\" by \"Ada Lane\" on \"Roads\" with other "
                                               "credits, which the service holds. Nothing of the file was sent. To publish "
                                               "the file as it is now, delete that recording on \"Published Credits\" and "
                                               "upload the file again; or restore the file as it was"
                                               + juce::String (whole ? "." : " and upload it again to send what it lacks.")
                                               + "\n\nNothing was uploaded." }));

        // Restored as it went up, the file is completed under its entry, or
        // left as it is when it went up whole; the other file goes up.
        writeRin (day.user.home.folder(), "one.rin", roadsOne);
        const auto restored = day.lastSequence();
        day.upload();
        EXPECT_EQ (day.dialogs->messages().back().title, "Success!");
        // Whole: two look-ups, batch, and only "two.rin"'s create and RIN file. Refused:
        // "one.rin"'s RIN file first under its entry, then "two.rin" whole.
        EXPECT_EQ (requestsOf (day.user.standin.journal (restored)),
                   whole ? (std::vector<std::string> { "GET recordings", "GET recordings", "GET batch", "POST surge/recordings", "POST rin" })
                         : (std::vector<std::string> { "GET recordings", "GET recordings", "GET batch", "POST rin",
                                                       "POST surge/recordings", "POST rin" }));
        EXPECT_EQ (day.recordingsOf (ada), juce::StringArray ({ "One", "Two" }));
    }
}

TEST (UploadContainer, TheWindowSaysWhichFileOfHowManyGoesUpAndFilePartsCarryTheirTypes)
{
    SignedInPage t;
    const auto one = writeRin (t.folder(), "one.rin", roadsOne);
    const auto two = writeRin (t.folder(), "two.rin", roadsTwo);
    t.select ({ one, two });
    t.attach (one.getFullPathName(), "Attach Image", { writePng (t.folder(), "photo.png", juce::Colours::red) }, false);

    // The second recording is held until the window was read, then dropped.
    t.user.standin.holdNext ("POST surge/recordings", 2, true);
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.user.standin.waitForCall ("POST surge/recordings", 2));
    // Files are counted from 1 and the name is quoted; while the second create is held, the window
    // reads "Uploading file 2 of 2: \"two.rin\"".
    EXPECT_TRUE (UploadPageHarness::pumpUntil ([] { return progressWindowText() == "Uploading file 2 of 2: \"two.rin\""; }))
        << progressWindowText();
    ASSERT_TRUE (cancelProgressWindow());
    ASSERT_TRUE (t.waitForMessage());
    ASSERT_TRUE (waitUntilNoProgressWindow());
    EXPECT_EQ (t.user.standin.release ("POST surge/recordings"), 1);

    // As libcurl's file form sends them.
    const auto rin = t.user.standin.journalFor ("POST rin");
    const auto images = t.user.standin.journalFor ("POST images");
    ASSERT_EQ (rin.size(), 1u);
    ASSERT_EQ (images.size(), 1u);
    ASSERT_NE (rin[0].part ("rin"), nullptr);
    ASSERT_NE (images[0].part ("image"), nullptr);
    EXPECT_EQ (rin[0].part ("rin")->contentType, "application/octet-stream");
    EXPECT_EQ (rin[0].part ("rin")->fileName, "one.rin");
    // The plain "recording" part carries no content type, unlike the file parts.
    EXPECT_EQ (rin[0].part ("recording")->contentType, "");
    EXPECT_EQ (images[0].part ("image")->contentType, "image/png");
}

TEST (UploadContainer, PhotosOfEightThousandBySixThousandPixelsAreAttachedAndUploaded)
{
    for (const auto jpeg : { true, false })
    {
        SCOPED_TRACE (jpeg ? "JPEG" : "PNG");
        SignedInPage t;
        const auto file = writeRin (t.folder(), "one.rin", roadsOne);
        const auto photo = t.folder().getChildFile (jpeg ? "phone.jpg" : "phone.png");
        ASSERT_TRUE ((jpeg ? LargePictures::writeJpeg : LargePictures::writePng) (photo, 8000, 6000, 0));
        t.select ({ file });
        t.attach (file.getFullPathName(), "Attach Image", { photo }, false);

        // Attached, with a thumbnail of the picture rather than the placeholder.
        EXPECT_TRUE (t.dialogs->messages().empty());
        auto* row = t.ui.find (file.getFullPathName());
        ASSERT_NE (row, nullptr);
        const auto uploadRow = dynamic_cast<RinListEntry*> (row)->toUploadRow();
        ASSERT_EQ (uploadRow.images.size(), 1);

        const auto thumbnails = findAllComponents<juce::ImageComponent> (*row);
        ASSERT_EQ (thumbnails.size(), 1);
        const auto shown = thumbnails[0]->getImage();
        // The thumbnail's long side is maxPreviewSide and its height is three quarters of it, the
        // 6000-to-8000 ratio of the photo.
        EXPECT_EQ (shown.getWidth(), PictureReader::maxPreviewSide);
        EXPECT_EQ (shown.getHeight(), PictureReader::maxPreviewSide * 3 / 4);

        // The corner block is a sixteenth of a thumbnail's pixel; the middle shows the gradient.
        const auto middle = shown.getPixelAt (shown.getWidth() / 2, shown.getHeight() / 2);
        // The thumbnail's middle is compared with the colour at the photo's centre, allowing 8 per
        // channel.
        const auto expected = LargePictures::colourAt (4000, 3000, 8000, 6000);
        EXPECT_NEAR (middle.getRed(), expected.getRed(), 8);
        EXPECT_NEAR (middle.getGreen(), expected.getGreen(), 8);
        EXPECT_NEAR (middle.getBlue(), expected.getBlue(), 8);

        // The path hash is made of the first pixel as JUCE decodes the whole photo.
        const auto whole = juce::ImageFileFormat::loadFrom (photo);
        ASSERT_TRUE (whole.isValid());
        const juce::Image::BitmapData pixels (whole, juce::Image::BitmapData::readOnly);
        // The MD5 of the first three bytes of the bitmap decoded from the whole photo.
        const auto expectedHash = juce::MD5 (pixels.data, 3).toHexString();
        EXPECT_EQ (uploadRow.images[0].pathHash, expectedHash);

        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (t.waitForMessage());
        EXPECT_EQ (t.dialogs->messages().back().title, "Success!");

        const auto stored = t.user.standin.images();
        ASSERT_EQ (stored.size(), 1u);
        // The stored bytes are the file's own bytes, not a re-encoded picture, and the content
        // type follows the format.
        EXPECT_EQ (stored[0].data.size(), (size_t) photo.getSize());
        EXPECT_EQ (stored[0].data, bytesOf (photo));
        EXPECT_EQ (stored[0].pathHash, expectedHash.toStdString());
        EXPECT_EQ (stored[0].contentType, jpeg ? "image/jpeg" : "image/png");
    }
}

TEST (UploadContainer, AFileThatWentUpWholeIsNeverMadeTwiceWhateverCameBetween)
{
    enum class Then { unchanged, edited, deletedOnTheService };
    enum class Between { sameSession, logOutAndIn, restart };

    struct Row { const char* name; Then then; size_t creates; juce::String title; juce::String text; };
    const juce::String entry ("\"one.rin\" as \"One\" by \"Ada Lane\" on \"Roads\"");
    // Only after the recording is deleted on the service is a new create expected; the other rows
    // send none.
    const Row rows[] = {
        { "whole, then unchanged", Then::unchanged, 0, "Already published",
          "Nothing was sent: every file is already published as it is now.\n\n"
          "Already published by an earlier upload, and not sent again: " + entry + "." },
        { "whole, then edited", Then::edited, 0, "An error occurred",
          "\"one.rin\" now holds \"One\" by \"Ada Lane\" on \"Roads\", and its recording went up as \"One\" by "
          "\"Ada Lane\" on \"Roads\" with other credits, which the service holds. Nothing of the file was sent. To "
          "publish the file as it is now, delete that recording on \"Published Credits\" and upload the file again; "
          "or restore the file as it was.\n\nNothing was uploaded." },
        { "whole, then deleted on the service", Then::deletedOnTheService, 1, "Success!",
          "Your data was successfully uploaded" },
    };

    struct Column { const char* name; Between between; };
    const Column columns[] = {
        { "in the same session", Between::sameSession },
        { "after a log-out and log-in", Between::logOutAndIn },
        { "after a restart", Between::restart },
    };

    for (const auto& row : rows)
    {
        for (const auto& column : columns)
        {
            SCOPED_TRACE (juce::String (row.name) + ", " + column.name);
            UploadDay day;
            const auto ada = day.user.session.userId;
            const auto file = writeRin (day.user.home.folder(), "one.rin", roadsOne);
            day.select (file);
            day.upload();
            ASSERT_EQ (day.dialogs->messages().back().title, "Success!");
            // The recording the first run stored, used for its id and its RIN data.
            const auto published = day.user.standin.store()["recordings"][0];

            switch (row.then)
            {
                case Then::unchanged:
                    break;
                case Then::edited:
                    // A changed release date is enough for the file to count as edited.
                    writeRin (day.user.home.folder(), "one.rin", { "One", "Roads", "Ada Lane & Friends", "2024-03-02", "1", "1" });
                    break;
                case Then::deletedOnTheService:
                {
                    int status = 0;
                    ApiWrapper::deleteFromModel ("recordings", published["id"].toString(), &status);
                    ASSERT_EQ (status, 200);
                    break;
                }
            }

            switch (column.between)
            {
                case Between::sameSession: break;
                case Between::logOutAndIn: day.logOutAndIn ("ada@example.org"); break;
                case Between::restart:     day.restart(); break;
            }

            const auto before = day.lastSequence();
            day.select (file);
            day.upload();

            EXPECT_EQ (day.dialogs->messages().back(),
                       (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, row.title, row.text }));

            // Only the requests after the second selection.
            const auto sent = day.user.standin.journal (before);
            EXPECT_EQ (createsIn (sent), row.creates);
            EXPECT_EQ (day.recordingsOf (ada), juce::StringArray ("One"));

            // The recording that went up whole keeps its RIN file.
            if (row.then != Then::deletedOnTheService)
            {
                // The RIN file the service holds still equals what the first upload sent, so
                // nothing new replaced it.
                EXPECT_EQ (day.user.standin.rinFileOf (published["hashid"].toString().toStdString()).data,
                           StandinClient::decodeBase64 (published["rin"]["data_base64"].toString()));
            }

            if (row.then == Then::edited)
            {
                // Refused: the selection stays for the next try, also when
                // the user goes to another page to mend the file first.
                EXPECT_EQ (requestsOf (sent), std::vector<std::string> { "GET recordings" });
                juce::Component otherPage;
                day.ui().viewport.setViewedComponent (&otherPage, false);
                day.ui().viewport.setViewedComponent (&day.ui().page, false);
                EXPECT_NE (day.ui().find (file.getFullPathName()), nullptr);
            }
        }
    }
}

TEST (UploadContainer, OptionsOfARetrySayWhatTheServiceHoldsAndWhereToChangeThem)
{
    enum class Before { whole, rinRefused };

    struct Case { const char* name; Before before; std::vector<std::string> retry; juce::String title; juce::String first; };
    const Case cases[] = {
        { "whole, then uploaded again private", Before::whole, { "GET recordings", "GET batch" }, "Already published",
          "Nothing was sent: every file is already published as it is now.\n\nAlready published by an earlier "
          "upload, and not sent again: \"one.rin\" as \"One\" by \"Ada Lane\" on \"Roads\"." },
        { "RIN file refused, then retried private", Before::rinRefused, { "GET recordings", "GET batch", "POST rin" },
          "Success!", "Your data was successfully uploaded" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInPage t;
        const auto file = writeRin (t.folder(), "one.rin", roadsOne);
        t.select ({ file });

        if (c.before == Before::rinRefused)
        {
            t.user.standin.failNext ("POST rin", 1, 500, R"({"response":500,"message":"Server Error"})");
            t.dialogs->answerQuestion (false);   // no log
            t.ui.uploadVerifiedAs ("Authorizing Agent");
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->questions().size() == 1; }));
        }
        else
        {
            t.ui.uploadVerifiedAs ("Authorizing Agent");
            ASSERT_TRUE (t.waitForMessage());
            // After the success, the same file is chosen again for the second run.
            t.select ({ file });
        }

        ASSERT_TRUE (t.ui.settle());

        // Only "Make Private" differs from the first run: the file is not
        // taken for changed, and nothing is sent again but what it lacks.
        const auto told = t.dialogs->messages().size();
        const auto before = t.user.standin.journal().back().sequence;
        ASSERT_TRUE (t.ui.click ("Make Private"));
        t.ui.uploadVerifiedAs ("Authorizing Agent");
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return t.dialogs->messages().size() == told + 1; }));

        EXPECT_EQ (requestsOf (t.user.standin.journal (before)), c.retry);
        // The outcome message gets a note that the service keeps the first run's options and names
        // the ones chosen now; is_public stays "1".
        EXPECT_EQ (t.dialogs->messages().back(),
                   (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, c.title, c.first + "\n\n"
                       "The service holds \"one.rin\" as public and not locked; the options chosen now (\"Make Private\" on) "
                       "were not applied to it. Change them on \"Published Credits\"." }));
        EXPECT_EQ (t.user.standin.store()["recordings"][0]["is_public"].toString(), "1");
    }
}

TEST (UploadContainer, TickingAConsentOrAnOptionKeepsThePagesScrollPosition)
{
    enum class KeysBack { withTheClick, afterTheClick };

    struct Case { const char* toggle; KeysBack keysBack; };
    const Case cases[] = {
        { "I have read and agree to the Vellum Terms", KeysBack::withTheClick },
        { "I have read and agree to the Vellum Terms", KeysBack::afterTheClick },
        { "Make Private", KeysBack::withTheClick },
        { "Lock Editing", KeysBack::afterTheClick },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.toggle) + (c.keysBack == KeysBack::withTheClick ? ", keys back with the click"
                                                                                      : ", keys back after the click"));
        SignedInPage t;
        FocusInView focusInView;   // as the main window has
        // The holder must be on the desktop to get a peer that takes focus and mouse events.
        t.ui.holder.addToDesktop (0);
        t.ui.holder.setVisible (true);
        auto* peer = t.ui.holder.getPeer();
        ASSERT_NE (peer, nullptr);

        // Files chosen: the keys are on "SELECT RINS" when the chooser, a
        // window of its own, takes them.
        t.select ({ writeRin (t.folder(), "one.rin", roadsOne), writeRin (t.folder(), "two.rin", roadsTwo) });
        auto* selectButton = t.ui.find ("SELECT RINS");
        ASSERT_NE (selectButton, nullptr);
        // The keys start on "SELECT RINS" and are then lost, as when the chooser window takes
        // them.
        selectButton->grabKeyboardFocus();
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return selectButton->hasKeyboardFocus (false); }));
        ASSERT_TRUE (pumpPostedMessages());
        peer->handleFocusLoss();
        ASSERT_TRUE (pumpPostedMessages());

        // The user scrolls down to the toggle and clicks it. The press gives
        // it the keys; the window, which gets the keys back from the X server
        // with the click, hands them to the control that had them before.
        auto* toggle = dynamic_cast<juce::Button*> (t.ui.find (c.toggle));
        ASSERT_NE (toggle, nullptr);
        // Scrolls to the bottom and checks that the view moved and that the toggle is inside the
        // visible area.
        t.ui.viewport.setViewPosition (0, t.ui.page.getHeight());
        const auto position = t.ui.viewport.getViewPosition();
        ASSERT_GT (position.y, 0);
        ASSERT_TRUE (t.ui.viewport.getViewArea().contains (t.ui.page.getLocalArea (toggle, toggle->getLocalBounds())));

        const auto centre = t.ui.holder.getLocalPoint (toggle, toggle->getLocalBounds().getCentre()).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        // Mouse events at the toggle's centre in holder coordinates; below, the press has the left
        // button and the release comes 50 ms later with none.
        auto mouse = [&] (juce::ModifierKeys buttons, juce::int64 time)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, buttons, 1.0f, 0.0f, time);
        };

        mouse (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), now);

        // Focus comes back either between press and release, or after the release once posted
        // messages have run.
        if (c.keysBack == KeysBack::withTheClick)
            peer->handleFocusGain();

        mouse ({}, now + 50);

        if (c.keysBack == KeysBack::afterTheClick)
        {
            ASSERT_TRUE (pumpPostedMessages());
            peer->handleFocusGain();
        }

        ASSERT_TRUE (pumpPostedMessages());

        EXPECT_TRUE (toggle->getToggleState());
        // The toggle is on and the view did not scroll back toward the control that had the keys.
        EXPECT_EQ (t.ui.viewport.getViewPosition(), position);
    }
}

TEST (UploadContainer, ASecondAlbumCreatedIntoTheFolderOfTheFirstGoesUpEachOfItsSongsOnce)
{
    UploadDay day;
    const auto ada = day.user.session.userId;
    const auto folder = day.user.home.folder().getChildFile ("Album");
    ASSERT_TRUE (folder.createDirectory());

    // "Create Album from RIN..." writes the record once per title; the second
    // album, created into the same folder, writes over the first's files.
    // The record has no ISRC: album creation would give every track its one.
    const juce::StringArray titles { "Intro", "Song", "Outro" };
    // targetsIn gives the same paths for both albums, so the second album's files replace the
    // first's.
    const auto targets = AlbumFiles::targetsIn (folder, titles);
    auto record = RinFixtures::typicalRecording();
    record.details.isrc = {};

    // EXPECT instead of ASSERT, since the lambda returns the number of creates.
    auto uploadAlbum = [&] (const juce::String& albumTitle)
    {
        juce::Array<FileDigest> written;
        EXPECT_TRUE (AlbumFiles::write (record, "Ada Lane", albumTitle, titles, targets, written).isEmpty());
        day.dialogs->answerOpenChooser (targets);
        EXPECT_TRUE (day.ui().click ("SELECT RINS"));
        EXPECT_TRUE (UploadPageHarness::pumpUntil ([&] { return day.ui().find (targets.getLast().getFullPathName()) != nullptr; }));
        const auto before = day.lastSequence();
        day.upload();
        return createsIn (day.user.standin.journal (before));
    };

    ASSERT_EQ (uploadAlbum ("First Album"), 3u);
    ASSERT_EQ (day.dialogs->messages().back().title, "Success!");

    // Files written over earlier paths under another album title are new recordings, not edits of
    // the first album's, so three more creates go out.
    EXPECT_EQ (uploadAlbum ("Second Album"), 3u);
    EXPECT_EQ (day.dialogs->messages().back(),
               (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, "Success!", "Your data was successfully uploaded" }));
    EXPECT_EQ (day.recordingsOf (ada), juce::StringArray ({ "Intro", "Song", "Outro", "Intro", "Song", "Outro" }));

    // Each release holds its own three, and the second album, uploaded
    // again, sends no recording.
    const auto store = day.user.standin.store();

    // Each recording belongs to exactly one album.
    for (const auto& recording : *store["recordings"].getArray())
        EXPECT_EQ (recording["albums"].size(), 1);

    // Uploaded again unchanged, the second album sends no create and is reported as already
    // published.
    EXPECT_EQ (uploadAlbum ("Second Album"), 0u);
    EXPECT_EQ (day.dialogs->messages().back().title, "Already published");
}

TEST (UploadContainer, ALostCreateFollowedByAnEmptyLookUpAsksBeforeItIsMadeAgain)
{
    UploadDay day;
    const auto ada = day.user.session.userId;
    const auto file = writeRin (day.user.home.folder(), "one.rin", roadsOne);
    day.select (file);

    // The create is cut off before the service stored it.
    day.user.standin.closeConnectionOn ("POST surge/recordings");
    day.dialogs->answerQuestion (false);   // no log
    day.upload();
    // The first run tells the user that the file may have been published.
    ASSERT_TRUE (day.dialogs->questions().back().text.contains ("may have been published"));

    // Its look-up finds nothing: the user is asked, and "Cancel" sends nothing.
    const juce::String asked ("\"one.rin\" was sent by an earlier upload that got no answer, and may have been published, "
                              "although the service does not list it among your published recordings yet. Look for it "
                              "on \"Published Credits\" before it is sent again.\n\nUpload it as new now?");

    // Both passes get the same question. "Cancel" leaves the file selected and sends only the
    // look-up, so the second pass starts from the same state.
    for (const auto answer : { false, true })
    {
        SCOPED_TRACE (answer ? "upload as new" : "cancel");
        const auto before = day.lastSequence();
        const auto questions = day.dialogs->questions().size();
        day.dialogs->answerQuestion (answer);
        day.upload();
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return day.ui().settle(); }));

        ASSERT_EQ (day.dialogs->questions().size(), questions + 1);
        const auto question = day.dialogs->questions().back();
        EXPECT_EQ (question.title, "Upload Again?");
        EXPECT_EQ (question.text, asked);
        EXPECT_EQ (question.firstButton, "Upload as New");
        EXPECT_EQ (question.secondButton, "Cancel");

        if (! answer)
        {
            EXPECT_EQ (requestsOf (day.user.standin.journal (before)), std::vector<std::string> { "GET recordings" });
            EXPECT_NE (day.ui().find (file.getFullPathName()), nullptr);
            EXPECT_TRUE (day.recordingsOf (ada).isEmpty());
            continue;
        }

        // "Upload as New" creates the recording once and ends in success.
        ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return day.dialogs->messages().size() > 0
                                                                && day.dialogs->messages().back().title == "Success!"; }));
        EXPECT_EQ (createsIn (day.user.standin.journal (before)), 1u);
        EXPECT_EQ (day.recordingsOf (ada), juce::StringArray ("One"));
    }
}

TEST (UploadContainer, AnUploadThatEndsWithTheSessionNamesWhatWentUpAndWhatDidNot)
{
    SignedInPage t;
    const auto three = writeRin (t.folder(), "three.rin", { "Three", "Roads", "Ada Lane & Friends", "2024-03-01", "3", "1" });
    t.select ({ writeRin (t.folder(), "one.rin", roadsOne), writeRin (t.folder(), "two.rin", roadsTwo), three });

    // Logged in; the session ends at the second file's recording.
    struct LoggedIn
    {
        // Starts UserSession with the account's session and forgets it when the test ends, so the
        // 401 meets a started session.
        explicit LoggedIn (const StandinClient::Session& session) { UserSession::getInstance().start (session.userId, session.token); }
        ~LoggedIn() { UserSession::getInstance().forget(); }
    } loggedIn { t.user.session };

    // The second create is refused with 401, as when a session has ended.
    t.user.standin.failNext ("POST surge/recordings", 2, 401, R"({"response":401,"message":"Unauthenticated."})");
    t.ui.uploadVerifiedAs ("Authorizing Agent");
    ASSERT_TRUE (t.waitForMessage());
    ASSERT_TRUE (t.ui.settle());

    // The message names the file that went up and, in selection order, the two that were not sent.
    // No log question follows.
    EXPECT_EQ (t.dialogs->messages().front(),
               (ScriptedDialogs::Message { juce::MessageBoxIconType::NoIcon, "Upload Stopped",
                                           "Your session ended during the upload.\n\nPublished before it ended: \"one.rin\"."
                                           "\n\nNot sent: \"two.rin\", \"three.rin\". Log in again and upload them." }));
    EXPECT_TRUE (t.dialogs->questions().empty());
}
