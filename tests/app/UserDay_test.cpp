#include "AppTestHelpers.h"
#include "app/Application.h"
#include "app/Header.h"
#include "app/LoginContainer.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "documents/RinReader.h"
#include "documents/SessionConfig.h"
#include "editor/EditorContainer.h"
#include "editor/RecentProjectButton.h"
#include "publishing/EntriesContainer.h"
#include "publishing/PublishedPage.h"
#include "publishing/RecordingEntriesComponent.h"
#include "publishing/UploadPageHarness.h"
#include "support/ClientStandin.h"
#include "support/ComponentSearch.h"
#include "support/ReportChecks.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// A user's day through the real window: every step clicks the page's own
// buttons and types into its own editors, found by what the user reads.
namespace
{
    // The account added to the standin at the start of the test; logIn types these, and the header
    // then shows the first and last names that were registered with them.
    const juce::String email = "dee@vellum.test";
    const juce::String password = "day-pass";

    /** The album made from the typed record: its first track is the record itself. */
    const juce::StringArray trackTitles { "Night Drive", "City Lights", "Last Exit" };

    // Replaces an editor's whole text the way typing over a selection does, then lets the editor's
    // follow-up messages run.
    void typeText (juce::TextEditor& editor, const juce::String& text)
    {
        editor.grabKeyboardFocus();
        // Selecting everything makes the insertion overwrite the old content; with an empty text
        // this clears the field, which the release look-up step relies on.
        editor.selectAll();
        editor.insertTextAtCaret (text);
        editor.moveCaretToEnd();
        // A text editor announces changes through posted messages, so its listeners only see the
        // new text once the queue is pumped.
        pumpPostedMessages();
    }

    // For ids repeated once per row, typeRecord goes through findAllComponents instead and picks
    // the newest row itself.
    void typeInto (juce::Component& root, const juce::String& id, const juce::String& text)
    {
        typeText (requireComponent<juce::TextEditor> (root, id), text);
    }

