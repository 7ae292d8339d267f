#include "app/Header.h"
#include "look/ThemePalette.h"

Header::Header()
{
    pageHeading.setText ("Entries", juce::dontSendNotification);
    addAndMakeVisible (pageHeading);

    fileNameArea.addAndMakeVisible (fileNameLabel);
    fileNameArea.addAndMakeVisible (renameButton);
    addAndMakeVisible (fileNameArea);

    logoutButton.setComponentID ("Logout");
    renameButton.setComponentID ("Rename");
    addAndMakeVisible (logoutButton);

    userNameLabel.setJustificationType (juce::Justification::bottomRight);
    userNameLabel.setColour (juce::Label::textColourId, ThemePalette::accent());
    addAndMakeVisible (userNameLabel);
}

Header::~Header() = default;

void Header::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::headerGrey());
}

void Header::resized()
{
    auto w = getWidth();
    auto h = getHeight();
    pageHeading.setBounds (20, 0, w - 20, h);

    auto b = juce::jmin (w / 3, fileNameLabel.getFont().getStringWidth (fileNameLabel.getText()) + 50);
    fileNameArea.setBounds (w / 2 - b / 2, h / 2 - 12, b, 25);
    renameButton.setBounds (b - juce::jmin (b, 20), 0, juce::jmin (b, 20), 25);
    fileNameLabel.setBounds (0, 0, b - 20, 25);

    userNameLabel.setBounds (0, 10, w - 90, (h - 20) / 2);
    auto logoutWidth = juce::jmin (70, w - 90);
    logoutButton.setBounds (w - 90 - logoutWidth, (h - 20) / 2 + 10, logoutWidth, h - 10 - ((h - 20) / 2 + 10));
}

void Header::setPageHeading (const juce::String& heading) { pageHeading.setText (heading, juce::dontSendNotification); }
juce::String Header::getPageHeading() const                { return pageHeading.getText(); }

void Header::setFileName (const juce::String& baseName)
{
    fileNameLabel.setText (baseName, juce::dontSendNotification);
    resized();
}

void Header::setFileNameAreaVisible (bool shouldBeVisible) { fileNameArea.setVisible (shouldBeVisible); }
bool Header::isFileNameAreaVisible() const                 { return fileNameArea.isVisible(); }
void Header::setRenameButtonVisible (bool shouldBeVisible) { renameButton.setVisible (shouldBeVisible); }

void Header::setUserName (const juce::String& name) { userNameLabel.setText (name, juce::dontSendNotification); }
juce::String Header::getUserName() const            { return userNameLabel.getText(); }
