#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's own file chooser window, which the program shows where the
    system offers no chooser of its own. It opens with the keyboard focus in
    its file-name field, so that a name can be typed at once; Return chooses
    and Escape cancels from there, as its buttons do. Message thread only. */
class FileChooserBox final
{
public:
    /** flags as juce::FileBrowserComponent takes them (open or save mode,
        files or folders, several files). */
    FileChooserBox (const juce::String& title, const juce::File& initialFileOrDirectory,
                    const juce::String& filePatterns, int flags);
    ~FileChooserBox();

    /** Shows the window modally; the chosen files, none when dismissed. */
    juce::Array<juce::File> run();

    /** The chosen files once the window was closed with its OK button. */
    juce::Array<juce::File> getResults() const;

    juce::FileChooserDialogBox& getWindow() noexcept    { return window; }
    juce::FileBrowserComponent& getBrowser() noexcept   { return browser; }

    /** The field in which the file's name is typed. */
    juce::TextEditor& getFileNameField();

private:
    /** Hands the focus that the window takes on to the file-name field. */
    struct Window final : public juce::FileChooserDialogBox
    {
        Window (FileChooserBox& ownerToTell, const juce::String& title, juce::FileBrowserComponent& browser, bool warn);
        void focusGained (FocusChangeType) override;
        void visibilityChanged() override;
        void broughtToFront() override;

        FileChooserBox& owner;
    };

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    Window window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileChooserBox)
};
