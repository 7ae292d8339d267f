#include "app/Application.h"
#include "app/Header.h"
#include "app/LoginContainer.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "documents/RinReader.h"
#include "documents/SessionConfig.h"
#include "editor/EditorContainer.h"
#include "publishing/EntriesContainer.h"
#include "publishing/RecordingEntriesComponent.h"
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
    const juce::String email = "dee@vellum.test";
    const juce::String password = "day-pass";

    /** Every component below a root with that id, in the order they are laid out. */
    template <typename Type = juce::Component>
    juce::Array<Type*> findAll (juce::Component& root, const juce::String& id)
    {
        juce::Array<Type*> found;

        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && child->getComponentID() == id)
                    found.add (typed);

                visit (*child);
            }
        };

        visit (root);
        return found;
    }

    void typeText (juce::TextEditor& editor, const juce::String& text)
    {
        editor.grabKeyboardFocus();
        editor.selectAll();
        editor.insertTextAtCaret (text);
        editor.moveCaretToEnd();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    void typeInto (juce::Component& root, const juce::String& id, const juce::String& text)
    {
        typeText (requireComponent<juce::TextEditor> (root, id), text);
    }

    /** A click on a control by its id: buttons take it through their own
        click path, the other controls through the mouse press they act on. */
    void clickId (juce::Component& root, const juce::String& id)
    {
        auto& control = requireComponent (root, id);

        if (auto* button = dynamic_cast<juce::Button*> (&control))
        {
            click (*button);
            return;
        }

        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> centre (control.getWidth() / 2.0f, control.getHeight() / 2.0f);
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &control, &control, now, centre, now, 1, false);
        control.mouseDown (event);
        control.mouseUp (event);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    /** Picks a combo box's item by its text, as a choice from its list does. */
    void choose (juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
            {
                box.setSelectedItemIndex (i, juce::sendNotificationSync);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
                return;
            }

        ADD_FAILURE() << "no item " << text << " in " << box.getComponentID();
    }

    /** The running application with its window, started as a user starts it. */
    struct RunningApplication
    {
        RunningApplication()
        {
            application.start ({ "--enable-tests" });
            pumpUntil ([] { return false; }, 100);
        }

        ~RunningApplication()
        {
            application.shutdown();
        }

        MainComponent& main() { return *application.getMainWindow()->getMainComponent(); }

        juce::Component& page (const juce::String& name)
        {
            click (*main().getNavigationButton (name));
            pumpUntil ([this] { return main().getPageViewport().getViewedComponent() != nullptr; });
            return *main().getPageViewport().getViewedComponent();
        }

        void logIn (bool keepLoggedIn)
        {
            auto& login = main().getLoginView();
            EXPECT_TRUE (login.isVisible());
            typeInto (login, "EMAIL", email);
            typeInto (login, "PASSWORD", password);

            auto& keep = requireComponent<juce::Button> (login, "Keep me logged in");
            if (keep.getToggleState() != keepLoggedIn)
                click (keep);

            clickId (login, "LOG IN");
            EXPECT_TRUE (pumpUntil ([this] { return main().getHeader().getUserName() == "Dee Mo"; }))
                << main().getHeader().getUserName().toStdString();
            EXPECT_FALSE (main().getLoginView().isVisible());
        }

        Application application;
    };
}

