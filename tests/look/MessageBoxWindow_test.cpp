/*
 * Tests the message box the theme makes for every prompt. ShownBox sets a LightTheme as the
 * default look and feel and has it build the box. It runs the box modally, and the answer lands in
 * a shared int while the box deletes itself. The tests press real keys through RealKeys and pump
 * the message loop until the expected state shows. They check which button each key presses, that
 * the press acts on key-up, Tab focus order, the answer when the box is closed another way, and
 * that focus returns when the box closes. They also check the layout on two laptop screen sizes,
 * for long file lists and for one short line.
 */
#include "look/MessageBoxWindow.h"

#include "documents/FileWriteError.h"
#include "documents/RinLoadReport.h"
#include "look/LightTheme.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/RealKeys.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    /** A box shown as the program shows its messages: made by the look and
        feel, modal, deleted when it is answered. */
    struct ShownBox
    {
        // Always passes three button texts. With fewer buttons, StringArray's operator[] gives an
        // empty string for the missing indexes, and buttons.size() tells the theme how many are
        // real.
        ShownBox (const juce::String& title, const juce::String& text, const juce::StringArray& buttons)
        {
            // The theme must be the default before the box is made, so that the box and its
            // buttons use it. The destructor resets the default before the theme member is
            // destroyed.
            juce::LookAndFeel::setDefaultLookAndFeel (&theme);
            auto* made = theme.createAlertWindow (title, text, buttons[0], buttons[1], buttons[2],
                                                  juce::MessageBoxIconType::WarningIcon, buttons.size(), nullptr);
            // Null if the theme made some other kind of AlertWindow. The tests assert on this
            // before they use the box.
            box = dynamic_cast<MessageBoxWindow*> (made);
            // The callback holds its own copy of the shared pointer, so the int it writes into
            // stays alive however long the box outlives this struct.
            auto answered = result;
            // The last argument deletes the box when it is dismissed, which turns the SafePointer
            // null. Tests wait on that to know an answer was given.
            made->enterModalState (true, juce::ModalCallbackFunction::create ([answered] (int r) { *answered = r; }), true);
        }

        // Dismisses a box that no test answered, with -1, then waits for its deletion. That way no
        // modal box is left for the next case.
        ~ShownBox()
        {
            if (box != nullptr)
                box->exitModalState (-1);

            EXPECT_TRUE (pumpUntil ([this] { return box == nullptr; }));
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        // Throws rather than returning a reference that points at nothing, so a wrong button name
        // fails the test at once.
        juce::Button& button (const juce::String& text)
        {
            for (auto* b : findAllComponents<juce::TextButton> (*box))
                if (b->getButtonText() == text)
                    return *b;

            throw std::runtime_error (("no button " + text).toStdString());
        }

        /** True once one of the box's own controls holds the keyboard focus. */
        bool hasTheKeys()
        {
            // hasKeyboardFocus (true) also counts the box's children, such as its buttons. The
            // null check covers a box deleted while messages were pumped.
            return pumpUntil ([this] { return box != nullptr && box->hasKeyboardFocus (true); });
        }

        LightTheme theme;
        juce::Component::SafePointer<MessageBoxWindow> box;
        // Stays -1 until the modal callback runs, so -1 means "not answered yet".
        std::shared_ptr<int> result = std::make_shared<int> (-1);
    };

    const juce::StringArray one { "Ok" };
    const juce::StringArray two { "OK", "Cancel" };
    const juce::StringArray three { "Save", "Don't Save", "Cancel" };
}

//==============================================================================
TEST (MessageBoxWindow, EveryBoxOfTheProgramIsOneOfThem)
{
    LightTheme theme;
    // Not run modally here, so the unique_ptr owns the box and deletes it.
    std::unique_ptr<juce::AlertWindow> box (theme.createAlertWindow ("Title", "Text", "OK", "Cancel", {},
                                                                     juce::MessageBoxIconType::NoIcon, 2, nullptr));
    EXPECT_NE (dynamic_cast<MessageBoxWindow*> (box.get()), nullptr);
}

