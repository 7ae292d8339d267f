#pragma once

#include "app/FilenameLabel.h"
#include "app/HeaderTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The bar above the pages: the page heading, the current file's name with
    its rename button, the logged-in user's name, "Logout" and the account
    button that opens the user's account page on the service's site. */
class Header : public juce::Component
{
public:
    Header();
    ~Header() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setPageHeading (const juce::String& heading);
    juce::String getPageHeading() const;

    /** The base name of the current file, shown in the middle of the bar. */
    void setFileName (const juce::String& baseName);
    juce::String getFileName() const;
    void setFileNameAreaVisible (bool shouldBeVisible);
    bool isFileNameAreaVisible() const;
    void setRenameButtonVisible (bool shouldBeVisible);

    void setUserName (const juce::String& name);
    juce::String getUserName() const;

    juce::Button& getLogoutButton() noexcept { return logoutButton; }
    juce::Button& getRenameButton() noexcept { return fileNameArea.getRenameButton(); }

    /** Opens a page of the service's site (its root address followed by the
        path) in the default browser; when no browser could be started, the
        message names the maker's web address. */
    static void openServicePage (const juce::String& path);

    /** The label of the logged-in user's name: a name too long for its room
        is shortened with "…" rather than squeezed or run under other text. */
    class NameLabel : public juce::Label
    {
    public:
        /** The text as drawn: the name, or its start followed by "…". */
        juce::String getShownText();

        void paint (juce::Graphics& g) override;
    };

    /** The text of a font that fits the width: the whole text, or as much of
        its start as fits followed by "…". */
    static juce::String shortenToFit (const juce::String& text, const juce::Font& font, float width);

private:
    juce::TextButton logoutButton { "Logout" };
    FilenameLabel fileNameArea;
    BrdlLabel pageHeading;
    juce::ImageButton accountButton;
    HeaderTheme theme;
    NameLabel userNameLabel;
    juce::String userName;   // whole; the label shows it cut when it is long

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};
