/*
 * Drives the main window's content through typed log-in, start-up from a stored session, sessions
 * the service answers without usable data, and log-out, against a scripted service. Each test
 * checks what the window shows, what it stores and which requests the service journal records. The
 * LoginFlow fixture gives each test a fresh standin holding Ada's account, a temporary home for
 * stored settings, and scripted dialogs. Its helpers read the journal after a sequence number and
 * re-read the stored token. Tests act through typed text and clicks, then pump the message loop
 * until a condition holds before asserting.
 */
#include "app/MainComponent.h"

#include "AppTestHelpers.h"
#include "documents/SessionConfig.h"
#include "publishing/UploadPageHarness.h"
#include "service/ApiWrapper.h"
#include "support/ClientStandin.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    /** The main window's content against a fresh stand-in, as a user meets it. */
    struct LoginFlow : public ::testing::Test
    {
        // Members are built before this body runs, so the account is added to the fresh standin
        // that `standin` already refers to.
        LoginFlow()
        {
            // Reset first so that a maintenance notice shown by an earlier test does not carry
            // into this window.
            MainComponent::resetMaintenanceMessageForTesting();
            standin.addAccount ("ada@vellum.test", "correct horse", "Ada", "Lovelace");
        }

        // Lists the journal entries recorded after `sequence` as "METHOD endpoint" strings, for
        // example "POST account/login". The version and maintenance calls are skipped, so expected
        // lists name only the requests a test drives.
        std::vector<std::string> endpointsSince (long sequence) const
        {
            std::vector<std::string> names;

            for (const auto& request : standin.journal (sequence))
                if (request.endpoint != "version" && request.endpoint != "maintenance")
                    names.push_back (request.method + " " + request.endpoint);

            return names;
        }

        // Gives 0 for an empty journal, so endpointsSince (0) then covers every request the test
        // makes.
        long lastSequence() const
        {
            const auto all = standin.journal();
            return all.empty() ? 0 : all.back().sequence;
        }

        // A fresh SessionConfig reads the token as it is stored now, not as an open window holds
        // it.
        static juce::String storedToken()
        {
            SessionConfig config;
            return config.getSessionToken();
        }

        /** Logs in through the log-in view and waits for the user's name and
            for every progress window to go. */
        static void logIn (MainComponent& main, const juce::String& email, const juce::String& password, const juce::String& name)
        {
            // Text is typed and the button clicked as a user would, so the view's own validation
            // and submission run.
            auto& view = main.getLoginView();
            typeInto (requireComponent<juce::TextEditor> (view, "EMAIL"), email);
            typeInto (requireComponent<juce::TextEditor> (view, "PASSWORD"), password);
            click (requireComponent<juce::Button> (view, "LOG IN"));
            // Waiting for the header's name and then for zero modal windows lets the caller act at
            // once on a settled window. It also keeps a progress window from the log-in from
            // catching later clicks.
            ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getUserName() == name; }));
            ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        }

        // Declared first, so it is initialised before `home` and `dialogs`, in declaration order.
        StandinClient& standin = ClientStandin::fresh();
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
    };

    using Endpoints = std::vector<std::string>;
}

