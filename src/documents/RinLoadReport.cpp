#include "documents/RinLoadReport.h"
#include "documents/Dialogs.h"

Recording RinLoadReport::read (const juce::File& file)
{
    RinReadNotes notes;
    auto recording = readRinFileQuietly (file, notes);
    const auto name = file.getFileName();

    if (notes.failureReason.isNotEmpty() || recording.albums.isEmpty())
    {
        failures.add (name + ": " + notes.failureReason);
        onlyFailure = name + "\nThe file could not be read. " + notes.failureReason;
    }
    else if (notes.originUnknown)
    {
        unknownOrigin.add (name);
    }

    return recording;
}

juce::String RinLoadReport::getText() const
{
    juce::StringArray parts;

    if (failures.size() == 1)
        parts.add (onlyFailure);
    else if (failures.size() > 1)
        parts.add ("These files could not be read:\n\n" + failures.joinIntoString ("\n"));

    if (unknownOrigin.size() == 1)
        parts.add (unknownOrigin[0] + "\n" + RinReader::originUnknownText);
    else if (unknownOrigin.size() > 1)
        parts.add (unknownOrigin.joinIntoString ("\n")
                   + "\nThe origin of these RIN files is unknown, and their structure and validity are not "
                     "guaranteed.  Please verify that all of your data is present.");

    return parts.joinIntoString ("\n\n");
}

void RinLoadReport::show() const
{
    const auto text = getText();

    if (text.isEmpty())
        return;

    showWarningMessage (hasFailures() ? cannotLoadTitle : RinReader::originUnknownTitle, text);
}
