#pragma once

#include "look/FocusReturn.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's own file chooser window, which the program shows where the
    system offers no chooser of its own, made usable from the keyboard alone
    in every mode:
    - it opens with the keyboard focus in its file-name field, where a name
      can be typed at once (also where several files may be chosen: one name,
      or several each in double quotes or apart by commas), and a folder's
      name or path typed there opens that folder;
    - Tab goes from the name field to the list of files, then to the buttons;
    - in the list, which shows a ring while it holds the keys, the arrows move
      the selection, Shift and the arrows extend it, and Return opens a folder
      or chooses what is selected;
    - Return chooses and Escape cancels from the name field, as the window's
      buttons do;
    - the list's selection is what the user chose, while the folder is still
      being read too: its files stay chosen as the rows that come in move
      them, and a choice that Shift+End, Shift+Home or Ctrl+A took to an end
      of the list takes in every file that comes in up to that end; a choice
      made meanwhile waits until the folder is read. Message thread only. */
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

    /** The list of the files in the folder shown. */
    juce::FileListComponent* getFileList();

    /** The window's buttons in the order Tab reaches them: the one that
        chooses, "Cancel", and "New Folder" where there is one. */
    juce::Array<juce::Button*> getButtons();

private:
    /** Hands the focus that the window takes on to the file-name field, and
        sets the order in which Tab goes round its controls. */
    struct Window final : public juce::FileChooserDialogBox
    {
        Window (FileChooserBox& ownerToTell, const juce::String& title, juce::FileBrowserComponent& browser, bool warn);
        void focusGained (FocusChangeType) override;
        void visibilityChanged() override;
        void broughtToFront() override;
        void selectionChanged() override;
        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

        FileChooserBox& owner;

        // Closed, it hands the keys back to the control that opened it.
        KeysBackOnClose keysBack { *this };
    };

    class TabOrder;
    class KeptChoice;

    /** Where several files may be chosen: what the name field names, from
        the list's selection or as typed; none while it names no file. */
    juce::Array<juce::File> filesNamed();
    void chooseNamedFiles();

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    Window window;
    const bool choosesSeveral;
    juce::Array<juce::File> chosen;
    std::unique_ptr<KeptChoice> keptChoice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileChooserBox)
};
