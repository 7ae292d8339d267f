/*
 * Picks the start folder for the pages' RIN choosers, using the session's RinDirectory when it is
 * absolute and the home folder otherwise, and opens a save chooser there with the ".rin" ending.
 */
#include "documents/RinFileChooser.h"
#include "documents/SessionConfig.h"
#include "ui/Dialogs.h"

juce::File RinFileChooser::startFolder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    try
    {
        SessionConfig config;
        const auto folder = config.getRinDirectory();

        // The preference is typed by the user and never checked.
        if (juce::File::isAbsolutePath (folder))
            return juce::File (folder);
    }
    catch (const std::exception& error)
    {
        // A failing SessionConfig is reported as a warning and the home folder is used.
        showWarningMessage ("An error occurred", error.what());
    }

    return home;
}

juce::File RinFileChooser::chooseFileToSave (const juce::String& title)
{
    return chooseFileToSaveWithEnding (title, startFolder(), ".rin");
}