//==============================================================================
TEST (UserDay, LogInPrepareExportAndComeBackSignedIn)
{
    auto& standin = ClientStandin::fresh();
    standin.addAccount (email.toStdString(), password.toStdString(), "Dee", "Mo");
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    const auto folder = home.folder().getChildFile ("Roads");
    ASSERT_TRUE (folder.createDirectory());
    const auto song = folder.getChildFile ("Night Drive.rin");

    {
        RunningApplication app;

        // 1. The login view, then the user's name in the header.
        app.logIn (true);
        EXPECT_EQ (standin.journalFor ("account/login").size(), 1u);
        ASSERT_FALSE (app.main().getLoginView().isVisible());

        // 2. A new record typed on the Prepare Credits page and saved as a file.
        auto& editorPage = app.page ("Prepare Credits");
        EXPECT_TRUE (app.main().isEditorPageShown());
        clickId (editorPage, "New RIN");
        typeInto (editorPage, "Artist Name", "Ada Lane");
        typeInto (editorPage, "Song Name", "Night Drive");
        typeInto (editorPage, "Track Number", "1");
        typeInto (editorPage, "Album / EP Name", "Roads");

        clickId (editorPage, "Participants");
        clickId (editorPage, "Add Participant");
        typeText (*findAll<juce::TextEditor> (editorPage, "Name").getLast(), "Sam Field");
        choose (*findAll<juce::ComboBox> (editorPage, "Role Category").getLast(), "Engineer");
        choose (*findAll<juce::ComboBox> (editorPage, "Role").getLast(), "Mixing Engineer");
        click (*findAll<juce::Button> (editorPage, "Add Role").getLast());
        choose (*findAll<juce::ComboBox> (editorPage, "Role Category").getLast(), "Production");
        choose (*findAll<juce::ComboBox> (editorPage, "Role").getLast(), "Producer");

        clickId (editorPage, "Add Participant");
        typeText (*findAll<juce::TextEditor> (editorPage, "Name").getLast(), "Blue Room");
        choose (*findAll<juce::ComboBox> (editorPage, "Role Category").getLast(), "Studio");
        choose (*findAll<juce::ComboBox> (editorPage, "Role").getLast(), "Tracking");

        clickId (editorPage, "Equipment");
        clickId (editorPage, "Add Equipment");
        typeText (*findAll<juce::TextEditor> (editorPage, "Equipment Name").getLast(), "Tape Machine");

        dialogs->answerSaveChooser (song);
        clickId (editorPage, "Save RIN As...");
        ASSERT_TRUE (pumpUntil ([&] { return song.existsAsFile(); }, 5000));

        const auto saved = readRinFile (song);
        EXPECT_EQ (saved.details.artistName, "Ada Lane");
        EXPECT_EQ (saved.details.title, "Night Drive");
        EXPECT_EQ (saved.details.trackNumber, "1");
        EXPECT_EQ (saved.details.releaseTitle, "Roads");
        ASSERT_EQ (saved.participants.size(), 2);
        EXPECT_EQ (saved.participants[0].name, "Sam Field");
        EXPECT_EQ (saved.participants[0].role, RoleEntry ("Engineer", "Mixing Engineer"));
        ASSERT_EQ (saved.participants[0].additionalRoles.size(), 1);
        EXPECT_EQ (saved.participants[0].additionalRoles[0], RoleEntry ("Production", "Producer"));
        EXPECT_EQ (saved.participants[1].name, "Blue Room");
        EXPECT_EQ (saved.participants[1].role, RoleEntry ("Studio", "Tracking"));
        EXPECT_EQ (saved.equipment, juce::StringArray ("Tape Machine"));

        // Loaded back after closing everything.
        clickId (editorPage, "close all");
        dialogs->answerOpenChooser ({ song });
        clickId (editorPage, "Load RIN(s)");
        EXPECT_TRUE (pumpUntil ([&] { return app.main().getEditorPage().getCurrentFile() == song; }, 5000));
        EXPECT_EQ (findAll<juce::TextEditor> (editorPage, "Song Name").getFirst()->getText(), "Night Drive");

        // 3. Its report, exported into a folder from the Export PDF page.
        auto& reportsPage = app.page ("Export PDF");
        dialogs->answerOpenChooser ({ song });
        clickId (reportsPage, "SELECT RINS");
        const auto out = home.folder().getChildFile ("reports");
        ASSERT_TRUE (out.createDirectory());
        const auto messagesBefore = dialogs->messages().size();
        dialogs->answerDirectoryChooser (out);
        clickId (reportsPage, "EXPORT ALL REPORTS");
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() > messagesBefore; }));
        EXPECT_EQ (dialogs->messages().back().title, "Success!");
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        expectReport (out.getChildFile ("Ada Lane - Night Drive.pdf"), { "Ada Lane", "Night Drive", "Sam Field" });
    }

    // 4., 5. and 6. The record uploaded from the Upload Credits page, then listed
    // on the Published Credits page.
    {
        RunningApplication app;
        ASSERT_TRUE (pumpUntil ([&] { return app.main().getHeader().getUserName() == "Dee Mo"; }));
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        standin.clearJournal();

        auto& uploadPage = app.page ("Upload Credits");
        dialogs->answerOpenChooser ({ song });
        clickId (uploadPage, "SELECT RINS");
        ASSERT_NE (findComponent (uploadPage, song.getFullPathName()), nullptr);

        for (const auto& consent : { "I have read and agree to the Vellum Terms",
                                     "For the purposes of royalty collection, music industry analysis, disambiguation, information publishing "
                                     "and display, I acknowledge full understanding that this service will use and provide all submitted "
                                     "information to third parties",
                                     "I have the consent of every individual listed in this upload to provide the information about them that "
                                     "is contained therein" })
            clickId (uploadPage, consent);

        const auto messagesBefore = dialogs->messages().size();
        clickId (uploadPage, "UPLOAD");
        auto& verification = requireComponent (uploadPage, "Verification");
        ASSERT_TRUE (verification.isVisible());
        clickId (verification, "Authorizing Agent");
        clickId (verification, "OK");
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() > messagesBefore; }));
        EXPECT_EQ (dialogs->messages().back().title, "Success!");
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });

        ASSERT_EQ (standin.journalFor ("POST surge/recordings").size(), 1u);
        ASSERT_EQ (standin.journalFor ("POST rin").size(), 1u);

        app.page ("Published Credits");
        auto& list = app.main().getEntriesPage().getRecordingsList();
        ASSERT_TRUE (pumpUntil ([&] { return list.getNumRows() == 1; }));
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });

        auto chooseAction = [&] (int action)
        {
            list.getRow (0)->getActionsBox().setSelectedId (action, juce::sendNotificationAsync);
            pumpUntil ([] { return false; }, 50);
        };

        // Made private: the flag goes out and the reloaded row says so.
        const auto reply = juce::JSON::parse (juce::String (standin.journalFor ("POST surge/recordings")[0].reply));
        chooseAction (6);
        ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("PUT recordings").size() == 1u; }));
        EXPECT_EQ (standin.journalFor ("PUT recordings")[0].path, "/api/recordings/" + reply["id"].toString().toStdString());
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });

        // The share link names the recording's hashid.
        chooseAction (7);
        EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().endsWith ("recordings/" + reply["hashid"].toString()));

        // Its RIN file downloaded into a folder reads back as the record.
        const auto downloads = home.folder().getChildFile ("downloads");
        ASSERT_TRUE (downloads.createDirectory());
        dialogs->answerDirectoryChooser (downloads);
        chooseAction (8);
        ASSERT_TRUE (pumpUntil ([&] { return downloads.getNumberOfChildFiles (juce::File::findFiles) == 1; }));
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        const auto downloaded = downloads.findChildFiles (juce::File::findFiles, false)[0];
        EXPECT_TRUE (pumpUntil ([&] { return readRinFile (downloaded).details.title == "Night Drive"; }, 5000));

        // 6. A release of the published track submitted from the
        // Recompilations page, then looked up again from its link.
        auto& recompilations = app.page ("Recompilations");
        typeInto (recompilations, "Track 1 URL", reply["hashid"].toString());
        typeInto (recompilations, "Release Name:", "Best Of");
        typeInto (recompilations, "Artist Name:", "Ada Lane");
        requireComponent<juce::ComboBox> (recompilations, "YYYY").setText ("2026");
        requireComponent<juce::ComboBox> (recompilations, "MM").setText ("3");
        requireComponent<juce::ComboBox> (recompilations, "DD").setText ("1");
        const auto beforeSubmit = dialogs->messages().size();
        clickId (recompilations, "SUBMIT RELEASE");
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() > beforeSubmit; }));
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        ASSERT_EQ (standin.journalFor ("POST albums").size(), 1u);
        const auto release = juce::JSON::parse (juce::String (standin.journalFor ("POST albums")[0].reply));
        ASSERT_TRUE (release["hashid"].toString().isNotEmpty());

        auto& lookUp = app.page ("Recompilations");
        typeInto (lookUp, "Release Name:", "");
        clickId (lookUp, "EDIT RELEASE FROM URL");
        pumpUntil ([] { return false; }, 20);
        auto& link = requireComponent<juce::TextEditor> (lookUp, "Release URL");
        typeText (link, release["hashid"].toString());
        clickId (*link.getParentComponent(), "OK");
        EXPECT_TRUE (pumpUntil ([&] { return standin.journalFor ("GET albums").size() == 1u; }));
        EXPECT_TRUE (pumpUntil ([&] { return requireComponent<juce::TextEditor> (lookUp, "Release Name:").getText() == "Best Of"; }));
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
    }

    // 7. A new start checks the stored session and signs in without typing.
    {
        RunningApplication app;
        EXPECT_TRUE (pumpUntil ([&] { return app.main().getHeader().getUserName() == "Dee Mo"; }));
        EXPECT_FALSE (app.main().getLoginView().isVisible());
        EXPECT_EQ (standin.journalFor ("account/check").size(), 1u);

        // Logged out, then in again without keeping the session.
        clickId (app.main().getHeader(), "Logout");
        EXPECT_TRUE (pumpUntil ([&] { return app.main().getLoginView().isVisible(); }));
        // Quit at once, while the published list is still being fetched.
        app.logIn (false);
    }

    {
        SessionConfig config;
        EXPECT_EQ (config.getSessionToken(), "");
        EXPECT_FALSE (config.getShouldPersist());
    }

    {
        RunningApplication app;
        pumpUntil ([] { return false; }, 300);
        EXPECT_TRUE (app.main().getLoginView().isVisible());
        EXPECT_EQ (app.main().getHeader().getUserName(), "");
        EXPECT_EQ (standin.journalFor ("account/check").size(), 1u);
    }
}
