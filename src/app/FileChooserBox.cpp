#include "app/FileChooserBox.h"

FileChooserBox::FileChooserBox (const juce::String& title, const juce::File& initialFileOrDirectory,
                                const juce::String& filePatterns, int flags)
    : filter ((flags & juce::FileBrowserComponent::canSelectFiles) != 0 ? filePatterns : juce::String(),
              (flags & juce::FileBrowserComponent::canSelectDirectories) != 0 ? "*" : juce::String(), {}),
      browser (flags, initialFileOrDirectory, &filter, nullptr),
      window (*this, title, browser, (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0)
{
    // Escape in the field cancels, as the window's Cancel button does.
    getFileNameField().onEscapeKey = [this] { window.exitModalState (0); };
}

FileChooserBox::~FileChooserBox() = default;

juce::TextEditor& FileChooserBox::getFileNameField()
{
    // The browser's only text field of its own; its path box is a choice box.
    for (auto* child : browser.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            return *field;

    jassertfalse;
    static juce::TextEditor none;
    return none;
}

juce::Array<juce::File> FileChooserBox::run()
{
    return window.show() ? getResults() : juce::Array<juce::File>();
}

juce::Array<juce::File> FileChooserBox::getResults() const
{
    juce::Array<juce::File> results;

    for (int i = 0; i < browser.getNumSelectedFiles(); ++i)
        results.add (browser.getSelectedFile (i));

    return results;
}

//==============================================================================
FileChooserBox::Window::Window (FileChooserBox& ownerToTell, const juce::String& title,
                                juce::FileBrowserComponent& browserToShow, bool warn)
    : juce::FileChooserDialogBox (title, {}, browserToShow, warn,
                                  browserToShow.findColour (juce::AlertWindow::backgroundColourId)),
      owner (ownerToTell)
{
}

void FileChooserBox::Window::focusGained (FocusChangeType)
{
    auto& field = owner.getFileNameField();

    if (field.isShowing())
        field.grabKeyboardFocus();
}

void FileChooserBox::Window::visibilityChanged()
{
    juce::FileChooserDialogBox::visibilityChanged();

    if (isShowing())
        owner.getFileNameField().grabKeyboardFocus();
}
