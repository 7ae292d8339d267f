/*
 * Provides fixtures and helpers for tests of recording data. One fixture builds a recording with
 * every detail field filled and four participants. The helpers find elements and text inside an
 * XML tree and write text files. elementAt resolves slash-separated paths, and textAt and
 * childNames build on it or on a found element to give results that can be compared.
 */
#include "support/RinFixtures.h"

namespace RinFixtures
{
    Recording typicalRecording()
    {
        // Some values contain a line break, double quotes, an ampersand or a comma, so any output
        // made from this recording carries those characters.
        Recording r;
        auto& d = r.details;
        d.artistName = "Ada Lane";
        d.title = "Night Drive";
        d.isrc = "USABC2400001";
        d.iswc = "T-123.456.789-0";
        d.sourceFormat = "PCM(WAV)";
        d.sourceSampleRate = "96k";
        d.sourceBitDepth = "24-bit";
        d.mixFormat = "DSD";
        d.mixSampleRate = "5.6";
        d.mixBitDepth = "1-bit";
        d.containsSamples = "Yes";
        d.releaseTitle = "Roads";
        d.releaseArtist = "Ada Lane & Friends";
        d.releaseGenre = "Synthpop";
        d.releaseDate = "2024-03-01";
        d.discNumber = "1";
        d.trackNumber = "03";
        d.genre = "Pop";
        d.moods = "Calm";
        d.upc = "012345678905";
        d.catalogId = "CAT-7";
        d.grid = "A1-2425G-ABC1234002-M";
        d.isExplicit = "No";
        d.recordLabel = "Lantern Records";
        d.timeSignature = "4/4";
        d.keySignature = "A minor";
        d.originalArtist = "The Originals";
        d.publicNotes = "Recorded live.\nTwo takes.";
        d.privateNotes = "Check \"levels\"";
        d.duration = "00:03:25";
        d.tempo = "120";
        d.dateMastered = "2024-01-15";

        r.equipment = { "Console", "Tape Machine" };

        Participant engineer;
        engineer.name = "Sam Field";
        engineer.isni = "0000000121032683";
        engineer.address1 = "1 Main Street";
        engineer.address2 = "Suite 2";
        engineer.city = "Nashville";
        engineer.state = "TN";
        engineer.postCode = "37201";
        engineer.country = "United States of America";
        engineer.rightsOrganization = "ASCAP, BMI";
        engineer.participationDate = "2023-11-02";
        engineer.email = "sam@example.com";
        engineer.ipiCae = "00123456789";
        engineer.publisher = "Field Songs";
        engineer.manager = "Max";
        engineer.attorney = "Lee";
        engineer.notes = "Night sessions";
        engineer.birthDate = "1980-02-03";
        engineer.appleArtistId = "123456";
        engineer.index = 0;
        // Each role, and each additional role, is a category followed by a role within it.
        engineer.role = { "Engineer", "Mixing Engineer" };
        engineer.additionalRoles.add ({ "Guitar / Fretted", "Electric Guitar" });
        engineer.additionalRoles.add ({ "Production", "Co-Producer" });

        Participant studio;
        studio.name = "Blue Room";
        studio.address1 = "5 Harbour Road";
        studio.country = "United Kingdom";
        studio.participationDate = "2023-10-30";
        studio.isni = "0000000000000001";
        studio.manager = "Kim";
        studio.attorney = "Ray";
        studio.address2 = "Unit 4";
        studio.city = "Bristol";
        studio.state = "Avon";
        studio.postCode = "BS1 4ST";
        studio.email = "desk@blueroom.example";
        studio.notes = "Booked by the day";
        studio.index = 1;
        studio.role = { "Studio", "Tracking" };
        studio.additionalRoles.add ({ "Studio", "Mixing" });
        studio.additionalRoles.add ({ "Studio", "Overdub" });

        // This participant and the next set only a name, an index and a role, so every other field
        // keeps its default. The singer has the same name as the recording's artist.
        Participant label;
        label.name = "Northern Publishing";
        label.index = 2;
        label.role = { "Organization", "Publisher" };

        Participant singer;
        singer.name = "Ada Lane";
        singer.index = 3;
        singer.role = { "Voice", "Vocals" };

        // The participants are stored in the same order as their index values, 0 to 3.
        r.participants = { engineer, studio, label, singer };
        return r;
    }

    const juce::XmlElement* elementAt (const juce::XmlElement& from, const juce::String& path)
    {
        const juce::XmlElement* element = &from;

        // A path such as "Participant[2]/name" splits on "/". An empty path has no steps and
        // returns from itself.
        for (const auto& step : juce::StringArray::fromTokens (path, "/", ""))
        {
            const auto name = step.upToFirstOccurrenceOf ("[", false, false);
            // The bracketed number counts from 1, and it defaults to 1 when absent. getIntValue
            // ignores the closing "]".
            auto wanted = step.contains ("[") ? step.fromFirstOccurrenceOf ("[", false, false).getIntValue() : 1;

            const juce::XmlElement* found = nullptr;
            // wanted goes down only for children with a matching tag. For "Participant[2]", the
            // first Participant takes wanted to 1 and the second returns it. An index of 0 or
            // below never reaches 0, so it finds nothing.
            for (auto* child : element->getChildIterator())
                if (child->getTagName() == name && --wanted == 0)
                {
                    found = child;
                    break;
                }

            if (found == nullptr)
                return nullptr;

            element = found;
        }

        return element;
    }

    juce::String textAt (const juce::XmlElement& from, const juce::String& path)
    {
        const auto* element = elementAt (from, path);
        // A distinct marker makes a missing element show up differently from an empty one when a
        // test comparison fails.
        return element != nullptr ? element->getAllSubText() : juce::String ("<missing>");
    }

    juce::StringArray childNames (const juce::XmlElement* element)
    {
        juce::StringArray names;
        // Text nodes are skipped, so only element tags are listed. A null element gives an empty
        // list.
        if (element != nullptr)
            for (auto* child : element->getChildIterator())
                if (! child->isTextElement())
                    names.add (child->getTagName());
        return names;
    }

    juce::File writeText (const juce::File& folder, const juce::String& name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        // The text is written without Unicode header bytes and with "\n" line endings, so the file
        // contents match the text exactly.
        file.replaceWithText (text, false, false, "\n");
        return file;
    }
}