TEST_F (LoginFlow, TypedLogInLetsTheUserInAndLogOutShowsAnEmptyCardAgain)
{
    // A null argument makes the window start with no file to open.
    MainComponent main (nullptr);
    main.setSize (1300, 900);
    auto& view = main.getLoginView();
    ASSERT_TRUE (view.isVisible());
    // The entries page is the starting page behind the log-in view. The log-in view fills the
    // whole window, and its form sits at the centre.
    ASSERT_TRUE (pumpUntil ([&] { return main.getPageViewport().getViewedComponent() == &main.getEntriesPage(); }));
    EXPECT_EQ (view.getBounds(), main.getLocalBounds());
    EXPECT_EQ (view.getForm()->getBounds().getCentre(), main.getLocalBounds().getCentre());

    // Everything the start-up sent is recorded at or before this number, so only the log-in's
    // requests are compared.
    const auto before = lastSequence();
    typeInto (requireComponent<juce::TextEditor> (view, "EMAIL"), "ada@vellum.test");
    auto& password = requireComponent<juce::TextEditor> (view, "PASSWORD");
    typeInto (password, "correct horse");
    // The Return key in the password field submits the form, just as the LOG IN button does.
    EXPECT_TRUE (password.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

    ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getUserName() == "Ada Lovelace"; }));
    EXPECT_FALSE (view.isVisible());
    // Waits for at least three requests: the log-in, then the two it triggers.
    ASSERT_TRUE (pumpUntil ([&] { return endpointsSince (before).size() >= 3; }));

    // The service hears of the log-in on a worker of its own, beside the list.
    auto afterLogIn = endpointsSince (before);
    // The first request must be the log-in. The two later ones may arrive in either order, so only
    // those are sorted before comparing.
    std::sort (afterLogIn.begin() + 1, afterLogIn.end());
    EXPECT_EQ (afterLogIn, (Endpoints { "POST account/login", "GET recordings", "GET users" }));
    // A 40-character token shows that a session was stored. No dialog means the log-in raised no
    // error or warning.
    EXPECT_EQ (storedToken().length(), 40);
    EXPECT_TRUE (dialogs->messages().empty());

    // Log-out: the card is back, empty, over "Published Credits".
    const auto beforeLogOut = lastSequence();
    // Log-out must send its request, clear both fields and the stored token, and return the window
    // to the entries page.
    main.getHeader().getLogoutButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return view.isVisible(); }));
    EXPECT_EQ (endpointsSince (beforeLogOut).front(), "POST account/logout");
    EXPECT_TRUE (requireComponent<juce::TextEditor> (view, "EMAIL").isEmpty());
    EXPECT_TRUE (requireComponent<juce::TextEditor> (view, "PASSWORD").isEmpty());
    EXPECT_TRUE (storedToken().isEmpty());
    EXPECT_EQ (main.getHeader().getPageHeading(), "Published Credits");

    ASSERT_TRUE (pumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

TEST_F (LoginFlow, StoredSessionLetsTheNextStartInWithoutTheForm)
{
    // The standin opens a session without any log-in request, and it is written to disk before the
    // window exists. Start-up must then find it and check it.
    const auto session = standin.openSession ("ada@vellum.test");
    ASSERT_TRUE (storeSessionFile (session.userId, session.token, true));

    MainComponent main (nullptr);
    main.setSize (1300, 900);

    ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getUserName() == "Ada Lovelace"; }));
    EXPECT_FALSE (main.getLoginView().isVisible());
    // Exactly one check and no log-in request means the stored token was used as it stands.
    EXPECT_EQ (standin.journalFor ("account/check").size(), 1u);
    EXPECT_TRUE (standin.journalFor ("account/login").empty());
    EXPECT_EQ (storedToken(), juce::String (session.token));
    EXPECT_TRUE (dialogs->messages().empty());

    ASSERT_TRUE (pumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

//==============================================================================
TEST_F (LoginFlow, ASessionAnsweredWithoutATokenOrWithAUserIdThatIsNoIdIsNoSession)
{
    // Taken as text, an id of true would have become the user "1": every
    // request of the session would have named another user.
    struct Case { const char* name; bool stored; const char* token; const char* userId; };
    // Each case gives a name, whether the session comes from the stored file (checked) or from a
    // typed log-in, the token to return (null leaves the field out), and the raw JSON text for the
    // user id (null uses the real id).
    const Case cases[] = {
        { "stored session checked, no token", true, nullptr, nullptr },
        { "typed log-in, no token", false, nullptr, nullptr },
        { "typed log-in, id true", false, "t-1", "true" },
        { "typed log-in, id 1.5", false, "t-1", "1.5" },
        { "typed log-in, id -0", false, "t-1", "-0" },
        { "typed log-in, id null", false, "t-1", "null" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Resetting clears the journal, so the endpointsSince (0) check below covers this case
        // alone. The account must then be added again.
        standin.reset();
        standin.addAccount ("ada@vellum.test", "correct horse", "Ada", "Lovelace");
        const auto session = standin.openSession ("ada@vellum.test");
        // A typed log-in case stores empty values and false, so start-up goes straight to the
        // form.
        ASSERT_TRUE (storeSessionFile (c.stored ? juce::String (session.userId) : juce::String(),
                                       c.stored ? juce::String (session.token) : juce::String(), c.stored));

        // Accepted, with a user, but without what every later request needs.
        const auto token = c.token != nullptr ? R"("token":")" + std::string (c.token) + R"(",)" : std::string();
        // The id is pasted into the JSON unquoted. For the case "id true" the reply reads
        // "token":"t-1","user":{"id":true,...}, a boolean and not a number.
        const auto userId = c.userId != nullptr ? std::string (c.userId) : std::string (session.userId);
        // Replaces whichever endpoint the case reaches with a 200 reply that looks successful.
        standin.setAnswer (c.stored ? "account/check" : "account/login", 200,
                           R"({"response_code":200,"response_message":"Login successful.",)" + token
                               + R"("user":{"id":)" + userId + R"(,"first_name":"Ada","last_name":"Lovelace"}})");

        // A fresh installation and window for each case keeps dialogs and state from one case out
        // of the next.
        ScriptedDialogs::Installation localDialogs;
        MainComponent main (nullptr);
        main.setSize (1300, 900);

        if (! c.stored)
        {
            auto& view = main.getLoginView();
            typeInto (requireComponent<juce::TextEditor> (view, "EMAIL"), "ada@vellum.test");
            typeInto (requireComponent<juce::TextEditor> (view, "PASSWORD"), "correct horse");
            click (requireComponent<juce::Button> (view, "LOG IN"));
        }

        // Exactly one warning is expected. The loop is then pumped until idle with no modal
        // window, so a late second dialog would still be counted.
        ASSERT_TRUE (pumpUntil ([&] { return localDialogs->messages().size() == 1; }));
        ASSERT_TRUE (pumpUntilIdle (noModalWindow));

        EXPECT_EQ (localDialogs->messages()[0],
                   (ScriptedDialogs::Message { juce::MessageBoxIconType::WarningIcon, "An error occurred during login",
                                               "The service did not open a session. Please log in again." }));
        EXPECT_TRUE (main.getLoginView().isVisible());
        EXPECT_EQ (main.getHeader().getUserName(), "");
        EXPECT_TRUE (storedToken().isEmpty());
        // Only the one rejected request may follow: no list and no first-time call are sent for a
        // session that was not accepted.
        EXPECT_EQ (endpointsSince (0), (Endpoints { c.stored ? "POST account/check" : "POST account/login" }));
    }
}

TEST_F (LoginFlow, LogOutLeavesNothingOfTheUserOnAnyPageForTheNextAccount)
{
    const auto boId = standin.addAccount ("bo@vellum.test", "bo's horse", "Bo", "Reed");
    // The RIN file and the photo are reused for both users, so any difference in what Bo sends
    // must come from state the log-out cleared.
    const auto file = UploadFixtures::writeRin (home.folder(), "night drive.rin", { "Night Drive", "Roads", "Ada Lane", "", "1", "1" });
    const auto photo = UploadFixtures::writePng (home.folder(), "photo.png", juce::Colours::red);

    MainComponent main (nullptr);
    main.setSize (1300, 900);

    auto logIn = [&] (const juce::String& email, const juce::String& password, const juce::String& name)
    {
        LoginFlow::logIn (main, email, password, name);
    };

    // EXPECT_TRUE lets a page that never appears fail the test without aborting the lambda.
    auto page = [&] (const juce::String& name) -> juce::Component&
    {
        click (*main.getNavigationButton (name));
        EXPECT_TRUE (pumpUntil ([&] { return main.getPageViewport().getViewedComponent() != nullptr
                                             && main.getPageViewport().getViewedComponent()->getComponentID() == name; }));
        return *main.getPageViewport().getViewedComponent();
    };

    // Each chooser answer is queued before the click that opens it. The lambda returns nullptr if
    // the file row never appears or a scripted answer goes unused, and callers check for that with
    // ASSERT_NE.
    auto upload = [&] (bool creditThePhoto) -> juce::Component*
    {
        auto& uploadPage = page ("Upload Credits");
        dialogs->answerOpenChooser ({ file });
        click (requireComponent<juce::Button> (uploadPage, "SELECT RINS"));

        // The row for a selected file is found by the file's full path as its component ID.
        if (! pumpUntil ([&] { return findComponent (uploadPage, file.getFullPathName()) != nullptr; }))
            return nullptr;

        dialogs->answerOpenChooser ({ photo });
        // The answer sets whether the photo gets credit. Only a "yes" leads to the attribution
        // form filled in below.
        dialogs->answerQuestion (creditThePhoto);
        click (requireComponent<juce::Button> (requireComponent (uploadPage, file.getFullPathName()), "Attach Image"));
        // Zero unused answers means both the photo chooser and the question were consumed.
        if (! pumpUntil ([&] { return dialogs->unusedAnswers() == 0; }))
            return nullptr;

        if (creditThePhoto)
        {
            typeInto (requireComponent<juce::TextEditor> (uploadPage, "Attribution"), "Photo: Ada's friend");
            typeInto (requireComponent<juce::TextEditor> (uploadPage, "Attribution Link"), "https://example.org/ada");
            click (requireComponent<juce::Button> (requireComponent (uploadPage, "Image Attribution"), "OK"));
        }

        return &uploadPage;
    };

    // Ada: her published entry found by a search, a selection with a
    // credited photo, a description and an address on the upload page, and a
    // release looked up into the Recompilations form.
    logIn ("ada@vellum.test", "correct horse", "Ada Lovelace");
    {
        int status = 0;
        const auto adaId = SessionConfig().getSessionId();
        // Ada's published entry is posted directly under her session id, outside the window, so a
        // search has something to find. It is the first of the two POST surge/recordings requests
        // counted later.
        ApiWrapper::sendJson ("surge/recordings",
                              R"({"user_id":")" + adaId + R"(","title":"Night Drive","artist_name":"Ada Lane",)"
                              R"("albums":[{"album_title":"Roads","artist_name":"Ada Lane"}]})", false, &status);
        ASSERT_EQ (status, 200);
    }

    auto& published = page ("Published Credits");
    auto& search = requireComponent<juce::TextEditor> (published, "Search Text");
    typeInto (search, "Night");
    search.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // One recording row and one release row: the entry and its album.
    ASSERT_TRUE (pumpUntil ([&] { return main.getEntriesPage().getRecordingsList().getNumRows() == 1; }));
    ASSERT_TRUE (pumpUntil (noModalWindow));
    EXPECT_EQ (main.getEntriesPage().getReleasesList().getNumRows(), 1);

    auto* uploadPage = upload (true);
    ASSERT_NE (uploadPage, nullptr);
    click (requireComponent<juce::Button> (requireComponent (*uploadPage, "Release 1"), "Add Description"));
    typeInto (requireComponent<juce::TextEditor> (*uploadPage, "Description Text"), "Ada's notes");
    click (requireComponent<juce::Button> (requireComponent (*uploadPage, "Description"), "Save"));
    typeInto (requireComponent<juce::TextEditor> (*uploadPage, "Additional Emails for Notices"), "ada@vellum.test");

    auto& recompilations = page ("Recompilations");
    // Scripts the next GET albums call to return status 200 with this release, so the lookup by
    // hash id fills the Recompilations form.
    standin.failNext ("GET albums", 1, 200, R"({"id":7,"hashid":"aB3dE5gH7j","album_title":"Ada's Best",)"
                                            R"("artist_name":"Ada Lane","release_date":"2023-7-5","notes":"Ada's liner notes"})");
    click (requireComponent<juce::Button> (recompilations, "EDIT RELEASE FROM URL"));
    typeInto (requireComponent<juce::TextEditor> (recompilations, "Release URL"), "aB3dE5gH7j");
    click (requireComponent<juce::Button> (recompilations, "OK"));
    ASSERT_TRUE (pumpUntil ([&] { return requireComponent<juce::TextEditor> (recompilations, "Release Name:").getText() == "Ada's Best"; }));
    ASSERT_TRUE (pumpUntil (noModalWindow));
    click (requireComponent<juce::Button> (recompilations, "Add Track"));
    typeInto (requireComponent<juce::TextEditor> (recompilations, "Track 1 URL"), "aB3dE5gH7j");
    typeInto (requireComponent<juce::TextEditor> (recompilations, "Track 2 URL"), "cD4eF6gH8k");

    // Ada's file choosers open in a folder of her own.
    const auto adaFolder = home.folder().getChildFile ("Ada's RINs");
    ASSERT_TRUE (adaFolder.createDirectory());
    auto& settings = page ("Settings");
    typeInto (requireComponent<juce::TextEditor> (settings, "Folder"), adaFolder.getFullPathName());
    click (requireComponent<juce::Button> (settings, "Open File Selection Boxes at this Folder:"));
    // Pressing the toggle stores the folder in the session config straight away.
    ASSERT_EQ (SessionConfig().getRinDirectory(), adaFolder.getFullPathName());

    // Returning to the list shows that the search text and results survive a page change. The
    // empty checks after log-out therefore show the log-out clearing them, not the navigation.
    page ("Published Credits");
    ASSERT_EQ (search.getText(), "Night");
    ASSERT_EQ (main.getEntriesPage().getRecordingsList().getNumRows(), 1);

    // Log-out: by the time the log-in view shows, every page is empty.
    main.getHeader().getLogoutButton().triggerClick();
    // Every check below runs as soon as the log-in view is visible, with no further pumping.
    ASSERT_TRUE (pumpUntil ([&] { return main.getLoginView().isVisible(); }));

    EXPECT_EQ (main.getHeader().getUserName(), "");
    EXPECT_TRUE (search.isEmpty());
    EXPECT_EQ (main.getEntriesPage().getRecordingsList().getNumRows(), 0);
    EXPECT_EQ (main.getEntriesPage().getReleasesList().getNumRows(), 0);
    EXPECT_EQ (findComponent (*uploadPage, file.getFullPathName()), nullptr);
    EXPECT_EQ (findComponent (*uploadPage, "Release 1"), nullptr);
    EXPECT_TRUE (requireComponent<juce::TextEditor> (*uploadPage, "Description Text").isEmpty());
    EXPECT_TRUE (requireComponent<juce::TextEditor> (*uploadPage, "Additional Emails for Notices").isEmpty());

    for (auto* id : { "Release Name:", "Artist Name:", "UPC/EAN:", "Catalog ID:", "Track 1 URL", "Release URL" })
        EXPECT_TRUE (requireComponent<juce::TextEditor> (recompilations, id).isEmpty()) << id;

    // The extra track row added for Ada is removed, not just emptied.
    EXPECT_EQ (findComponent (recompilations, "Track 2 URL"), nullptr);
    // The default folder is the computer's setting, not the user's: it
    // stays, and the settings page still shows it.
    EXPECT_EQ (SessionConfig().getRinDirectory(), adaFolder.getFullPathName());
    EXPECT_TRUE (requireComponent<juce::Button> (settings, "Open File Selection Boxes at this Folder:").getToggleState());
    EXPECT_EQ (requireComponent<juce::TextEditor> (settings, "Folder").getText(), adaFolder.getFullPathName());
    ASSERT_TRUE (pumpUntil (noModalWindow));

    // Bo: the same file and photo, answered "No", and a release of his own.
    logIn ("bo@vellum.test", "bo's horse", "Bo Reed");
    // Only the user changed, so the search field still refers to the same component as before.
    EXPECT_TRUE (search.isEmpty());
    uploadPage = upload (false);
    ASSERT_NE (uploadPage, nullptr);
    // The last chooser request is the photo's. The one before it is the RIN chooser, which must
    // open in the folder Ada saved.
    EXPECT_EQ (dialogs->openChooserRequests()[dialogs->openChooserRequests().size() - 2],
               "Select RIN Files|" + adaFolder.getFullPathName());

    for (const auto& consent : UploadPageHarness::consentIds())
        click (requireComponent<juce::Button> (*uploadPage, consent));

    const auto shown = dialogs->messages().size();
    click (requireComponent<juce::Button> (*uploadPage, "UPLOAD"));
    auto& verification = requireComponent (*uploadPage, "Verification");
    click (requireComponent<juce::Button> (verification, "Authorizing Agent"));
    click (requireComponent<juce::Button> (verification, "OK"));
    // The upload finishes when a new message appears. The message count was taken before the
    // click.
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() > shown; }));
    EXPECT_EQ (dialogs->messages().back().title, "Success!");

    // Ada's own entry first, then Bo's upload.
    const auto recordings = standin.journalFor ("POST surge/recordings");
    const auto images = standin.journalFor ("POST images");
    ASSERT_EQ (recordings.size(), 2u);
    ASSERT_EQ (images.size(), 1u);
    EXPECT_EQ (juce::JSON::parse (juce::String (recordings[1].body))["albums"][0]["notes"].toString(), "");
    EXPECT_EQ (images[0].query, "");
    EXPECT_EQ (recordings[1].header ("Publisher-User-Id"), std::to_string (boId));

    // The hash id of Bo's new recording comes from the service's reply and is used as the new
    // release's only track.
    const auto boRecording = juce::JSON::parse (juce::String (recordings[1].reply))["hashid"].toString();
    ASSERT_TRUE (pumpUntil (noModalWindow));

    auto& boForm = page ("Recompilations");
    typeInto (requireComponent<juce::TextEditor> (boForm, "Release Name:"), "Bo's Best");
    typeInto (requireComponent<juce::TextEditor> (boForm, "Track 1 URL"), boRecording);
    click (requireComponent<juce::Button> (boForm, "SUBMIT RELEASE"));
    ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("POST albums").size() == 1; }));

    // An empty artist and empty notes show that the release Ada looked up left nothing in the
    // form.
    const auto release = juce::JSON::parse (juce::String (standin.journalFor ("POST albums")[0].body));
    EXPECT_EQ (release["album_title"].toString(), "Bo's Best");
    EXPECT_EQ (release["artist_name"].toString(), "");
    EXPECT_EQ (release["notes"].toString(), "");
    EXPECT_EQ (release["recordings"].size(), 1);
    ASSERT_TRUE (pumpUntil (noModalWindow));
}

