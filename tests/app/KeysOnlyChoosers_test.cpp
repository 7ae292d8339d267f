/*
 * Checks where the keys go after a file chooser closes. In the first test the Load RIN(s) chooser
 * is closed with Escape, then either the next key goes on from the button that opened it, or a
 * click into a field takes the keys and the typed text stays there. In the second, on Upload
 * Credits, a RIN is chosen by typing its name, its row's picture chooser is cancelled, and the
 * test checks that no box follows, that the chooser started in the user's home folder and that the
 * keys are back on its button.
 */
#include "KeysOnlyUser.h"
#include "documents/RinWriter.h"
#include "editor/EditorContainer.h"
#include "support/RinFixtures.h"
#include "support/WhileModal.h"

#include <gtest/gtest.h>

using namespace KeysOnlyUser;

TEST (KeysOnly, AfterTheProgramsChooserClosesTheKeysAreBackAndTheNextClickAndTypingGoWhereTheUserPutsThem)
{
    struct Case
    {
        const char* name;
        bool clicksIntoAField;
    };

    // Both cases close the chooser the same way and differ only in what the user does next.
    for (const Case& c : { Case { "the next key", false }, Case { "a click into a field, then typing", true } })
    {
        SCOPED_TRACE (c.name);
        ProgramDialogs dialogs;
        EditorWindow w;
        ASSERT_TRUE (w.start (w.write ("song.rin", RinFixtures::typicalRecording()))) << focusedName();
        auto& page = *w.page;

        auto& load = requireComponent<juce::Button> (page, "Load RIN(s)");
        load.grabKeyboardFocus();
        ASSERT_TRUE (RealKeys::waitForFocusOn (load));

        int closed = 0;
        // Each modal box is closed with Escape; closed counts the keys sent.
        WhileModal chooser ([&] (juce::Component&) { closed += RealKeys::press ("Escape") ? 1 : 0; });
        ASSERT_TRUE (RealKeys::press ("Return"));
        ASSERT_TRUE (pumpUntil ([&] { return closed == 1 && noModalWindow(); }));

        if (c.clicksIntoAField)
        {
            // Clicked and typed into at once: the click gives the field the
            // keys, and what is typed stays in it.
            auto& title = requireComponent<juce::TextEditor> (page, "Song Name");
            const auto before = title.getText();
            // The click and the typing follow at once, so the click alone must move the keys into
            // the field.
            ASSERT_TRUE (RealKeys::click (title));
            ASSERT_TRUE (RealKeys::press ("End") && RealKeys::type (" Edited"));
            // The text must be the old one plus " Edited", so nothing typed went elsewhere.
            EXPECT_TRUE (pumpUntil ([&] { return title.getText() == before + " Edited"; }))
                << title.getText() << "; keys on " << focusedName();
            EXPECT_TRUE (title.hasKeyboardFocus (false)) << focusedName();
        }
        else
        {
            // The keys are where they were, and Tab goes on from there.
            EXPECT_TRUE (RealKeys::waitForFocusOn (load)) << focusedName();
            ASSERT_TRUE (RealKeys::press ("Tab"));
            // Save RIN is the Tab stop after Load RIN(s).
            EXPECT_TRUE (RealKeys::waitForFocusOn (requireComponent (page, "Save RIN"))) << focusedName();
        }
    }
}

TEST (KeysOnly, ACancelledPictureChoiceAsksNothingAndTheChooserOpensWhereTheOthersOpen)
{
    KeptSession user;
    // The song is written into the home folder; typing only its name relies on the RIN chooser
    // starting there.
    const auto song = user.home.folder().getChildFile ("song.rin");
    ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (song));

    ProgramDialogs dialogs;
    Application application;
    ASSERT_TRUE (user.start (application)) << focusedName();
    auto& window = *application.getMainWindow();
    auto& main = *window.getMainComponent();
    click (*main.getNavigationButton ("Upload Credits"));
    auto& page = *main.getPageViewport().getViewedComponent();

    // The file chosen by its name, typed; then the row's picture chooser,
    // dismissed with Escape.
    juce::StringArray seen;
    juce::File startedIn;
    WhileModal boxes ([&] (juce::Component& modal)
    {
        seen.add (modal.getName());

        // The RIN chooser is answered by its typed name and Return; every other box gets Escape.
        if (modal.getName() == "Select RIN Files")
        {
            RealKeys::type ("song.rin");
            RealKeys::press ("Return");
            return;
        }

        // Records where the picture chooser started, checked against the home folder below.
        if (auto browsers = findAllComponents<juce::FileBrowserComponent> (modal); ! browsers.isEmpty())
            startedIn = browsers.getFirst()->getRoot();

        RealKeys::press ("Escape");
    });

    auto& select = requireComponent<juce::Button> (page, "SELECT RINS");
    select.grabKeyboardFocus();
    ASSERT_TRUE (RealKeys::waitForFocusOn (select));
    ASSERT_TRUE (RealKeys::press ("Return"));
    // Each loaded file's row is named by its full path.
    ASSERT_TRUE (pumpUntil ([&] { return findComponent (page, song.getFullPathName()) != nullptr && noModalWindow(); }));

    auto& row = requireComponent (page, song.getFullPathName());
    auto& attach = requireComponent<juce::Button> (row, "Attach Image");
    attach.grabKeyboardFocus();
    ASSERT_TRUE (RealKeys::waitForFocusOn (attach));
    ASSERT_TRUE (RealKeys::press ("Return"));
    // Two boxes: the RIN chooser and the picture chooser.
    ASSERT_TRUE (pumpUntil ([&] { return seen.size() >= 2 && noModalWindow(); })) << seen.joinIntoString (", ");

    // Nothing was chosen, so nothing is asked about it.
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (noModalWindow());
    EXPECT_EQ (seen.joinIntoString (", "), "Select RIN Files, Select Image");
    EXPECT_EQ (startedIn, user.home.folder());
    EXPECT_TRUE (RealKeys::waitForFocusOn (attach)) << focusedName();

    application.shutdown();
}