    /** A click on a control by its id: buttons take it through their own
        click path, the other controls through the mouse press they act on. */
    void clickId (juce::Component& root, const juce::String& id)
    {
        // Which path the click takes depends on the control's type: a button gets its own click,
        // anything else a synthetic press and release.
        auto& control = requireComponent (root, id);

        if (auto* button = dynamic_cast<juce::Button*> (&control))
        {
            click (*button);
            return;
        }

        // The synthetic press sits at the control's centre in its own coordinates, e.g. (60, 15)
        // for a 120 by 30 control, with one click and the same time for press and release. Calling
        // mouseDown and mouseUp directly runs the control's own overrides, not the mouse listeners
        // added to it.
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> centre (control.getWidth() / 2.0f, control.getHeight() / 2.0f);
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &control, &control, now, centre, now, 1, false);
        control.mouseDown (event);
        control.mouseUp (event);
        // Whatever the press posted is delivered before the next step looks at the page.
        pumpPostedMessages();
    }

    /** The id of a combo box's item by its text; 0 when there is none. */
    int itemIdOf (juce::ComboBox& box, const juce::String& text)
    {
        // A linear scan by index that returns the item's id, not its index; the first item with
        // that text wins.
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                return box.getItemId (i);

        // ADD_FAILURE marks the test failed without leaving it, so the day goes on. 0 can mean
        // none because JUCE combo box item ids are non-zero.
        ADD_FAILURE() << "no item " << text << " in " << box.getComponentID();
        return 0;
    }

    /** Picks a combo box's item by its text, as a choice from its list does. */
    void choose (juce::ComboBox& box, const juce::String& text)
    {
        if (const auto id = itemIdOf (box, text); id != 0)
        {
            // A synchronous notification runs the box's change handling before this returns, as a
            // pick from its list would; posted follow-ups are pumped after.
            box.setSelectedId (id, juce::sendNotificationSync);
            pumpPostedMessages();
        }
    }

    // Every item's text in list order, so a box's whole offer can be compared at once.
    juce::StringArray itemTexts (juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        return texts;
    }

    juce::var jsonOf (const std::string& text)
    {
        // The bytes are read as UTF-8 of the given length; text that is not JSON parses to a void
        // var.
        return juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
    }

    /** The running application with its window, started as a user starts it. */
    struct RunningApplication
    {
        // Each instance is one start of the application. Only what outlasts shutdown, such as
        // files, the stored session and the standin's records, reaches the next instance.
        RunningApplication()
        {
            application.start ({ "--enable-tests" });
        }

        ~RunningApplication()
        {
            // Shutdown in the destructor ends the run when its scope closes, before the test's
            // next RunningApplication starts.
            application.shutdown();
        }

        // Reaches the component through the window, so it is usable only between start and
        // shutdown.
        MainComponent& main() { return *application.getMainWindow()->getMainComponent(); }

        // Clicks the navigation button with that name and returns whatever the page viewport then
        // shows. The wait is met by any viewed component, so a page already on show satisfies it;
        // calling this again with the same name clicks the button again.
        juce::Component& page (const juce::String& name)
        {
            click (*main().getNavigationButton (name));
            EXPECT_TRUE (pumpUntil ([this] { return main().getPageViewport().getViewedComponent() != nullptr; }));
            return *main().getPageViewport().getViewedComponent();
        }

        // Fills the login view and submits it, with keepLoggedIn setting the keep toggle. The
        // first run passes true, so later starts sign in from the stored session. The last log-in
        // passes false, after which SessionConfig holds no token and no persist flag.
        void logIn (bool keepLoggedIn)
        {
            auto& login = main().getLoginView();
            EXPECT_TRUE (login.isVisible());
            typeInto (login, "EMAIL", email);
            typeInto (login, "PASSWORD", password);

            auto& keep = requireComponent<juce::Button> (login, "Keep me logged in");
            // Each click flips the toggle, so it is clicked only when its state differs from the
            // wanted one.
            if (keep.getToggleState() != keepLoggedIn)
                click (keep);

            // The log-in is through once the view is gone.
            clickId (login, "LOG IN");
            EXPECT_TRUE (pumpUntil ([this] { return ! main().getLoginView().isVisible(); }));
            // The header's name is built from the first and last names the standin account was
            // created with.
            EXPECT_EQ (main().getHeader().getUserName(), "Dee Mo");
        }

        // Constructed before the constructor body runs, which then starts it.
        Application application;
    };

    /** What one run of the day shares between its steps. */
    struct Day
    {
        // References to objects the test body owns and keeps alive across all its application
        // runs, so one Day serves every step.
        StandinClient& standin;
        TemporaryHome& home;
        ScriptedDialogs& dialogs;

        /** Waits for one more message than there were before and returns it. */
        ScriptedDialogs::Message nextMessage (size_t before)
        {
            // Callers take the count before the action that should bring a message, so a message
            // shown earlier can't satisfy the wait.
            if (! pumpUntil ([&] { return dialogs.messages().size() > before; }))
            {
                ADD_FAILURE() << "no message came";
                // A default Message comes back when none arrived, so the caller's title or text
                // check fails as well.
                return {};
            }

            // Waiting for the message's window to close keeps the next step from starting while a
            // modal window is still up.
            EXPECT_TRUE (pumpUntil (noModalWindow));
            // When several messages came, the first one after before is returned, not the last.
            return dialogs.messages()[before];
        }
    };

    //==============================================================================
    // 2. Prepare Credits

    void typeRecord (juce::Component& editorPage)
    {
        // A fresh record, then its details. The track number is typed as text, and
        // expectTypedRecord reads it back as "1".
        clickId (editorPage, "New RIN");
        typeInto (editorPage, "Artist Name", "Ada Lane");
        typeInto (editorPage, "Song Name", "Night Drive");
        typeInto (editorPage, "Track Number", "1");
        typeInto (editorPage, "Album / EP Name", "Roads");

        // Each "Add Participant" adds a row whose controls share ids with the earlier rows, so
        // getLast picks the newest row's editor and boxes.
        clickId (editorPage, "Participants");
        clickId (editorPage, "Add Participant");
        typeText (*findAllComponents<juce::TextEditor> (editorPage, "Name").getLast(), "Sam Field");
        // choose selects only items the box already lists, so the Role box must offer the role
        // once the category is set. A missing item is reported by itemIdOf and the pick is
        // skipped.
        choose (*findAllComponents<juce::ComboBox> (editorPage, "Role Category").getLast(), "Engineer");
        choose (*findAllComponents<juce::ComboBox> (editorPage, "Role").getLast(), "Mixing Engineer");
        // After "Add Role", the last category and role boxes belong to the added role. The saved
        // file keeps it as additionalRoles[0], while the first pair stays the primary role.
        click (*findAllComponents<juce::Button> (editorPage, "Add Role").getLast());
        choose (*findAllComponents<juce::ComboBox> (editorPage, "Role Category").getLast(), "Production");
        choose (*findAllComponents<juce::ComboBox> (editorPage, "Role").getLast(), "Producer");

        // The second participant, Blue Room, gets a single Studio / Tracking role and no added
        // one.
        clickId (editorPage, "Add Participant");
        typeText (*findAllComponents<juce::TextEditor> (editorPage, "Name").getLast(), "Blue Room");
        choose (*findAllComponents<juce::ComboBox> (editorPage, "Role Category").getLast(), "Studio");
        choose (*findAllComponents<juce::ComboBox> (editorPage, "Role").getLast(), "Tracking");

        // The equipment tab gets one entry, and the saved file must list exactly this one name.
        clickId (editorPage, "Equipment");
        clickId (editorPage, "Add Equipment");
        typeText (*findAllComponents<juce::TextEditor> (editorPage, "Equipment Name").getLast(), "Tape Machine");
    }

    /** The typed record as a file holds it; every track of the album holds the same credits. */
    void expectTypedRecord (const juce::File& file, const juce::String& title, const juce::String& trackNumber)
    {
        // Tags every failure with the file's name, which tells the album's three files apart.
        SCOPED_TRACE (file.getFileName());
        const auto saved = readRinFile (file);
        EXPECT_EQ (saved.details.artistName, "Ada Lane");
        EXPECT_EQ (saved.details.title, title);
        EXPECT_EQ (saved.details.trackNumber, trackNumber);
        EXPECT_EQ (saved.details.releaseTitle, "Roads");
        // ASSERT_EQ leaves only this function, so the indexing below is skipped on a list of
        // another size while the caller goes on.
        ASSERT_EQ (saved.participants.size(), 2);
        EXPECT_EQ (saved.participants[0].name, "Sam Field");
        // Participants read back in the order they were added, with the first category and role
        // pair as the primary role.
        EXPECT_EQ (saved.participants[0].role, RoleEntry ("Engineer", "Mixing Engineer"));
        ASSERT_EQ (saved.participants[0].additionalRoles.size(), 1);
        EXPECT_EQ (saved.participants[0].additionalRoles[0], RoleEntry ("Production", "Producer"));
        EXPECT_EQ (saved.participants[1].name, "Blue Room");
        EXPECT_EQ (saved.participants[1].role, RoleEntry ("Studio", "Tracking"));
        EXPECT_EQ (saved.equipment, juce::StringArray ("Tape Machine"));
    }

    /** "Add Profile" on the participant's form, a name, OK: every form offers it. */
    void saveProfileOfParticipant (Day& day, juce::Component& editorPage)
    {
        clickId (editorPage, "Participants");
        // The parent of the first "Add Profile" button is taken as the first participant's form,
        // and it is checked to hold Sam Field before anything is saved.
        auto& form = *findAllComponents<juce::Button> (editorPage, "Add Profile").getFirst()->getParentComponent();
        ASSERT_EQ (findAllComponents<juce::TextEditor> (form, "Name").getFirst()->getText(), "Sam Field");

        // The count is taken before the click, so nextMessage waits for the message this save
        // produces.
        const auto before = day.dialogs.messages().size();
        clickId (form, "Add Profile");
        auto& name = requireComponent<juce::TextEditor> (form, "Enter Profile Name");
        // The profile name editor must be on screen after "Add Profile"; typing into a hidden one
        // would prove nothing.
        ASSERT_TRUE (name.isShowing());
        typeText (name, "Sam at the desk");
        clickId (form, "Profile OK");

        EXPECT_EQ (day.nextMessage (before).title, "Success!");
        const auto boxes = findAllComponents<juce::ComboBox> (editorPage, "Select Profile");
        // One box per participant form: two participants were typed, so two boxes.
        ASSERT_EQ (boxes.size(), 2);

        // Each box lists "None" first, then the saved profile, the second participant's box
        // included.
        for (auto* box : boxes)
            EXPECT_EQ (itemTexts (*box), juce::StringArray ({ "None", "Sam at the desk" }));
    }

    /** "Create Album from RIN...": the record's own title first, two more
        titles typed into new track rows, written into a folder. */
    juce::Array<juce::File> createAlbum (Day& day, juce::Component& editorPage, const juce::File& source)
    {
        clickId (editorPage, "Create Album from RIN...");
        // The popover opens filled in from the loaded record's artist and album name.
        auto& popover = requireComponent (editorPage, "Create Album");
        EXPECT_TRUE (popover.isVisible());
        EXPECT_EQ (requireComponent<juce::TextEditor> (popover, "Album Artist Name").getText(), "Ada Lane");
        EXPECT_EQ (requireComponent<juce::TextEditor> (popover, "Album Title").getText(), "Roads");

        // Two clicks add two rows to the record's own row, giving three title fields.
        clickId (popover, "Add Track");
        clickId (popover, "Add Track");
        const auto titleFields = findAllComponents<juce::TextEditor> (popover, "Track Title");
        EXPECT_EQ (titleFields.size(), 3);

        // Rows 1 and 2 take trackTitles[1] and trackTitles[2], while row 0 keeps the record's
        // title. jmin keeps the loop within the fields found if fewer than three appeared.
        for (int i = 1; i < juce::jmin (3, titleFields.size()); ++i)
            typeText (*titleFields[i], trackTitles[i]);

        // Both dialog answers are queued before the "Create" click that asks for them.
        const auto folder = day.home.folder().getChildFile ("Roads Album");
        EXPECT_TRUE (folder.createDirectory());
        day.dialogs.answerDirectoryChooser (folder);
        day.dialogs.answerQuestion (true);   // keep the record it was made from
        const auto before = day.dialogs.messages().size();
        clickId (popover, "Create");

        EXPECT_EQ (day.nextMessage (before).text, "Your album was created successfully");
        // The question answered true above is the one titled "Album Created Successfully", and the
        // source file still exists after it.
        EXPECT_EQ (day.dialogs.questions().back().title, "Album Created Successfully");
        EXPECT_TRUE (source.existsAsFile());
        EXPECT_FALSE (popover.isVisible());

        juce::Array<juce::File> tracks;

        for (int i = 0; i < trackTitles.size(); ++i)
        {
            // Each name is the track number with a leading zero, a dash and the title: i = 2 gives
            // "03 - Last Exit.rin". Every file carries the same credits, with its own title and
            // track number.
            tracks.add (folder.getChildFile ("0" + juce::String (i + 1) + " - " + trackTitles[i] + ".rin"));
            expectTypedRecord (tracks.getLast(), trackTitles[i], juce::String (i + 1));
        }

        return tracks;
    }

    /** The album's files loaded back, chosen out of order: one row each,
        grouped under their release and ordered by track number. */
    void loadAlbumBack (Day& day, RunningApplication& app, juce::Component& editorPage, const juce::Array<juce::File>& tracks)
    {
        clickId (editorPage, "close all");
        // Every recent row must be gone before loading, so the rows counted below come only from
        // this load.
        ASSERT_TRUE (pumpUntil ([&] { return findAllComponents<RecentProjectButton> (editorPage).isEmpty(); }));

        // The files are chosen out of order: third, first, second. The editor still opens
        // tracks[0], the lowest track number, not the first file chosen.
        day.dialogs.answerOpenChooser ({ tracks[2], tracks[0], tracks[1] });
        clickId (editorPage, "Load RIN(s)");
        ASSERT_TRUE (pumpUntil ([&] { return app.main().getEditorPage().getCurrentFile() == tracks[0]; }));
        EXPECT_EQ (findAllComponents<juce::TextEditor> (editorPage, "Song Name").getFirst()->getText(), "Night Drive");

        auto rows = findAllComponents<RecentProjectButton> (editorPage);
        // Rows are put in on-screen order, top to bottom. Row i must then be track i + 1, and only
        // the top row is toggled on, as the open file.
        std::sort (rows.begin(), rows.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        ASSERT_EQ (rows.size(), 3);

        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (rows[i]->getPath(), tracks[i].getFullPathName());
            EXPECT_EQ (rows[i]->getName(), tracks[i].getFileName());
            EXPECT_EQ (rows[i]->getTrackNumber(), i + 1);
            EXPECT_EQ (rows[i]->getToggleState(), i == 0);
            // Each loaded file still names Roads as its release.
            EXPECT_EQ (readRinFile (tracks[i]).details.releaseTitle, "Roads");
        }

        // Keeps a picture of the window at this point under the given name.
        keepSnapshot (app.main(), "day-prepare-credits.png");
    }

    //==============================================================================
    // 3. Export PDF

    void exportReports (Day& day, RunningApplication& app, const juce::Array<juce::File>& tracks)
    {
        // The Export PDF page takes the three files through its own open chooser, which is
        // answered beforehand.
        auto& reportsPage = app.page ("Export PDF");
        day.dialogs.answerOpenChooser (tracks);
        clickId (reportsPage, "SELECT RINS");

        // Each loaded file shows up as a component whose id is its full path.
        for (auto& track : tracks)
            EXPECT_NE (findComponent (reportsPage, track.getFullPathName()), nullptr) << track.getFileName();

        const auto out = day.home.folder().getChildFile ("reports");
        ASSERT_TRUE (out.createDirectory());
        const auto before = day.dialogs.messages().size();
        day.dialogs.answerDirectoryChooser (out);
        // The output folder comes from the scripted directory answer, queued before the export
        // click.
        clickId (reportsPage, "EXPORT ALL REPORTS");
        EXPECT_EQ (day.nextMessage (before).title, "Success!");

        // One file per track, three in all, and nothing else in the folder.
        EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 3);
        keepSnapshot (app.main(), "day-export-pdf.png");

        // Each report is named "<artist> - <title>.pdf", e.g. "Ada Lane - City Lights.pdf". It is
        // checked for the artist, title, participant, primary role and album; the added Producer
        // role is not among the checked texts.
        for (auto& title : trackTitles)
            expectReport (out.getChildFile ("Ada Lane - " + title + ".pdf"), { "Ada Lane", title, "Sam Field", "Mixing Engineer", "Roads" });
    }

    //==============================================================================
    // 4. Upload Credits

    /** Attaches an image to a row of the upload list; no attribution. */
    void attachImage (Day& day, juce::Component& uploadPage, const juce::String& rowId,
                      const juce::String& buttonId, const juce::File& image)
    {
        // Two answers are queued: the file to attach, then false for the question that follows it.
        day.dialogs.answerOpenChooser ({ image });
        day.dialogs.answerQuestion (false);
        // rowId picks the row first, since buttons with the same id appear once per row.
        clickId (requireComponent (uploadPage, rowId), buttonId);
        // The wait ends once the page has taken both answers; an answer left over would be
        // consumed by a later dialog instead.
        EXPECT_TRUE (pumpUntil ([&] { return day.dialogs.unusedAnswers() == 0; }));
    }

    /** The three files with a recording image and a release image, uploaded;
        replies gets the service's replies to the three recordings. */
    void uploadAlbum (Day& day, RunningApplication& app, const juce::Array<juce::File>& tracks, juce::Array<juce::var>& replies)
    {
        auto& uploadPage = app.page ("Upload Credits");
        day.dialogs.answerOpenChooser (tracks);
        clickId (uploadPage, "SELECT RINS");

        for (auto& track : tracks)
            EXPECT_NE (findComponent (uploadPage, track.getFullPathName()), nullptr) << track.getFileName();

        // The three files share a release, so one release panel appears and no second one.
        EXPECT_NE (findComponent (uploadPage, "Release 1"), nullptr);
        EXPECT_EQ (findComponent (uploadPage, "Release 2"), nullptr);

        // Two distinct images are written to the home folder; their bytes are later compared with
        // what the standin received.
        const auto photo = UploadFixtures::writePng (day.home.folder(), "session photo.png", juce::Colours::red);
        const auto cover = UploadFixtures::writePng (day.home.folder(), "roads cover.png", juce::Colours::green, 12);
        // The photo goes on the first file's row, whose id is that file's full path; the cover
        // goes on the release.
        attachImage (day, uploadPage, tracks[0].getFullPathName(), "Attach Image", photo);
        attachImage (day, uploadPage, "Release 1", "Attach Images", cover);

        // Every consent control is clicked before UPLOAD.
        for (const auto& consent : UploadPageHarness::consentIds())
            clickId (uploadPage, consent);

        keepSnapshot (app.main(), "day-upload-credits.png");

        const auto before = day.dialogs.messages().size();
        // UPLOAD opens a verification panel, and the upload goes out after its "Authorizing Agent"
        // and "OK" are clicked.
        clickId (uploadPage, "UPLOAD");
        auto& verification = requireComponent (uploadPage, "Verification");
        EXPECT_TRUE (verification.isVisible());
        clickId (verification, "Authorizing Agent");
        clickId (verification, "OK");
        EXPECT_EQ (day.nextMessage (before).title, "Success!");

        // One batch: each file's recording, then its RIN file; the first
        // file's picture after its RIN file, the release's cover last.
        std::vector<std::string> sent;

        // Other endpoints are filtered out, so the check covers just the batch, recording, RIN and
        // image requests in the order the standin received them.
        for (const auto& request : day.standin.journal())
            if (request.endpoint == "batch" || request.endpoint == "surge/recordings"
                || request.endpoint == "rin" || request.endpoint == "images")
                sent.push_back (request.method + " " + request.endpoint);

        const std::vector<std::string> expected { "GET batch",
                                                  "POST surge/recordings", "POST rin", "POST images",
                                                  "POST surge/recordings", "POST rin",
                                                  "POST surge/recordings", "POST rin",
                                                  "POST images" };
        EXPECT_EQ (sent, expected);

        // journalFor keys on method and endpoint together, e.g. "POST rin".
        const auto recordings = day.standin.journalFor ("POST surge/recordings");
        const auto rins = day.standin.journalFor ("POST rin");
        const auto images = day.standin.journalFor ("POST images");
        ASSERT_EQ (recordings.size(), 3u);
        ASSERT_EQ (rins.size(), 3u);
        ASSERT_EQ (images.size(), 2u);

        // The batch id comes from the batch_id field of the GET batch reply. Each of the three
        // recording requests must carry it in its Publisher-Batch-Id header.
        const auto batch = jsonOf (day.standin.journalFor ("GET batch")[0].reply)["batch_id"].toString().toStdString();
        EXPECT_FALSE (batch.empty());

        for (auto& request : recordings)
            replies.add (jsonOf (request.reply));

        // The participant the first recording made is sent as a reference
        // (its service id and the role) from the second file on, once per
        // role; the studio has no reference and goes out in full each time.
        const auto sam = replies[0]["professionals"][0]["hashid"].toString();
        // Sam's service id as listed in the first recording's reply; an empty one fails here.
        EXPECT_TRUE (sam.isNotEmpty());

        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (recordings[(size_t) i].header ("Publisher-Batch-Id"), batch);

            const auto body = jsonOf (recordings[(size_t) i].body);
            EXPECT_EQ (body["title"].toString(), trackTitles[i]);
            EXPECT_EQ (body["artist_name"].toString(), "Ada Lane");

            const auto* professionals = body["professionals"].getArray();
            ASSERT_NE (professionals, nullptr);
            // Two entries per recording, one per role of Sam, in the order Mixing Engineer then
            // Producer.
            ASSERT_EQ (professionals->size(), 2);
            const juce::StringArray roles { "Mixing Engineer", "Producer" };

            for (int p = 0; p < 2; ++p)
            {
                const auto& sentParticipant = professionals->getReference (p);
                EXPECT_EQ (sentParticipant["role"].toString(), roles[p]);

                // The first file sends Sam by name with an empty hashid. Later files send just the
                // hashid found above and the role, two properties in all.
                if (i == 0)
                {
                    EXPECT_EQ (sentParticipant["name"].toString(), "Sam Field");
                    EXPECT_EQ (sentParticipant["hashid"].toString(), "");
                }
                else
                {
                    EXPECT_EQ (sentParticipant["hashid"].toString(), sam);
                    ASSERT_NE (sentParticipant.getDynamicObject(), nullptr);
                    EXPECT_EQ (sentParticipant.getDynamicObject()->getProperties().size(), 2);
                }
            }

            // Blue Room is sent with its name and an empty hashid on every file.
            ASSERT_EQ (body["organizations"].size(), 1);
            EXPECT_EQ (body["organizations"][0]["name"].toString(), "Blue Room");
            EXPECT_EQ (body["organizations"][0]["hashid"].toString(), "");

            // Each RIN request's recording part must equal the id from the matching recording
            // reply. When the part is absent, the comparison is made against "<missing>", which
            // fails readably instead of dereferencing null.
            EXPECT_EQ (rins[(size_t) i].part ("recording") != nullptr ? rins[(size_t) i].part ("recording")->data : "<missing>",
                       replies[i]["id"].toString().toStdString());
            ASSERT_NE (rins[(size_t) i].part ("rin"), nullptr);
            // The rin part carries the file's bytes exactly as they are on disk.
            EXPECT_EQ (rins[(size_t) i].part ("rin")->data, UploadFixtures::bytesOf (tracks[i]));
        }

        // Every file joined the one release the first one made.
        for (auto& reply : replies)
            EXPECT_EQ (reply["albums"][0]["hashid"].toString(), replies[0]["albums"][0]["hashid"].toString());

        // The first image request belongs to the recording, keyed by the first reply's hashid; the
        // second belongs to the release, keyed by the album hashid from that same reply.
        const auto* recordingImage = images[0].part ("recording");
        const auto* releaseImage = images[1].part ("album");
        ASSERT_NE (recordingImage, nullptr);
        ASSERT_NE (releaseImage, nullptr);
        EXPECT_EQ (recordingImage->data, replies[0]["hashid"].toString().toStdString());
        EXPECT_EQ (releaseImage->data, replies[0]["albums"][0]["hashid"].toString().toStdString());
        ASSERT_NE (images[0].part ("image"), nullptr);
        ASSERT_NE (images[1].part ("image"), nullptr);
        EXPECT_EQ (images[0].part ("image")->data, UploadFixtures::bytesOf (photo));
        EXPECT_EQ (images[1].part ("image")->data, UploadFixtures::bytesOf (cover));
        // What the service keeps: one professional for the three files, one
        // release holding them as tracks 1 to 3, and the two pictures.
        const auto store = day.standin.store();
        // Sam is counted across all stored professionals; the three files must have produced
        // exactly one.
        int samParties = 0;

        for (auto& party : *store["professionals"].getArray())
            if (party["name"].toString() == "Sam Field")
                ++samParties;

        EXPECT_EQ (samParties, 1);
        // The standin was fresh at the start of the test and this is its first upload, so exactly
        // one release is expected.
        ASSERT_EQ (store["releases"].size(), 1);
        const auto& release = store["releases"][0];
        EXPECT_EQ (release["album_title"].toString(), "Roads");
        ASSERT_EQ (release["recordings"].size(), 3);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (release["recordings"][i]["hashid"].toString(), replies[i]["hashid"].toString());
            // Compared as text, so a stored number 1 and a stored string "1" both match.
            EXPECT_EQ (release["recordings"][i]["track_number"].toString(), juce::String (i + 1));
        }

        const auto stored = day.standin.images();
        ASSERT_EQ (stored.size(), 2u);
        EXPECT_EQ (stored[0].ownerKind, "recording");
        EXPECT_EQ (stored[0].ownerHashid, replies[0]["hashid"].toString().toStdString());
        EXPECT_EQ (stored[1].ownerKind, "album");
        EXPECT_EQ (stored[1].ownerHashid, release["hashid"].toString().toStdString());

        // After the success the page is empty again.
        EXPECT_EQ (findComponent (uploadPage, tracks[0].getFullPathName()), nullptr);
    }

    /** A file of an older tool, which names no release artist: its release
        is the recording artist's, and the cover and description typed for
        it reach that release. */
    void uploadOlderFile (Day& day, RunningApplication& app)
    {
        // A RIN file written directly rather than through the editor. Its release artist must read
        // back empty, since that is the case this step covers.
        const auto file = UploadFixtures::writeRin (day.home.folder(), "Old Tape.rin",
                                                    { "Old Tape", "Tapes", "", "2019-05-01", "1", "1" });
        ASSERT_EQ (readRinFile (file).details.releaseArtist, "");

        auto& uploadPage = app.page ("Upload Credits");
        day.dialogs.answerOpenChooser ({ file });
        clickId (uploadPage, "SELECT RINS");
        // The loading is waited on until the release panel exists, since the attachment below
        // needs it.
        ASSERT_TRUE (pumpUntil ([&] { return findComponent (uploadPage, "Release 1") != nullptr; }));

        const auto cover = UploadFixtures::writePng (day.home.folder(), "tapes cover.png", juce::Colours::orange, 16);
        // The cover goes on the release panel through the same scripted chooser path as before,
        // again answering false to the question.
        attachImage (day, uploadPage, "Release 1", "Attach Images", cover);
        // The description is opened from the release panel, typed into its text editor and saved
        // from the "Description" panel.
        clickId (requireComponent (uploadPage, "Release 1"), "Add Description");
        typeInto (uploadPage, "Description Text", "Four-track demos, 2019.");
        clickId (requireComponent (uploadPage, "Description"), "Save");

        for (const auto& consent : UploadPageHarness::consentIds())
            clickId (uploadPage, consent);

        const auto before = day.dialogs.messages().size();
        // The journal is cleared before UPLOAD, so the counts below hold only this upload's
        // requests and not the album's.
        day.standin.clearJournal();
        clickId (uploadPage, "UPLOAD");
        auto& verification = requireComponent (uploadPage, "Verification");
        clickId (verification, "Authorizing Agent");
        clickId (verification, "OK");
        EXPECT_EQ (day.nextMessage (before).title, "Success!");

        const auto recordings = day.standin.journalFor ("POST surge/recordings");
        const auto images = day.standin.journalFor ("POST images");
        ASSERT_EQ (recordings.size(), 1u);
        ASSERT_EQ (images.size(), 1u);

        // The release sent with the recording carries the expected artist and the typed
        // description as notes.
        const auto album = jsonOf (recordings[0].body)["albums"][0];
        EXPECT_EQ (album["artist_name"].toString(), "Ada Lane");
        EXPECT_EQ (album["notes"].toString(), "Four-track demos, 2019.");

        // The release hashid the service returned for this upload; the cover's album part must
        // name it.
        const auto releaseHashid = jsonOf (recordings[0].reply)["albums"][0]["hashid"].toString().toStdString();
        ASSERT_NE (images[0].part ("album"), nullptr);
        EXPECT_EQ (images[0].part ("album")->data, releaseHashid);
        EXPECT_EQ (images[0].part ("image")->data, UploadFixtures::bytesOf (cover));

        // What the service keeps: the release with its notes and its cover.
        juce::var tapes;
        const auto store = day.standin.store();

        // The Tapes release is looked up among all stored releases. If several matched, the last
        // would be kept; if none did, tapes stays void.
        for (auto& release : *store["releases"].getArray())
            if (release["album_title"].toString() == "Tapes")
                tapes = release;

        EXPECT_EQ (tapes["artist_name"].toString(), "Ada Lane");
        EXPECT_EQ (tapes["notes"].toString(), "Four-track demos, 2019.");
        EXPECT_EQ (tapes["hashid"].toString().toStdString(), releaseHashid);

        const auto stored = day.standin.images();
        // Earlier uploads left images in the store, so only the newest one is checked.
        ASSERT_FALSE (stored.empty());
        EXPECT_EQ (stored.back().ownerKind, "album");
        EXPECT_EQ (stored.back().ownerHashid, releaseHashid);
    }

    //==============================================================================
    // 5. Published Credits

    struct PublishedList
    {
        Day& day;
        RecordingEntriesComponent& list;

        // Rows are looked up by the recording id from the upload reply.
        EntryRow* row (const juce::String& id) const
        {
            return PublishedPage::row (list, id);
        }

        juce::String status (const juce::String& id) const
        {
            auto* found = row (id);
            // The last label of a row holds its status text. "<no row>" makes a status check on a
            // missing row fail with that text.
            return found != nullptr ? found->getLabels().getLast()->getText() : juce::String ("<no row>");
        }

        /** Picks an action in the entry's own actions box by its text, as its menu does. */
        void choose (const juce::String& id, const juce::String& action) const
        {
            // ASSERT_NE leaves only this function, so a missing row skips the pick.
            auto* found = row (id);
            ASSERT_NE (found, nullptr) << "no row " << id;
            auto& box = found->getActionsBox();

            // With an asynchronous notification the action runs later, from the message loop that
            // change and the other callers pump while waiting.
            if (const auto itemId = itemIdOf (box, action); itemId != 0)
                box.setSelectedId (itemId, juce::sendNotificationAsync);
        }

        /** An action that changes the entry: its request, its message, and the
            reloaded list once done() holds. */
        void change (const juce::String& id, const juce::String& action, const std::function<bool()>& done)
        {
            // The count is taken before the pick, so the wait is for this action's message.
            SCOPED_TRACE (action);
            const auto before = day.dialogs.messages().size();
            choose (id, action);
            EXPECT_EQ (day.nextMessage (before).title, "Success!");
            // done() is polled together with the modal check, so the list has reloaded and no
            // dialog is up before the next action starts.
            EXPECT_TRUE (pumpUntil ([&] { return noModalWindow() && done(); }));
        }
    };

    void manageEntries (Day& day, RunningApplication& app, const juce::Array<juce::var>& replies)
    {
        app.page ("Published Credits");
        PublishedList published { day, app.main().getEntriesPage().getRecordingsList() };
        // The list fills in after the page shows, so it is polled until all three recordings are
        // there.
        ASSERT_TRUE (pumpUntil ([&] { return published.list.getNumRows() == 3 && noModalWindow(); }));

        juce::StringArray ids;
        // ids holds each reply's id in upload order, so ids[i] is the recording of trackTitles[i].
        for (auto& reply : replies)
            ids.add (reply["id"].toString());

        for (int i = 0; i < 3; ++i)
        {
            auto* row = published.row (ids[i]);
            ASSERT_NE (row, nullptr) << trackTitles[i];
            // Label 0 is the artist and label 1 the title.
            EXPECT_EQ (row->getLabels()[0]->getText(), "Ada Lane");
            EXPECT_EQ (row->getLabels()[1]->getText(), trackTitles[i]);
            EXPECT_EQ (published.status (ids[i]), "Public / Unlocked");
        }

        // The three recordings share one release, listed once.
        EXPECT_EQ (PublishedPage::rowTexts (app.main().getEntriesPage().getReleasesList()), juce::StringArray ({ "Roads|Ada Lane" }));

        // Cleared so the PUT and DELETE counts below hold only these three changes.
        day.standin.clearJournal();
        published.change (ids[0], "Set As Private", [&] { return published.status (ids[0]) == "Private / Unlocked"; });
        published.change (ids[1], "Lock Recording", [&] { return published.status (ids[1]) == "Public / Locked"; });
        day.dialogs.answerQuestion (true);   // yes, delete it
        // The delete counts as done once the list shows two rows.
        published.change (ids[2], "Delete Recording", [&] { return published.list.getNumRows() == 2; });
        EXPECT_EQ (day.dialogs.questions().back().title, "Delete Recording");

        const auto updates = day.standin.journalFor ("PUT recordings");
        const auto deletes = day.standin.journalFor ("DELETE recordings");
        ASSERT_EQ (updates.size(), 2u);
        ASSERT_EQ (deletes.size(), 1u);
        // Each request's path names the recording's id, e.g. /api/recordings/<ids[0]> for the
        // privacy change.
        EXPECT_EQ (updates[0].path, "/api/recordings/" + ids[0].toStdString());
        EXPECT_EQ (updates[1].path, "/api/recordings/" + ids[1].toStdString());
        EXPECT_EQ (deletes[0].path, "/api/recordings/" + ids[2].toStdString());
        EXPECT_EQ (published.row (ids[2]), nullptr);
        EXPECT_EQ (published.status (ids[0]), "Private / Unlocked");
        EXPECT_EQ (published.status (ids[1]), "Public / Locked");
        keepSnapshot (app.main(), "day-published-credits.png");

        // The share link names the recording's hashid.
        published.choose (ids[1], "Copy Share Link");
        // The link is the standin's base URL, then "recordings/", then the hashid rather than the
        // id used for rows; both values come from the upload reply.
        const auto shareLink = day.standin.baseUrl() + "recordings/" + replies[1]["hashid"].toString().toStdString();
        // The clipboard is polled until it holds the link; on failure its current text is printed.
        EXPECT_TRUE (pumpUntil ([&] { return juce::SystemClipboard::getTextFromClipboard() == juce::String (shareLink); }))
                         << juce::SystemClipboard::getTextFromClipboard();

        // A RIN file downloaded into a folder reads back as the record.
        const auto downloads = day.home.folder().getChildFile ("downloads");
        ASSERT_TRUE (downloads.createDirectory());
        day.dialogs.answerDirectoryChooser (downloads);
        published.choose (ids[0], "Download RIN File");
        // The file is complete once it is the folder's only file and reads back.
        juce::File downloaded;
        // The lambda rewrites downloaded on each poll. After the wait it holds the one .rin file
        // that read back as Night Drive.
        ASSERT_TRUE (pumpUntil ([&]
                     {
                         const auto files = downloads.findChildFiles (juce::File::findFiles, false);
            downloaded = files.size() == 1 ? files[0] : juce::File();
            return downloaded.hasFileExtension ("rin") && readRinFile (downloaded).details.title == "Night Drive";
        }));
        ASSERT_TRUE (pumpUntil (noModalWindow));
        // The downloaded copy of ids[0] must hold the same credits as the file typed in the
        // editor.
        expectTypedRecord (downloaded, "Night Drive", "1");
    }

    //==============================================================================
    // 6. Recompilations

    void submitRelease (Day& day, RunningApplication& app, const juce::Array<juce::var>& replies)
    {
        auto& recompilations = app.page ("Recompilations");
        // Track 1 is given as a bare hashid and track 2 as the share link left on the clipboard by
        // manageEntries, so that step must run first. They must resolve to the hashids in
        // replies[0] and replies[1].
        typeInto (recompilations, "Track 1 URL", replies[0]["hashid"].toString());
        clickId (recompilations, "Add Track");
        // The second track by the share link copied on the Published Credits page.
        typeInto (recompilations, "Track 2 URL", juce::SystemClipboard::getTextFromClipboard());
        typeInto (recompilations, "Release Name:", "Best Of");
        typeInto (recompilations, "Artist Name:", "Ada Lane");
        // The date boxes take their text directly rather than through choose.
        requireComponent<juce::ComboBox> (recompilations, "YYYY").setText ("2026");
        requireComponent<juce::ComboBox> (recompilations, "MM").setText ("3");
        requireComponent<juce::ComboBox> (recompilations, "DD").setText ("1");

        const auto before = day.dialogs.messages().size();
        clickId (recompilations, "SUBMIT RELEASE");
        EXPECT_EQ (day.nextMessage (before).title, "Success!");
        // Exactly one album submission since the journal was last cleared.
        const auto submitted = day.standin.journalFor ("POST albums");
        ASSERT_EQ (submitted.size(), 1u);

        const auto body = jsonOf (submitted[0].body);
        EXPECT_EQ (body["album_title"].toString(), "Best Of");
        ASSERT_EQ (body["recordings"].size(), 2);

        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (body["recordings"][i]["hashid"].toString(), replies[i]["hashid"].toString());
            // Track numbers follow the order the tracks were entered: 1, then 2.
            EXPECT_EQ ((int) body["recordings"][i]["track_number"], i + 1);
        }

        const auto release = jsonOf (submitted[0].reply);
        ASSERT_TRUE (release["hashid"].toString().isNotEmpty());

        // Looked up again from its link into an emptied form.
        auto& lookUp = app.page ("Recompilations");
        // The form's name and artist are emptied, so their values after the look-up can only come
        // from the fetched release.
        typeInto (lookUp, "Release Name:", "");
        typeInto (lookUp, "Artist Name:", "");
        clickId (lookUp, "EDIT RELEASE FROM URL");
        auto& link = requireComponent<juce::TextEditor> (lookUp, "Release URL");
        ASSERT_TRUE (pumpUntil ([&] { return link.isShowing(); }));
        typeText (link, day.standin.baseUrl() + "albums/" + release["hashid"].toString().toStdString());
        // OK is the button in the same parent as the URL editor.
        clickId (*link.getParentComponent(), "OK");
        // One GET albums request with the path /api/albums/<hashid>, after which the form fills
        // with the release's name and artist.
        EXPECT_TRUE (pumpUntil ([&] { return day.standin.journalFor ("GET albums").size() == 1u; }));
        EXPECT_EQ (day.standin.journalFor ("GET albums")[0].path, "/api/albums/" + release["hashid"].toString().toStdString());
        EXPECT_TRUE (pumpUntil ([&] { return requireComponent<juce::TextEditor> (lookUp, "Release Name:").getText() == "Best Of"; }));
        EXPECT_EQ (requireComponent<juce::TextEditor> (lookUp, "Artist Name:").getText(), "Ada Lane");
        ASSERT_TRUE (pumpUntil (noModalWindow));

        // Back on the Published Credits page the new release is listed too.
        app.page ("Published Credits");
        auto& releases = app.main().getEntriesPage().getReleasesList();
        // Roads from the upload plus the submitted Best Of make two rows.
        EXPECT_TRUE (pumpUntil ([&] { return releases.getNumRows() == 2 && noModalWindow(); }));
        auto listed = PublishedPage::rowTexts (releases);
        // Sorted case-sensitively before comparing, since the list's own order is not checked:
        // "Best Of" comes before "Roads".
        listed.sort (false);
        keepSnapshot (app.main(), "day-published-release.png");
        EXPECT_EQ (listed, juce::StringArray ({ "Best Of|Ada Lane", "Roads|Ada Lane" }));
    }
}

