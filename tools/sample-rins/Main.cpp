// Writes the RIN files of a small three-track album into a folder, so that
// the screenshots (and anyone trying the program out) start from real records.

#include "documents/RinWriter.h"

#include <cstring>
#include <iostream>

namespace
{
    // Builds a participant with one main role and exactly one additional role; the participation
    // date stays empty unless one is given.
    Participant participant (const juce::String& name, int index, const RoleEntry& role,
                             const RoleEntry& secondRole, const juce::String& date = {})
    {
        Participant p;
        p.name = name;
        p.index = index;
        p.role = role;
        p.additionalRoles.add (secondRole);
        p.participationDate = date;
        return p;
    }

    // Every track shares the same artist, release and production details; only title, track number
    // and ISRC differ, so the files read as one album.
    Recording track (const juce::String& title, const juce::String& trackNumber, const juce::String& isrc)
    {
        Recording r;
        auto& d = r.details;
        d.artistName = "Ada Lane";
        d.title = title;
        d.isrc = isrc;
        d.releaseTitle = "Roads";
        d.releaseArtist = "Ada Lane";
        d.releaseGenre = "Synthpop";
        d.releaseDate = "2026-03-01";
        d.discNumber = "1";
        d.trackNumber = trackNumber;
        d.genre = "Pop";
        d.recordLabel = "Lantern Records";
        d.timeSignature = "4/4";
        d.tempo = "118";

        r.equipment = { "Console", "Tape Machine" };

        // The studio takes index 2 and is built apart from the list so that its city and country,
        // which the helper does not take, can be set.
        auto studio = participant ("Blue Room", 2, { "Studio", "Tracking" }, { "Studio", "Mixing" }, "2026-01-12");
        studio.city = "Bristol";
        studio.country = "United Kingdom";

        r.participants = {
            participant ("Ada Lane", 0, { "Voice", "Vocals" }, { "Production", "Producer" }),
            participant ("Sam Field", 1, { "Engineer", "Mixing Engineer" }, { "Guitar / Fretted", "Electric Guitar" }),
            studio,
        };

        return r;
    }
}

int main (int argc, char** argv)
{
    const char* const usage = "usage: vellum-sample-rins FOLDER\n"
                              "Writes the RIN files of a three-track sample album into FOLDER (made when missing).\n";

    // Help goes to standard output with status 0, while a wrong call prints the same usage to
    // standard error with status 2.
    if (argc == 2 && (std::strcmp (argv[1], "--help") == 0 || std::strcmp (argv[1], "-h") == 0))
    {
        std::cout << usage;
        return 0;
    }

    // An option is never taken for a folder's name ("./-name" names such a folder).
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == 0)
    {
        std::cerr << usage;
        return 2;
    }

    // A relative FOLDER is resolved against the current working directory; an absolute one is used
    // as given.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    // createDirectory also succeeds for a folder that already exists, and it makes missing parent
    // folders.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const Recording tracks[] = {
        track ("Night Drive", "1", "USVLM2600001"),
        track ("Harbour Lights", "2", "USVLM2600002"),
        track ("Last Ferry", "3", "USVLM2600003"),
    };

    for (const auto& t : tracks)
    {
        // Each file is named from its track number and title, so the first one becomes "1 Night
        // Drive.rin".
        const auto file = folder.getChildFile (t.details.trackNumber + " " + t.details.title + ".rin");

        // Stops at the first file that cannot be written, leaving the earlier files in place; each
        // written path is printed to standard output.
        if (! RinWriter (t).writeToFile (file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
