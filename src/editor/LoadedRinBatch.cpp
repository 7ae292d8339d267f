#include "editor/LoadedRinBatch.h"
#include "documents/SameNamedFiles.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"

#include <cerrno>

namespace
{
    /** True when a record read from a file holds no value at all. */
    bool holdsNothing (const Recording& record)
    {
        const auto& d = record.details;

        for (const auto* value : { &d.artistName, &d.title, &d.isrc, &d.iswc, &d.sourceFormat, &d.sourceSampleRate,
                                   &d.sourceBitDepth, &d.mixFormat, &d.mixSampleRate, &d.mixBitDepth,
                                   &d.containsSamples, &d.releaseTitle, &d.releaseArtist, &d.releaseGenre,
                                   &d.releaseDate, &d.discNumber, &d.trackNumber, &d.genre, &d.moods, &d.upc,
                                   &d.catalogId, &d.grid, &d.isExplicit, &d.recordLabel, &d.timeSignature,
                                   &d.keySignature, &d.originalArtist, &d.publicNotes, &d.privateNotes,
                                   &d.duration, &d.tempo, &d.dateMastered })
            if (value->isNotEmpty())
                return false;

        return record.participants.isEmpty() && record.equipment.isEmpty();
    }
}

LoadedRinBatch::Result LoadedRinBatch::run (const juce::Array<Target>& targets, const Change& change)
{
    Result result;

    for (const auto& target : targets)
    {
        auto fail = [&] (const juce::Result& reason)
        {
            result.notWritten.add (target);
            result.failures.add ({ target.name, reason });
        };

        if (target.file == juce::File())
        {
            fail (juce::Result::fail (notSavedText));
            continue;
        }

        if (! target.file.existsAsFile())
        {
            fail (FileWriteError::fromErrorNumber (ENOENT));
            continue;
        }

        // What another program wrote since the page read the file is not
        // what the user saw listed: it is left alone until read again.
        if (! target.read.isKnown() || target.read.changedOn (target.file))
        {
            fail (juce::Result::fail (changedOnDiskText));
            continue;
        }

        // Quiet: the files were announced when they were loaded, and the
        // batch ends in one message of its own.
        RinReadNotes notes;
        auto record = readRinFileQuietly (target.file, notes);

        // A read that fails gives a record without its release; writing that
        // back would wipe the file.
        if (record.albums.isEmpty())
        {
            fail (juce::Result::fail ("The file could not be read. " + notes.failureReason));
            continue;
        }

        // Written meanwhile by another program: what was parsed is not what
        // the page read.
        if (FileOnDisk (notes.bytes) != target.read)
        {
            fail (juce::Result::fail (changedOnDiskText));
            continue;
        }

        if (notes.originUnknown && holdsNothing (record))
        {
            fail (juce::Result::fail (nothingReadText));
            continue;
        }

        if (! change (record))
        {
            result.unchanged.add (target);
            continue;
        }

        FileDigest bytesWritten;

        if (const auto written = RinWriter (record).writeToFile (target.file, &bytesWritten); written.failed())
        {
            fail (written);
            continue;
        }

        auto done = target;
        done.read = FileOnDisk (bytesWritten);
        result.written.add (done);
        result.records.add (record);
    }

    return result;
}

juce::Array<juce::File> LoadedRinBatch::Result::failedFiles() const
{
    juce::Array<juce::File> files;

    for (const auto& target : notWritten)
        files.add (target.file);

    return files;
}

juce::String LoadedRinBatch::Result::describe (const juce::String& sentence, const juce::String& unchangedHeading) const
{
    auto text = sentence;

    if (! written.isEmpty())
        text << "\n\nWritten to " << written.size() << (written.size() == 1 ? " file:\n" : " files:\n")
             << listOfNames (written);

    if (! unchanged.isEmpty())
        text << "\n\n" << unchangedHeading << "\n" << listOfNames (unchanged);

    if (failures.isEmpty())
        return text;

    return FileWriteError::describe (text + "\n\nNot written:", failures);
}

juce::String LoadedRinBatch::nameOf (const juce::File& file, const juce::String& rowName, const juce::Array<juce::File>& listed)
{
    if (file == juce::File())
        return rowName;

    return SameNamedFiles::describe (file, listed);
}

juce::String LoadedRinBatch::listOfNames (const juce::Array<Target>& targets)
{
    juce::StringArray names;

    for (const auto& target : targets)
        names.add (target.name);

    return names.joinIntoString ("\n");
}
