/*
 * Builds the bar across the top of the window. The constructor gives it its own look and feel and
 * adds its children. resized places them from the current texts. Setting the heading, the file
 * name or the file area's visibility calls resized again, so the layout follows at once. The
 * user's name is kept whole in userName while NameLabel draws it cut by shortenToFit at paint
 * time. The account button and openServicePage send the user to the service's site, with a warning
 * when no browser opens.
 */
#include "app/Header.h"
#include "ui/Dialogs.h"
#include "look/DisplayText.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"
#include "service/ServiceAddress.h"

Header::Header()
{
    // theme is a member, so the pointer stays valid while the Header lives; the destructor clears
    // it before the member is destroyed.
    setLookAndFeel (&theme);

    // The heading and the name lie across the bar; clicks go through them to
    // the rename and log-out buttons beneath.
    pageHeading.setInterceptsMouseClicks (false, false);
    userNameLabel.setInterceptsMouseClicks (false, false);

    pageHeading.setComponentID ("Page Heading");
    pageHeading.setText ("Entries", juce::dontSendNotification);
    addAndMakeVisible (pageHeading);

    addAndMakeVisible (fileNameArea);

    logoutButton.setComponentID ("Logout");
    addAndMakeVisible (logoutButton);

    userNameLabel.setComponentID ("User Name");
    userNameLabel.setJustificationType (juce::Justification::bottomRight);
    userNameLabel.setColour (juce::Label::textColourId, ThemePalette::accent());
    addAndMakeVisible (userNameLabel);

    // The picture sits on the dark header: light normally, blue while pressed.
    const auto accountImage = [] (juce::Colour colour)
    {
        return VellumArtwork::renderImage (VellumArtwork::accountIconSvg (colour), 59, 59);
    };

    accountButton.setComponentID ("Account");
    accountButton.setTooltip ("Account");
    // The flags keep the button its own size while the images scale with it and keep their
    // proportions. The normal and over images share the light colour, the over one at half
    // opacity; the down image uses the accent colour.
    accountButton.setImages (false, true, true,
                             accountImage (juce::Colour (0xffe9e9e9)), 1.0f, juce::Colours::transparentBlack,
                             accountImage (juce::Colour (0xffe9e9e9)), 0.5f, juce::Colours::transparentBlack,
                             accountImage (ThemePalette::accent()), 1.0f, juce::Colours::transparentBlack);
    // Nothing is captured because openServicePage is static; the page opened is the service root
    // followed by "account".
    accountButton.onClick = [] { openServicePage ("account"); };
    addAndMakeVisible (accountButton);
}

Header::~Header()
{
    setLookAndFeel (nullptr);
}

void Header::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::headerGrey());
}

void Header::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto& fileNameLabel = fileNameArea.getFileNameLabel();

    // The heading, the file name and the user's name each keep to their own
    // part of the bar; the name starts where the text left of it ends.
    constexpr int gap = 10;
    // Width the heading needs: its text measured in the label's font, rounded up, plus the label's
    // left and right border. A text 80.3 wide with borders of 5 and 5 gives 81 + 10 = 91.
    const auto headingWidth = juce::roundToInt (std::ceil (getLookAndFeel().getLabelFont (pageHeading)
                                                               .getStringWidthFloat (pageHeading.getText())))
                              + pageHeading.getBorderSize().getLeftAndRight();
    // The width is clamped to what is left right of x = 20; jmax keeps that upper limit
    // non-negative when the bar is under 20 wide.
    pageHeading.setBounds (20, 0, juce::jlimit (0, juce::jmax (0, w - 20), headingWidth), h);

    const auto textWidth = juce::roundToInt (std::ceil (fileNameLabel.getFont().getStringWidthFloat (fileNameLabel.getText())));
    // The text width plus 50, capped at a third of the bar. With w = 900 and a text 120 wide, b =
    // min(300, 170) = 170, so the area starts at 450 - 85 = 365.
    const auto b = juce::jmin (w / 3, textWidth + 50);
    fileNameArea.setBounds (w / 2 - b / 2, h / 2 - 12, b, 25);

    const auto accountWidth = juce::jmin (w, 90);
    // The account button takes the rightmost 90 pixels, or the whole bar when it is narrower,
    // inset 10 at top and bottom.
    accountButton.setBounds (w - accountWidth, 10, accountWidth, juce::jmax (0, h - 20));

    // The name starts a gap past whichever ends further right: the heading, or the file area when
    // it is visible. A heading ending at 111 and an area ending at 535 give 545.
    const auto nameLeft = juce::jmax (pageHeading.getRight(), fileNameArea.isVisible() ? fileNameArea.getRight() : 0) + gap;
    // The name runs up to the account button's column in the upper half between 10 and h - 10.
    // jmax stops a negative width when the text on the left reaches past w - 90; NameLabel then
    // shortens the name.
    userNameLabel.setBounds (nameLeft, 10, juce::jmax (0, w - 90 - nameLeft), (h - 20) / 2);

    const auto logoutWidth = juce::jmin (70, w - 90);
    const auto logoutTop = (h - 20) / 2 + 10;
    // Logout sits under the name, right against the account column. With h = 80, logoutTop = 30 +
    // 10 = 40 and its height is 80 - 10 - 40 = 30.
    logoutButton.setBounds (w - 90 - logoutWidth, logoutTop, logoutWidth, h - 10 - logoutTop);
}