TEST (MessageBoxWindow, KeysAnswerAsTheButtonTheyPressAndThatButtonLooksPressedWhileTheKeyIsDown)
{
    // Escape presses the button that changes nothing: the last, or the one
    // the asker names (the first of "Keep" and "Delete").
    struct Case { const char* name; juce::StringArray buttons; const char* key; const char* pressed; int result; int escapeButton = -1; };
    const juce::StringArray keepOrDelete { "Keep", "Delete" };
    const Case cases[] = {
        { "the only button, Escape",  one,   "Escape", "Ok",         0 },
        { "the only button, Return",  one,   "Return", "Ok",         0 },
        { "OK and Cancel, Return",    two,   "Return", "OK",         1 },
        { "OK and Cancel, Escape",    two,   "Escape", "Cancel",     0 },
        { "three buttons, Return",    three, "Return", "Save",       1 },
        { "three buttons, Escape",    three, "Escape", "Cancel",     0 },
        { "three buttons, a letter",  three, "d",      "Don't Save", 2 },
        { "Keep or Delete, Escape",   keepOrDelete, "Escape", "Keep",   1, 0 },
        { "Keep or Delete, Return",   keepOrDelete, "Return", "Keep",   1, 0 },
        { "Keep or Delete, a letter", keepOrDelete, "d",      "Delete", 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShownBox shown ("An error occurred during login", "These credentials do not match our records.", c.buttons);
        ASSERT_NE (shown.box, nullptr);

        // Set before any key is sent, so Escape already goes to the named button.
        if (c.escapeButton >= 0)
            shown.box->setEscapeButton (c.escapeButton);

        // Without the keyboard focus in the box, the real key events would go to another window.
        ASSERT_TRUE (shown.hasTheKeys());

        auto& pressed = shown.button (c.pressed);
        // Only the key-down is sent, so the test can look at the button while the key is still
        // held.
        ASSERT_TRUE (RealKeys::send ({ "keydown", c.key }));
        ASSERT_TRUE (pumpUntil ([&] { return pressed.isDown(); })) << "the button the key presses is drawn pressed";

        // It acts when the key is let go.
        ASSERT_TRUE (pumpPostedMessages());
        // After the pump, the box is still up and no answer has been given: the press must not act
        // until the key is released.
        ASSERT_NE (shown.box, nullptr);
        EXPECT_EQ (*shown.result, -1);

        // Only the button the key pressed may be drawn down; every other button stays up.
        for (auto* other : findAllComponents<juce::TextButton> (*shown.box))
        {
            if (other != &pressed)
            {
                EXPECT_FALSE (other->isDown()) << other->getButtonText();
            }
        }

        // Releasing the key is what answers the box, so the box deletes itself and result gets the
        // expected value.
        ASSERT_TRUE (RealKeys::send ({ "keyup", c.key }));
        ASSERT_TRUE (pumpUntil ([&] { return shown.box == nullptr; }));
        EXPECT_EQ (*shown.result, c.result);
    }
}

TEST (MessageBoxWindow, ABoxClosedOtherwiseAnswersAsEscapeDoes)
{
    struct Case { const char* name; juce::StringArray buttons; int escapeButton; int result; };
    // Each result matches the Escape case of the test above: 0 for the last button, or 1 for
    // "Keep" when button 0 is named the Escape button.
    const Case cases[] = {
        { "OK and Cancel",  two,                        -1, 0 },
        { "three buttons",  three,                      -1, 0 },
        { "Keep or Delete", { "Keep", "Delete" },        0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShownBox shown ("Album Created Successfully", "Would you like to keep it?", c.buttons);
        ASSERT_NE (shown.box, nullptr);

        if (c.escapeButton >= 0)
            shown.box->setEscapeButton (c.escapeButton);

        // What a window manager's close button asks for.
        shown.box->userTriedToCloseWindow();
        ASSERT_TRUE (pumpUntil ([&] { return shown.box == nullptr; }));
        EXPECT_EQ (*shown.result, c.result);
    }
}

TEST (MessageBoxWindow, TabMovesBetweenTheButtonsAndSpacePressesTheFocusedOne)
{
    ShownBox shown ("Delete profile \"Sam\"?", "Are you sure you want to delete this profile?", two);
    ASSERT_TRUE (shown.hasTheKeys());
    // The first button holds the focus when the box opens. Tab moves forward through the buttons
    // and shift+Tab moves back.
    ASSERT_TRUE (RealKeys::waitForFocusOn (shown.button ("OK")));

    ASSERT_TRUE (RealKeys::press ("Tab"));
    ASSERT_TRUE (RealKeys::waitForFocusOn (shown.button ("Cancel")));
    ASSERT_TRUE (RealKeys::press ("shift+Tab"));
    ASSERT_TRUE (RealKeys::waitForFocusOn (shown.button ("OK")));
    ASSERT_TRUE (RealKeys::press ("Tab"));
    ASSERT_TRUE (RealKeys::waitForFocusOn (shown.button ("Cancel")));

    ASSERT_TRUE (RealKeys::press ("space"));
    ASSERT_TRUE (pumpUntil ([&] { return shown.box == nullptr; }));
    // Space pressed "Cancel", the last button, which answers 0.
    EXPECT_EQ (*shown.result, 0);
}

TEST (MessageBoxWindow, TheKeysGoBackWhereTheyWereWhenTheBoxCloses)
{
    // A focused editor on the desktop stands for the place the keys were in before the box opened.
    juce::TextEditor field;
    field.setBounds (0, 0, 300, 30);
    field.addToDesktop (0);
    field.setVisible (true);
    field.grabKeyboardFocus();
    ASSERT_TRUE (RealKeys::waitForFocusOn (field));

    {
        ShownBox shown ("An error occurred during login", "Please try again.", one);
        ASSERT_TRUE (shown.hasTheKeys());
        ASSERT_TRUE (RealKeys::press ("Escape"));
        // Closing the box must hand the keyboard focus back to the editor. The typed text shows
        // that keystrokes really reach it, not just that focus was reported.
        ASSERT_TRUE (pumpUntil ([&] { return shown.box == nullptr; }));
    }

    ASSERT_TRUE (RealKeys::waitForFocusOn (field));
    ASSERT_TRUE (RealKeys::type ("typed"));
    EXPECT_TRUE (pumpUntil ([&] { return field.getText() == "typed"; })) << field.getText();
    // Taken off the desktop before the stack object goes out of scope.
    field.removeFromDesktop();
}

//==============================================================================
namespace
{
    /** A folder path as long as a label's projects often have. */
    juce::File deepFolder (const juce::File& root)
    {
        // Four nested levels make each file's full path long, besides the temporary root.
        return root.getChildFile ("Clients and Labels").getChildFile ("Harbour Lights Recording Company Limited")
                   .getChildFile ("Album Projects 2024").getChildFile ("The Night Drive Sessions (Deluxe Edition)");
    }

    /** The texts of the boxes that list files, each with 40 of them, as the
        program words them. */
    juce::StringArray listBoxTexts (const juce::File& root)
    {
        const auto folder = deepFolder (root);
        folder.createDirectory();
        juce::StringArray texts;

        // The load of RIN files that could not be read (import, upload and
        // editor loads tell them so).
        RinLoadReport load;
        juce::Array<FileWriteError::Failure> failures;
        juce::StringArray names;

        // For example i = 7 gives "Track 07 - ...". paddedLeft keeps every number two digits wide,
        // from 01 to 40.
        for (int i = 1; i <= 40; ++i)
        {
            const auto file = folder.getChildFile ("Track " + juce::String (i).paddedLeft ('0', 2)
                                                   + " - A Rather Long Working Title For The Final Mix (Alternate Take).rin");
            // The content is not RIN data, so each read counts as a failed load.
            file.replaceWithText ("not a RIN file");
            load.read (file);
            failures.add ({ file.getFullPathName(), juce::Result::fail ("Permission denied") });
            names.add (file.getFullPathName());
        }

        texts.add (load.getText());

        // Batch writes, downloads and reports that failed for each file.
        texts.add (FileWriteError::describe ("Your details could not be written to every loaded file.\n\nNot written:", failures));

        // Results that name each file, written or uploaded.
        texts.add ("These reports were written:\n" + names.joinIntoString ("\n")
                   + "\n\nThese reports were not written:\n" + names.joinIntoString ("\n"));

        // One path with no break in it, longer than any screen is wide.
        texts.add ("The file " + folder.getChildFile (juce::String::repeatedString ("VeryLongName", 30) + ".rin").getFullPathName()
                   + " could not be read.");
        // Four texts: the load report, the write failures, the written and not-written lists, and
        // one path 360 characters long ("VeryLongName" thirty times) with no break in it.
        return texts;
    }
}

TEST (MessageBoxWindow, BoxesListingFortyFilesStayWithinLaptopScreensAndShowEveryLineWhole)
{
    TemporaryFolder root;
    const auto texts = listBoxTexts (root.getFolder());
    LightTheme theme;
    juce::LookAndFeel::setDefaultLookAndFeel (&theme);

    // Two screens × four texts × two button sets make sixteen boxes. Each box is given its screen
    // rather than reading the real one, so results do not depend on the machine.
    for (const auto screen : { juce::Rectangle<int> (1366, 768), juce::Rectangle<int> (1280, 720) })
    {
        for (const auto& text : texts)
        {
            for (const auto& buttons : { one, two })
            {
                SCOPED_TRACE (screen.toString() + ", " + juce::String (buttons.size()) + " buttons: " + text.substring (0, 60));
                MessageBoxWindow box ("Some Reports Not Written", text, buttons, juce::MessageBoxIconType::WarningIcon,
                                      nullptr, screen);

                // For a look by eye when VELLUM_SNAPSHOT_DIR names a folder.
                if (const auto* snapshots = std::getenv ("VELLUM_SNAPSHOT_DIR"))
                {
                    // For example, the third text with one button on the 1366 screen is saved as
                    // box-1366-2-1.png. indexOf finds the text's place in the list.
                    const auto file = juce::File (snapshots).getChildFile ("box-" + juce::String (screen.getWidth()) + "-"
                                                                           + juce::String (texts.indexOf (text)) + "-"
                                                                           + juce::String (buttons.size()) + ".png");
                    // Removed first, so the output stream writes a fresh file rather than adding
                    // to an old one.
                    file.deleteFile();

                    if (auto out = file.createOutputStream())
                        juce::PNGImageFormat().writeImageToStream (box.createComponentSnapshot (box.getLocalBounds()), *out);
                }

                // Within the screen, with a margin on every side.
                EXPECT_TRUE (screen.reduced (MessageBoxWindow::screenMargin).contains (box.getBounds())) << box.getBounds().toString();

                // The whole text is there, in a view within the box above the buttons.
                auto& view = box.getTextView();
                EXPECT_EQ (view.getText(), text);
                // The text view and every button must lie inside the box, with the view ending at
                // or above the top of each button.
                EXPECT_TRUE (box.getLocalBounds().contains (view.getBounds())) << view.getBounds().toString();

                for (auto* button : findAllComponents<juce::TextButton> (box))
                {
                    EXPECT_TRUE (box.getLocalBounds().contains (button->getBounds())) << button->getButtonText();
                    EXPECT_LE (view.getBottom(), button->getY()) << button->getButtonText();
                }

                // No line runs past the view's edge: a long path wraps.
                for (auto* scroller : findAllComponents<juce::Viewport> (view))
                {
                    // A view that can scroll sideways would hide the ends of lines; the single
                    // long path must wrap instead.
                    EXPECT_FALSE (scroller->canScrollHorizontally());
                }

                // A list too long for the screen scrolls inside the view.
                if (text.length() > 2000)
                {
                    // The written and not-written list alone names 80 paths, each over 78
                    // characters, so it passes the 2000-character check. Its text must be taller
                    // than the view, and the view must take keyboard focus so it can be scrolled.
                    EXPECT_GT (view.getTextHeight(), view.getHeight());
                    EXPECT_TRUE (view.getWantsKeyboardFocus());
                }
            }
        }
    }

    // Reset before the local theme is destroyed, so no default look and feel points at a dead
    // object.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (MessageBoxWindow, AShortMessageKeepsItsSizeAndTakesNoKeysInItsText)
{
    LightTheme theme;
    juce::LookAndFeel::setDefaultLookAndFeel (&theme);

    {
        MessageBoxWindow box ("Success!", "Your file was saved.", one, juce::MessageBoxIconType::NoIcon, nullptr,
                              juce::Rectangle<int> (1366, 768));
        // One short line keeps the box under 250 pixels high but at least 350 wide.
        EXPECT_LT (box.getHeight(), 250);
        EXPECT_GE (box.getWidth(), 350);
        // The view is exactly its text height plus 8, so nothing scrolls, and the view takes no
        // focus away from the button.
        EXPECT_EQ (box.getTextView().getTextHeight() + 8, box.getTextView().getHeight());
        EXPECT_FALSE (box.getTextView().getWantsKeyboardFocus());
    }

    // The inner scope has already destroyed the box while the theme was still alive and still the
    // default.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
