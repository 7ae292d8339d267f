// Writes the seed corpus of the RIN fuzzer: documents as the writer makes them.

#include "documents/RinWriter.h"
#include "support/RinFixtures.h"

#include <cstdio>

// Each seed is the text RinWriter makes for one Recording, so the fuzzer starts from documents the
// reader already accepts.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;

    auto typical = RinFixtures::typicalRecording();

    auto small = typical;
    // Keeps the first participant and drops the next three, leaving the smaller document with
    // fewer people, no equipment and an empty mix format.
    small.participants.removeRange (1, 3);
    small.equipment.clear();
    small.details.mixFormat = {};

    auto many = typical;
    for (int i = 0; i < 10; ++i)
    {
        Participant p;
        p.name = "Player " + juce::String (i);
        // Indexes run from 10 down to 1 while names count up, so the added participants are stored
        // out of their index order.
        p.index = 10 - i;
        p.role = { "Percussion", "Congas" };
        p.additionalRoles.add ({ "Voice", "Vocals" });
        many.participants.add (p);
    }

    const std::pair<const char*, Recording> seeds[] = {
        { "typical.rin", typical },
        { "minimal.rin", Recording() },
        { "small.rin", small },
        { "many.rin", many },
    };

    // The first seed that cannot be written ends the run with 1; the seeds after it are not
    // written.
    for (const auto& seed : seeds)
        if (! RinWriter (seed.second).writeToFile (folder.getChildFile (seed.first)))
            return 1;

    return 0;
}