void Header::setPageHeading (const juce::String& heading)
{
    pageHeading.setText (heading, juce::dontSendNotification);
    // The heading's width is derived from its text, so the bar must be laid out again.
    resized();
}

juce::String Header::getPageHeading() const                { return pageHeading.getText(); }

void Header::setFileName (const juce::String& baseName)
{
    fileNameArea.getFileNameLabel().setText (baseName, juce::dontSendNotification);
    // The file area's width and the name's start both follow from this text.
    resized();
}

juce::String Header::getFileName() const
{
    return fileNameArea.getFileNameLabel().getText();
}

void Header::setFileNameAreaVisible (bool shouldBeVisible)
{
    fileNameArea.setVisible (shouldBeVisible);
    // nameLeft counts the file area only while it is visible.
    resized();
}

bool Header::isFileNameAreaVisible() const                 { return fileNameArea.isVisible(); }
void Header::setRenameButtonVisible (bool shouldBeVisible) { fileNameArea.getRenameButton().setVisible (shouldBeVisible); }

void Header::setUserName (const juce::String& name)
{
    userName = name;
    // The label shows DisplayText::bounded of the name, while getUserName returns the name exactly
    // as given.
    userNameLabel.setText (DisplayText::bounded (name), juce::dontSendNotification);
}

juce::String Header::getUserName() const { return userName; }

void Header::openServicePage (const juce::String& path)
{
    // No separator is added: path is appended to the root as it stands.
    const auto page = serviceRootUrl() + path;

    // If the link could not be opened, the warning names the maker's web address, not the page.
    if (! Dialogs::get().openLink (juce::URL (page)))
        showWarningMessage ("Could not launch Browser",
                            "A web browser window could not be opened. Please visit " + makerWebAddress()
                                + " in your web browser.");
}

//==============================================================================
juce::String Header::shortenToFit (const juce::String& text, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (text) <= width)
        return text;

    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));

    // The longest prefix is tried first, one character shorter each time. Trailing spaces are
    // trimmed so none stands before the ellipsis. A one-character text skips the loop.
    for (auto length = text.length() - 1; length > 0; --length)
    {
        const auto shortened = text.substring (0, length).trimEnd() + ellipsis;

        if (font.getStringWidthFloat (shortened) <= width)
            return shortened;
    }

    // Nothing of the text fits: the ellipsis alone if it fits, otherwise an empty string.
    return font.getStringWidthFloat (ellipsis) <= width ? ellipsis : juce::String();
}

juce::String Header::NameLabel::getShownText()
{
    // The same area paint draws into, so the text is measured against the width it really gets.
    const auto area = getBorderSize().subtractedFrom (getLocalBounds());
    return shortenToFit (getText(), getLookAndFeel().getLabelFont (*this), (float) area.getWidth());
}

void Header::NameLabel::paint (juce::Graphics& g)
{
    const auto area = getBorderSize().subtractedFrom (getLocalBounds());
    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (getLookAndFeel().getLabelFont (*this));
    // The text is already shortened, so the framework's own ellipsis is turned off.
    g.drawText (getShownText(), area, getJustificationType(), false);
}
