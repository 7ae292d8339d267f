#pragma once

#include "ui/Dialogs.h"

/** The dialogs of a program that installed none, such as a command-line
    tool or a benchmark: nobody is there to answer, so a message goes to the
    standard error output, a question or chooser is dismissed, and no link
    is opened. */
class UnattendedDialogs final : public Dialogs
{
public:
    UnattendedDialogs() = default;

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
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnattendedDialogs)
};
