/*
 * Answers every dialog as though nobody were there: a message is written to the standard error
 * output, each question returns the answer that closing its box gives, each chooser and prompt
 * returns its dismissed value, and no link is opened.
 */
#include "ui/UnattendedDialogs.h"

#include <cstdio>

void UnattendedDialogs::showMessage (Icon, const juce::String& title, const juce::String& text)
{
    // One call, so that messages from several threads do not interleave.
    std::fputs ((title + ": " + text + "\n").toRawUTF8(), stderr);
}

// Returns true only when escapeGives is first, so a "Keep" or "Delete" question keeps, and an "OK"
// or "Cancel" question gets false.
bool UnattendedDialogs::askQuestion (Icon, const juce::String&, const juce::String&,
                                     const juce::String&, const juce::String&, EscapeGives escapeGives)
{
    // Nobody answers: as if the question were closed.
    return escapeGives == EscapeGives::first;
}

Dialogs::Answer UnattendedDialogs::askQuestionWithCancel (Icon, const juce::String&, const juce::String&,
                                                          const juce::String&, const juce::String&,
                                                          const juce::String&)
{
    // Cancel is what a closed box gives, so the action that asked goes no further.
    return Answer::cancel;
}

juce::File UnattendedDialogs::chooseFileToSave (const juce::String&, const juce::File&, const juce::String&, bool)
{
    // chooseFileToSaveWithEnding takes this default File as dismissed and returns an empty one
    // without any overwrite question.
    return {};
}

juce::Array<juce::File> UnattendedDialogs::chooseFilesToOpen (const juce::String&, const juce::File&,
                                                              const juce::String&, bool)
{
    return {};
}

juce::File UnattendedDialogs::chooseDirectory (const juce::String&, const juce::File&)
{
    return {};
}

std::optional<juce::String> UnattendedDialogs::promptForText (const juce::String&, const juce::String&,
                                                              const juce::String&, const juce::String&,
                                                              const juce::String&)
{
    // The caller cannot tell this from a prompt that was cancelled.
    return std::nullopt;
}

bool UnattendedDialogs::openLink (const juce::URL&)
{
    // Every link counts as not started, whether or not Dialogs::isOpenableLink would accept it.
    return false;
}
