#pragma once

#include "ui/Dialogs.h"

/** The dialogs of the running application: JUCE alert windows, the system's
    file choosers (or, where it has none, the framework's own, which opens
    with the keys in its file-name field), and the browser started as a
    process without a shell. */
class JuceDialogs final : public Dialogs
{
public:
    /** Which file choosers the dialogs show. */
    enum class Choosers
    {
        system,     /**< The system's (zenity, kdialog) where it has one, else the program's own. */
        own         /**< Always the program's own (FileChooserBox). */
    };

    explicit JuceDialogs (Choosers choosersToShow = Choosers::system) : choosers (choosersToShow) {}

    void showMessage (Icon icon, const juce::String& title, const juce::String& text) override;
    using Dialogs::askQuestion;
    bool askQuestion (Icon icon, const juce::String& title, const juce::String& text,
                      const juce::String& firstButtonText, const juce::String& secondButtonText,
                      EscapeGives escapeGives) override;
    Answer askQuestionWithCancel (Icon icon, const juce::String& title, const juce::String& text,
                                  const juce::String& firstButtonText, const juce::String& secondButtonText,
                                  const juce::String& cancelButtonText) override;
    juce::File chooseFileToSave (const juce::String& title, const juce::File& initialFileOrDirectory,
                                 const juce::String& filePatterns, bool warnAboutOverwriting) override;
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& title, const juce::File& initialFileOrDirectory,
                                               const juce::String& filePatterns, bool allowMultipleSelection) override;
    juce::File chooseDirectory (const juce::String& title, const juce::File& initialDirectory) override;
    std::optional<juce::String> promptForText (const juce::String& title, const juce::String& message,
                                               const juce::String& initialText, const juce::String& okButtonText,
                                               const juce::String& cancelButtonText) override;
    bool openLink (const juce::URL& link) override;

private:
    bool showsOwnChoosers() const;

    const Choosers choosers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceDialogs)
};