//==============================================================================
TEST_F (LoginFlow, EveryLogInTellsTheServiceWhateverPageShowsAndOnlyInItsOwnSession)
{
    const auto boId = standin.addAccount ("bo@vellum.test", "bo's horse", "Bo", "Reed");

    MainComponent main (nullptr);
    main.setSize (1300, 900);
    // Waiting for the entries page first keeps its start-up load from landing after the switch
    // below.
    ASSERT_TRUE (pumpUntil ([&] { return main.getPageViewport().getViewedComponent() == &main.getEntriesPage(); }));

    // "Prepare Credits" shows behind the log-in view, as after opening a file
    // from outside: no list is loaded after the log-in.
    click (*main.getNavigationButton ("Prepare Credits"));
    ASSERT_EQ (main.getPageViewport().getViewedComponent(), &main.getEditorPage());

    auto logIn = [&] (const juce::String& email, const juce::String& password, const juce::String& name)
    {
        LoginFlow::logIn (main, email, password, name);
    };

    // Ada's request is held by the service until she has logged out.
    standin.holdNext ("users");
    logIn ("ada@vellum.test", "correct horse", "Ada Lovelace");
    ASSERT_EQ (main.getPageViewport().getViewedComponent(), &main.getEditorPage());
    ASSERT_TRUE (standin.waitForCall ("users"));
    const auto adaId = SessionConfig().getSessionId();

    main.getHeader().getLogoutButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return main.getLoginView().isVisible(); }));
    ASSERT_TRUE (pumpUntil (noModalWindow));

    // Log-out returns the window to "Published Credits", so the editor page must be chosen again
    // before Bo logs in.
    click (*main.getNavigationButton ("Prepare Credits"));
    logIn ("bo@vellum.test", "bo's horse", "Bo Reed");
    // Bo's call must be finished before the check. Ada's stays held until release below.
    ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("users").size() == 2 && standin.journalFor ("users")[1].finished; }));

    // Each log-in was told once, signed as its own user; no list was asked for.
    const auto told = standin.journalFor ("users");
    ASSERT_EQ (told.size(), 2u);
    EXPECT_EQ (told[0].target, "/api/users/first-time");
    // The held request keeps Ada's id even though Bo's session began before it was answered.
    EXPECT_EQ (told[0].header ("Publisher-User-Id"), adaId.toStdString());
    EXPECT_EQ (told[1].target, "/api/users/first-time");
    EXPECT_EQ (told[1].header ("Publisher-User-Id"), std::to_string (boId));
    EXPECT_EQ (told[1].status, 200);
    // With the editor page showing, neither log-in loads the recordings list.
    EXPECT_TRUE (standin.journalFor ("GET recordings").empty());
    // Lets the held call go and expects exactly one held request to be released.
    EXPECT_EQ (standin.release ("users"), 1);
}
