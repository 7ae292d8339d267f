/*
 * Checks the header bar and the rename box. FilenameLabel's base-name rule and the Header's layout
 * on a 1000 by 65 bar are tested. So are the shortening of a long user name and the account
 * button, which opens the service's account page or warns when no browser starts. The tests read
 * each part through requireComponent by its component name. OkCancelBoxWithEditor is checked
 * through RenameOwner, whose callbacks record which button ended the box and what name it handed
 * over.
 */
#include "app/Header.h"
#include "app/OkCancelBoxWithEditor.h"

#include "AppTestHelpers.h"
#include "service/ServiceAddress.h"
#include "support/ClientStandin.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

// Expected names follow the last-dot rule: ".rin" keeps its only dot at index 0, "a.b.rin" is cut
// at its last dot, and an empty path gives an empty name.
TEST (FilenameLabel, BaseNameIsTheNameUpToItsLastDotAfterTheFirstCharacter)
{
    struct Case { const char* path; const char* expected; };

    const Case cases[] = {
        { "/home/ada/Music/My Song.rin", "My Song" },
        { "/home/ada/Music/.rin", ".rin" },
        { "/home/ada/Music/a.b.rin", "a.b" },
        { "/home/ada/Music/no extension", "no extension" },
        { "My Song.rin", "My Song" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (FilenameLabel::baseNameOf (c.path), juce::String (c.expected));
    }
}

TEST (Header, LaysOutItsPartsAcrossTheBar)
{
    Header header;
    header.setBounds (0, 0, 1000, 65);

    EXPECT_EQ (header.getPageHeading(), "Entries");
    // The account picture takes the right 90 pixels (910 to 1000), and the logout button the 70 to
    // its left (840 to 910).
    EXPECT_EQ (requireComponent (header, "Account").getBounds(), juce::Rectangle<int> (910, 10, 90, 45));
    EXPECT_EQ (requireComponent (header, "Logout").getBounds(), juce::Rectangle<int> (840, 32, 70, 23));
    // The heading as wide as its text; the name from beside the file's name
    // up to the account picture.
    auto& heading = requireComponent<juce::Label> (header, "Page Heading");
    // Width measured with the label's look-and-feel font, rounded up, plus 10.
    const auto headingWidth = (int) std::ceil (heading.getLookAndFeel().getLabelFont (heading).getStringWidthFloat ("Entries")) + 10;
    EXPECT_EQ (heading.getBounds(), juce::Rectangle<int> (20, 0, headingWidth, 65));
    const auto fileAreaRight = requireComponent (header, "Rename").getParentComponent()->getRight();
    // The right edge works out to fileAreaRight + 10 + 900 - fileAreaRight = 910, the account
    // picture's left edge.
    EXPECT_EQ (requireComponent (header, "User Name").getBounds(), juce::Rectangle<int> (fileAreaRight + 10, 10, 900 - fileAreaRight, 22));

    // A short name gets 50 pixels beside its text, a long one a third of the bar.
    header.setFileName ("Mix");
    const auto& label = requireComponent<juce::Label> (header, "File Name");
    // Measured with the label's own font; the file area is then 50 wider, centred on x = 500 and
    // 20 down.
    const auto textWidth = (int) std::ceil (label.getFont().getStringWidthFloat ("Mix"));
    auto* area = requireComponent (header, "Rename").getParentComponent();
    EXPECT_EQ (area->getWidth(), textWidth + 50);
    EXPECT_EQ (area->getBounds().getCentreX(), 500);
    EXPECT_EQ (area->getY(), 20);
    // The rename button sits in the area's right-most 20 pixels.
    EXPECT_EQ (requireComponent (header, "Rename").getBounds(), juce::Rectangle<int> (area->getWidth() - 20, 0, 20, 25));

    header.setFileName (juce::String::repeatedString ("A very long file name ", 10));
    // 333 is a third of the 1000-pixel bar, rounded down.
    EXPECT_EQ (area->getWidth(), 333);

    header.setUserName ("Ada Lovelace");
    EXPECT_EQ (header.getUserName(), "Ada Lovelace");

    // A click on each button reaches it, although the heading and the name
    // lie across the bar.
    header.setVisible (true);

    // Hits are tested at each button's centre and 2 pixels inside its top and bottom. This proves
    // no overlapping label takes the click.
    for (auto* id : { "Rename", "Logout", "Account" })
    {
        SCOPED_TRACE (id);
        auto& button = requireComponent (header, id);
        const auto area = header.getLocalArea (&button, button.getLocalBounds());

        for (auto point : { area.getCentre(), area.getCentre().withY (area.getY() + 2), area.getCentre().withY (area.getBottom() - 2) })
            EXPECT_EQ (header.getComponentAt (point), &button) << point.toString();
    }
}

TEST (Header, ALongUserNameIsShortenedWhereItWouldMeetOtherText)
{
    Header header;
    header.setBounds (0, 0, 1000, 65);
    header.setPageHeading ("Prepare Credits");
    header.setFileName ("A rather long working title for the mix");
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    // The cast reaches getShownText, the text actually drawn, which may be shorter than the name
    // set.
    auto& name = static_cast<Header::NameLabel&> (requireComponent<juce::Label> (header, "User Name"));
    auto* fileArea = requireComponent (header, "Rename").getParentComponent();

    struct Case { const char* name; bool fileNameShown; bool shortened; };
    const Case cases[] = {
        { "Ada Lovelace", true, false },
        { "Maximiliana Theodora Featherstonehaugh-Wolfeschlegelsteinhausen Montgomery-Fitzwilliam", true, true },
        { "Maximiliana Theodora Featherstonehaugh-Wolfeschlegelsteinhausen Montgomery-Fitzwilliam", false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + (c.fileNameShown ? " beside the file name" : " alone"));
        header.setFileNameAreaVisible (c.fileNameShown);
        header.setUserName (c.name);
        // The full name is kept even when it is shown shortened.
        EXPECT_EQ (header.getUserName(), c.name);

        const auto shown = name.getShownText();
        EXPECT_EQ (shown.endsWith (ellipsis), c.shortened) << shown;
        EXPECT_EQ (shown == c.name, ! c.shortened);
        // The shown text fits inside the label's width less its border.
        EXPECT_LE (name.getLookAndFeel().getLabelFont (name).getStringWidthFloat (shown),
                   (float) name.getBorderSize().subtractedFrom (name.getLocalBounds()).getWidth());

        // Never under the heading, the file name or the account picture.
        EXPECT_GT (name.getX(), requireComponent (header, "Page Heading").getRight());
        // The file area bounds the name only while it is visible.
        if (c.fileNameShown)
        {
            EXPECT_GT (name.getX(), fileArea->getRight());
        }
        EXPECT_LE (name.getRight(), requireComponent (header, "Account").getX());
    }
}

// The account link is the service root plus "account". When links are refused, a warning names the
// maker's web address instead.
TEST (Header, AccountButtonOpensTheServicesAccountPage)
{
    ClientStandin::fresh();
    ScriptedDialogs::Installation dialogs;
    Header header;
    header.setBounds (0, 0, 1000, 65);

    requireComponent<juce::Button> (header, "Account").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->openedLinks().size() == 1; }));

    // A successful open shows no message.
    EXPECT_EQ (dialogs->openedLinks()[0], serviceRootUrl() + "account");
    EXPECT_TRUE (dialogs->messages().empty());

    // No browser could be started: the user is told where to go.
    dialogs->refuseLinks();
    // The refusal applies to the second click only.
    requireComponent<juce::Button> (header, "Account").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == 1; }));

    const auto message = dialogs->messages()[0];
    EXPECT_EQ (message.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (message.title, "Could not launch Browser");
    EXPECT_TRUE (message.text.startsWith ("A web browser window could not be opened. Please visit"));
    EXPECT_EQ (message.text, "A web browser window could not be opened. Please visit " + makerWebAddress()
                                 + " in your web browser.");
}

