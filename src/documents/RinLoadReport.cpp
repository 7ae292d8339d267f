/*
 * Gathers the outcome of reading several RIN files into one warning. read and readToOpen both read
 * quietly and pass the notes to note, which sorts each file into failures, irregular roots or
 * unknown origins. Each file is named with SameNamedFiles against the files named together.
 * getText and getTitle build the message from those lists, and show displays it only when there is
 * text.
 */
#include "documents/RinLoadReport.h"
#include "ui/Dialogs.h"
#include "documents/RinFormat.h"
#include "documents/SameNamedFiles.h"

RinLoadReport::RinLoadReport (juce::Array<juce::File> filesNamedTogether)
    : namedTogether (std::move (filesNamedTogether))
{
}

Recording RinLoadReport::read (const juce::File& file)
{
    RinReadNotes notes;
    auto recording = readRinFileQuietly (file, notes);
    note (file, recording, notes);
    return recording;
}

std::optional<RinFileRead> RinLoadReport::readToOpen (const juce::File& file)
{
    RinReadNotes notes;
    auto recording = readRinFileQuietly (file, notes);

    // A refused file gives nothing to open, while read still returns its empty record.
    if (! note (file, recording, notes))
        return std::nullopt;

    return RinFileRead { file, std::move (recording), notes.bytes };
}

bool RinLoadReport::note (const juce::File& file, const Recording& recording, const RinReadNotes& notes)
{
    const auto name = SameNamedFiles::describe (file, namedTogether);

    // A record without albums counts as refused even when no reason was given. A refused file is
    // not added to the other two lists.
    if (notes.failureReason.isNotEmpty() || recording.albums.isEmpty())
    {
        failures.add (name + ": " + notes.failureReason);
        // Each failure overwrites this text, but it is used only when exactly one file failed, so
        // it then holds that file's message.
        onlyFailure = name + "\nThe file could not be read. " + notes.failureReason;
        return false;
    }

    if (notes.irregularRoot)
        irregularRoot.add (name);

    if (notes.originUnknown)
        unknownOrigin.add (name);

    return true;
}

juce::String RinLoadReport::getText() const
{
    juce::StringArray parts;

    // One failure shows its full text; several show a list of name and reason lines.
    if (failures.size() == 1)
        parts.add (onlyFailure);
    else if (failures.size() > 1)
        parts.add ("These files could not be read:\n\n" + failures.joinIntoString ("\n"));

    // Such a file is opened as far as its elements allow, so the user is told
    // what is wrong with it rather than that it could not be processed.
    const juce::String rootName (RinFormat::rootTagName);

    if (irregularRoot.size() == 1)
        parts.add (irregularRoot[0] + "\nThis file is not valid RIN: its root element is not named \"" + rootName
                   + "\". It was read as far as its elements allow; please verify that all of your data is present.");
    else if (irregularRoot.size() > 1)
        parts.add (irregularRoot.joinIntoString ("\n")
                   + "\nThese files are not valid RIN: their root element is not named \"" + rootName
                   + "\". They were read as far as their elements allow; please verify that all of your data is present.");

    if (unknownOrigin.size() == 1)
        parts.add (unknownOrigin[0] + "\n" + RinReader::originUnknownText);
    else if (unknownOrigin.size() > 1)
        parts.add (unknownOrigin.joinIntoString ("\n")
                   + "\nThe origin of these RIN files is unknown, and their structure and validity are not "
                     "guaranteed.  Please verify that all of your data is present.");

    return parts.joinIntoString ("\n\n");
}

juce::String RinLoadReport::getTitle() const
{
    // The gravest case wins: any failure first, then an invalid root, then unknown origin alone.
    if (hasFailures())
        return cannotLoadTitle;

    return irregularRoot.isEmpty() ? RinReader::originUnknownTitle : RinReader::invalidRinTitle;
}

void RinLoadReport::show() const
{
    const auto text = getText();

    // When every file was read as expected, no dialog is shown.
    if (text.isEmpty())
        return;

    showWarningMessage (getTitle(), text);
}
