#include "app/MainComponent.h"

#include "AppTestHelpers.h"
#include "documents/SessionConfig.h"
#include "support/ClientStandin.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
    /** The main window's content against a fresh stand-in, as a user meets it. */
    struct LoginFlow : public ::testing::Test
    {
        LoginFlow()
        {
            MainComponent::resetMaintenanceMessageForTesting();
            standin.addAccount ("ada@vellum.test", "correct horse", "Ada", "Lovelace");
        }

        std::vector<std::string> endpointsSince (long sequence) const
        {
            std::vector<std::string> names;

            for (const auto& request : standin.journal (sequence))
                if (request.endpoint != "version" && request.endpoint != "maintenance")
                    names.push_back (request.method + " " + request.endpoint);

            return names;
        }

        long lastSequence() const
        {
            const auto all = standin.journal();
            return all.empty() ? 0 : all.back().sequence;
        }

        static juce::String storedToken()
        {
            SessionConfig config;
            return config.getSessionToken();
        }

        StandinClient& standin = ClientStandin::fresh();
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
    };

    using Endpoints = std::vector<std::string>;
}

TEST_F (LoginFlow, TypedLogInLetsTheUserInAndLogOutShowsAnEmptyCardAgain)
{
    MainComponent main (nullptr);
    main.setSize (1300, 900);
    auto& view = main.getLoginView();
    ASSERT_TRUE (view.isVisible());
    ASSERT_TRUE (pumpUntil ([&] { return main.getPageViewport().getViewedComponent() == &main.getEntriesPage(); }));
    EXPECT_EQ (view.getBounds(), main.getLocalBounds());
    EXPECT_EQ (view.getForm()->getBounds().getCentre(), main.getLocalBounds().getCentre());

    const auto before = lastSequence();
    typeInto (requireComponent<juce::TextEditor> (view, "EMAIL"), "ada@vellum.test");
    auto& password = requireComponent<juce::TextEditor> (view, "PASSWORD");
    typeInto (password, "correct horse");
    EXPECT_TRUE (password.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

    ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getUserName() == "Ada Lovelace"; }));
    EXPECT_FALSE (view.isVisible());
    ASSERT_TRUE (pumpUntil ([&] { return endpointsSince (before).size() >= 3; }));
    EXPECT_EQ (endpointsSince (before), (Endpoints { "POST account/login", "GET users", "GET recordings" }));
    EXPECT_EQ (storedToken().length(), 40);
    EXPECT_TRUE (dialogs->messages().empty());

    // Log-out: the card is back, empty, over "Published Credits".
    const auto beforeLogOut = lastSequence();
    main.getHeader().getLogoutButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return view.isVisible(); }));
    EXPECT_EQ (endpointsSince (beforeLogOut).front(), "POST account/logout");
    EXPECT_TRUE (requireComponent<juce::TextEditor> (view, "EMAIL").isEmpty());
    EXPECT_TRUE (requireComponent<juce::TextEditor> (view, "PASSWORD").isEmpty());
    EXPECT_TRUE (storedToken().isEmpty());
    EXPECT_EQ (main.getHeader().getPageHeading(), "Published Credits");

    pumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
}

TEST_F (LoginFlow, StoredSessionLetsTheNextStartInWithoutTheForm)
{
    const auto session = standin.openSession ("ada@vellum.test");
    ASSERT_TRUE (storeSessionFile (session.userId, session.token, true));

    MainComponent main (nullptr);
    main.setSize (1300, 900);

    ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getUserName() == "Ada Lovelace"; }));
    EXPECT_FALSE (main.getLoginView().isVisible());
    EXPECT_EQ (standin.journalFor ("account/check").size(), 1u);
    EXPECT_TRUE (standin.journalFor ("account/login").empty());
    EXPECT_EQ (storedToken(), juce::String (session.token));
    EXPECT_TRUE (dialogs->messages().empty());

    pumpUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
}