//==============================================================================
namespace
{
    /** Takes what the box hands over, as the main component does. */
    struct RenameOwner
    {
        // Records only the last callback, and nameHanded stays empty for Cancel.
        explicit RenameOwner (OkCancelBoxWithEditor& box)
        {
            box.onRename = [this] (const juce::String& name)
            {
                clicked = "OK";
                nameHanded = name;
            };
            box.onCancel = [this] { clicked = "Cancel"; };
        }

        juce::String clicked, nameHanded;
    };
}

TEST (OkCancelBoxWithEditor, HandsTheTypedNameOverOnOkOrReturnOnly)
{
    struct Case
    {
        const char* name;
        std::function<void (OkCancelBoxWithEditor&, juce::TextEditor&)> act;
        const char* expectedClick;
    };

    // Two ways to accept and two to cancel; Return and Escape go straight to the editor's
    // keyPressed.
    const Case cases[] = {
        { "OK clicked", [] (OkCancelBoxWithEditor& box, juce::TextEditor&) { box.getOkButton().triggerClick(); }, "OK" },
        { "Return typed", [] (OkCancelBoxWithEditor&, juce::TextEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }, "OK" },
        { "Cancel clicked", [] (OkCancelBoxWithEditor& box, juce::TextEditor&) { box.getCancelButton().triggerClick(); }, "Cancel" },
        { "Escape typed", [] (OkCancelBoxWithEditor&, juce::TextEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, "Cancel" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OkCancelBoxWithEditor box;
        RenameOwner owner (box);
        box.setBounds (0, 0, 400, 250);
        box.setText ("My Song");
        box.setVisible (true);

        auto& editor = requireComponent<juce::TextEditor> (box, "Rename File");
        // Layout inside the 400 by 250 box.
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (25, 125, 350, 25));
        EXPECT_EQ (box.getOkButton().getBounds(), juce::Rectangle<int> (75, 187, 75, 50));
        EXPECT_EQ (box.getCancelButton().getBounds(), juce::Rectangle<int> (250, 187, 75, 50));

        // The user types once the box is on show and its opening text has settled.
        pumpPostedMessages();
        // The text set before showing is awaited only after the posted messages are run.
        EXPECT_EQ (editor.getText(), "My Song");
        // Selecting all makes the typing replace "My Song".
        editor.selectAll();
        typeInto (editor, "Final Mix");
        c.act (box, editor);

        ASSERT_TRUE (pumpUntil ([&] { return owner.clicked.isNotEmpty(); }));
        EXPECT_EQ (owner.clicked, c.expectedClick);
        // A name is handed over only for OK; on Cancel it stays empty.
        EXPECT_EQ (owner.nameHanded, juce::String (c.expectedClick) == "OK" ? "Final Mix" : "");
        // Either way the box hides itself and clears its text.
        EXPECT_FALSE (box.isVisible());
        EXPECT_TRUE (box.getText().isEmpty());
    }
}
