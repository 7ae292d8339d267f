#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bar above the pages: the page heading, the current file's name with
    its rename button, the logged-in user's name, "Logout" and the account
    button. A plain bar until its look is built. */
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
    void setFileNameAreaVisible (bool shouldBeVisible);
    bool isFileNameAreaVisible() const;
    void setRenameButtonVisible (bool shouldBeVisible);

    void setUserName (const juce::String& name);
    juce::String getUserName() const;

    juce::Button& getLogoutButton() noexcept { return logoutButton; }
    juce::Button& getRenameButton() noexcept { return renameButton; }

private:
    juce::TextButton logoutButton { "Logout" };
    juce::Component fileNameArea;
    juce::TextButton renameButton { "Rename" };
    juce::Label fileNameLabel;
    juce::Label pageHeading;
    juce::Label userNameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};
