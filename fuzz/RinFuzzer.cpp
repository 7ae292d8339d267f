// libFuzzer target: arbitrary bytes go to the one XML reading helper (from
// memory and from a file) and to readRinFile. Whatever a read gives back must
// be writable, and what the writer writes must always be read back.

#include "ui/Dialogs.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "documents/XmlFileReader.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
    /** Alerts are dropped: there is no message loop to show them. Any other
        dialog stops the run: reading a file asks nothing. */
    class SilentDialogs final : public Dialogs
    {
    public:
        void showMessage (Icon, const juce::String&, const juce::String&) override {}
        using Dialogs::askQuestion;
        bool askQuestion (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                          EscapeGives) override { std::abort(); }
        Answer askQuestionWithCancel (Icon, const juce::String&, const juce::String&, const juce::String&,
                                      const juce::String&, const juce::String&) override { std::abort(); }
        juce::File chooseFileToSave (const juce::String&, const juce::File&, const juce::String&, bool) override { std::abort(); }
        juce::Array<juce::File> chooseFilesToOpen (const juce::String&, const juce::File&, const juce::String&, bool) override { std::abort(); }
        juce::File chooseDirectory (const juce::String&, const juce::File&) override { std::abort(); }
        std::optional<juce::String> promptForText (const juce::String&, const juce::String&, const juce::String&,
                                                   const juce::String&, const juce::String&) override { std::abort(); }
        bool openLink (const juce::URL&) override { std::abort(); }
    };

    juce::File inputFile;

    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "Property failed: %s\n", what);
            std::abort();
        }
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Dialogs::install (std::make_unique<SilentDialogs>());
    inputFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("rin-fuzz-" + juce::String ((int) ::getpid()) + ".rin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = juce::String::createStringFromData (data, (int) size);
    XmlFileReader::parse (text);

    if (! inputFile.replaceWithData (data, size))
        return 0;

    XmlFileReader::read (inputFile);

    juce::String reason;
    const auto record = readRinFile (inputFile, &reason);
    check (record.albums.size() <= 1, "at most one album");
    check (reason.isEmpty() == (record.albums.size() == 1), "a refused file tells why, a read one does not");

    if (record.albums.isEmpty())
    {
        check (record.participants.isEmpty() && record.equipment.isEmpty(), "a failed read gives the empty record");
        return 0;
    }

    // Everything that was read can be written, and what is written is a
    // document that the reader accepts in full.
    const auto written = RinWriter (record).toText();
    check (XmlFileReader::parse (written) != nullptr, "written documents are read back");

    check (RinWriter (record).writeToFile (inputFile), "written documents can be saved");
    const auto again = readRinFile (inputFile);
    check (again.albums.size() == 1, "a written file reads as a RIN file");
    check (again.participants.size() <= record.participants.size(), "no participants appear from nowhere");
    return 0;
}