//==============================================================================
TEST (UserDay, LogInPrepareExportAndComeBackSignedIn)
{
    // A fresh standin with the one account; its journal and store are shared by all four
    // application runs below.
    auto& standin = ClientStandin::fresh();
    standin.addAccount (email.toStdString(), password.toStdString(), "Dee", "Mo");
    // The home folder and the scripted dialogs last for the whole test, outliving each application
    // run.
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    Day day { standin, home, dialogs.dialogs() };
    const auto folder = home.folder().getChildFile ("Roads");
    ASSERT_TRUE (folder.createDirectory());
    // The record's file: the editor saves to it, and it must still exist after the album is made
    // from it.
    const auto song = folder.getChildFile ("Night Drive.rin");
    // Declared outside the first run, so the album files made there can be uploaded in the second.
    juce::Array<juce::File> tracks;

    {
        // The first run; the end of this scope shuts the application down.
        RunningApplication app;

        // 1. The login view, then the user's name in the header.
        app.logIn (true);
        // Exactly one login request reached the standin.
        EXPECT_EQ (standin.journalFor ("account/login").size(), 1u);
        ASSERT_FALSE (app.main().getLoginView().isVisible());

        // 2. A new record typed on the Prepare Credits page and saved as a file.
        auto& editorPage = app.page ("Prepare Credits");
        EXPECT_TRUE (app.main().isEditorPageShown());
        typeRecord (editorPage);

        // The save chooser's answer is queued before the click that asks for it.
        dialogs->answerSaveChooser (song);
        clickId (editorPage, "Save RIN As...");
        ASSERT_TRUE (pumpUntil ([&] { return song.existsAsFile(); }));
        expectTypedRecord (song, "Night Drive", "1");

        // Loaded back after closing everything.
        clickId (editorPage, "close all");
        // The load follows close all, so the current file afterwards is the reloaded one.
        dialogs->answerOpenChooser ({ song });
        clickId (editorPage, "Load RIN(s)");
        EXPECT_TRUE (pumpUntil ([&] { return app.main().getEditorPage().getCurrentFile() == song; }));
        EXPECT_EQ (findAllComponents<juce::TextEditor> (editorPage, "Song Name").getFirst()->getText(), "Night Drive");

        // Its participant kept as a profile, the album made from it, and the
        // album's files loaded back.
        ASSERT_NO_FATAL_FAILURE (saveProfileOfParticipant (day, editorPage));
        tracks = createAlbum (day, editorPage, song);
        ASSERT_EQ (tracks.size(), 3);
        // ASSERT_NO_FATAL_FAILURE stops the test when a helper's ASSERT fired, since that ASSERT
        // only left the helper.
        ASSERT_NO_FATAL_FAILURE (loadAlbumBack (day, app, editorPage, tracks));

        // 3. Their reports, exported into a folder from the Export PDF page.
        ASSERT_NO_FATAL_FAILURE (exportReports (day, app, tracks));
    }

    // 4., 5. and 6. The album uploaded from the Upload Credits page, its
    // entries changed on the Published Credits page, a release of two of
    // them submitted from the Recompilations page, and an older file without
    // release artist uploaded with its release's cover and description.
    {
        RunningApplication app;
        // No log-in this time: the session kept by the first run signs the user in on start.
        ASSERT_TRUE (pumpUntil ([&] { return app.main().getHeader().getUserName() == "Dee Mo"; }));
        ASSERT_TRUE (pumpUntil (noModalWindow));
        // Cleared so uploadAlbum sees only its own requests, e.g. its first GET batch at index 0.
        standin.clearJournal();

        juce::Array<juce::var> replies;
        ASSERT_NO_FATAL_FAILURE (uploadAlbum (day, app, tracks, replies));
        ASSERT_EQ (replies.size(), 3);
        ASSERT_NO_FATAL_FAILURE (manageEntries (day, app, replies));
        ASSERT_NO_FATAL_FAILURE (submitRelease (day, app, replies));
        ASSERT_NO_FATAL_FAILURE (uploadOlderFile (day, app));
    }

    // 7. A new start checks the stored session and signs in without typing.
    {
        RunningApplication app;
        // Signed in from the stored session again.
        EXPECT_TRUE (pumpUntil ([&] { return app.main().getHeader().getUserName() == "Dee Mo"; }));
        EXPECT_FALSE (app.main().getLoginView().isVisible());
        // Exactly one account/check since the last clear, the one this start made.
        EXPECT_EQ (standin.journalFor ("account/check").size(), 1u);

        // Logged out, then in again without keeping the session.
        clickId (app.main().getHeader(), "Logout");
        EXPECT_TRUE (pumpUntil ([&] { return app.main().getLoginView().isVisible(); }));
        // Quit at once, while the published list is still being fetched.
        app.logIn (false);
    }

    {
        // Read after the run ended: the log-in without keeping the session left no token and no
        // persist flag.
        SessionConfig config;
        EXPECT_EQ (config.getSessionToken(), "");
        EXPECT_FALSE (config.getShouldPersist());
    }

    {
        // A check of the stored session would run behind its progress window.
        RunningApplication app;
        // With no session stored, the start stays on the login view.
        ASSERT_TRUE (pumpUntilIdle (noModalWindow));
        EXPECT_TRUE (app.main().getLoginView().isVisible());
        EXPECT_EQ (app.main().getHeader().getUserName(), "");
        // Still one account/check, the one from the previous run, since nothing has cleared the
        // journal since then; this start sent none.
        EXPECT_EQ (standin.journalFor ("account/check").size(), 1u);
    }
}
