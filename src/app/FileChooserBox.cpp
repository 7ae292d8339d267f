#include "app/FileChooserBox.h"

#include "look/FocusReturn.h"

FileChooserBox::FileChooserBox (const juce::String& title, const juce::File& initialFileOrDirectory,
                                const juce::String& filePatterns, int flags)
    : filter ((flags & juce::FileBrowserComponent::canSelectFiles) != 0 ? filePatterns : juce::String(),
              (flags & juce::FileBrowserComponent::canSelectDirectories) != 0 ? "*" : juce::String(), {}),
      browser (flags, initialFileOrDirectory, &filter, nullptr),
      window (*this, title, browser, (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0)
{
    auto& field = getFileNameField();

    // Escape in the field cancels, as the window's Cancel button does.
    field.onEscapeKey = [this] { window.exitModalState (0); };

    // The framework's Return on an empty name opens the folder shown instead
    // of choosing it; a folder chooser takes the folder shown, as "Open" does.
    const auto choosesFoldersOnly = (flags & juce::FileBrowserComponent::canSelectDirectories) != 0
                                 && (flags & juce::FileBrowserComponent::canSelectFiles) == 0;

    if (choosesFoldersOnly)
    {
        field.onReturnKey = [this, &field, openTypedName = field.onReturnKey]
        {
            if (field.getText().isEmpty())
                window.exitModalState (1);
            else if (openTypedName != nullptr)
                openTypedName();
        };
    }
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

void FileChooserBox::Window::broughtToFront()
{
    juce::FileChooserDialogBox::broughtToFront();
    takeKeysOnceMapped (*this);   // focusGained then hands them to the name field
}
