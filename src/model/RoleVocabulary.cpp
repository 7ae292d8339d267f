/*
 * Keeps each role and instrument category as two lists, user-facing labels and RIN-facing values,
 * paired by position. Each list function builds its list once from a literal array;
 * valuesInSearchOrder copies all nineteen pairs into one static table with hash maps from each
 * value to its first position. categoryOfUserFacingValue, toRinFacing and toUserFacing read that
 * table, mapping a value to the one at the same position in the partner list. A value listed in
 * several categories resolves to the first in search order. The legacy lists at the end stand
 * apart from the table.
 */
#include "model/RoleVocabulary.h"

#include <array>
#include <unordered_map>
#include <vector>

// The value lists are data, not derived at run time: stored files and the
// service rely on every value exactly as written here, odd spellings and
// trailing spaces included. A list is built once, on first use (thread-safe
// function-local statics), and handed out as a copy.

namespace
{
    // Copies a literal array into a StringArray in array order, which is what keeps position i of
    // a user-facing list paired with position i of its RIN-facing list; the size comes from the
    // array type, so no count is kept by hand.
    template <size_t numValues>
    juce::StringArray makeList (const char* const (&values)[numValues])
    {
        juce::StringArray list;
        // Reserves room for every value up front so the adds below do not reallocate.
        list.ensureStorageAllocated ((int) numValues);

        for (auto* value : values)
            list.add (value);

        return list;
    }

    using ListFunction = juce::StringArray (*)();

    // One category's name and its two list functions; only function pointers are stored, so no
    // list is built until valuesInSearchOrder first calls them.
    struct CategoryLists
    {
        const char* name;
        // Declared before rinFacing, so each entry in categoriesInSearchOrder names the
        // user-facing function second and the RIN-facing one third.
        ListFunction userFacing;
        ListFunction rinFacing;
    };
}

//==============================================================================
const juce::StringArray& roleCategoryNames()
{
    // Display order of the nineteen category names, with the studio category fifth; the look-ups
    // in this file use categoriesInSearchOrder instead, so reordering this list leaves every
    // conversion unchanged.
    static const juce::StringArray names {
        RoleCategories::engineer,
        RoleCategories::production,
        RoleCategories::organization,
        RoleCategories::contributor,
        RoleCategories::studio,
        RoleCategories::brass,
        RoleCategories::drums,
        RoleCategories::guitar,
        RoleCategories::keyboard,
        RoleCategories::musicGroup,
        RoleCategories::otherInstrument,
        RoleCategories::percussion,
        RoleCategories::pitchedPercussion,
        RoleCategories::reedInstrument,
        RoleCategories::orchestralStrings,
        RoleCategories::stringedInstrument,
        RoleCategories::synthesizer,
        RoleCategories::voice,
        RoleCategories::windInstrument,
    };

    // A reference to the one static list; unlike the value lists below, nothing is copied.
    return names;
}

//==============================================================================
juce::StringArray userFacingEngineerRoles()
{
    // Position matters in every array below: entry i here pairs with entry i of
    // rinFacingEngineerRoles, so "Additional Engineer" becomes "AdditionalEngineer" and the last
    // entry, "Vocal Engineer", becomes "ArtistVocalEngineer". Adding or removing a value means
    // doing the same at the same place in the partner list.
    static const char* const values[] = {
        "Additional Engineer", "Artist Background Vocal Engineer", "Artist Vocal Second Engineer",
        "Digital Audio Workstation Engineer", "Digital Editing Engineer",
        "Digital Editing Second Engineer", "Direct Stream Digital Engineer", "Engineer",
        "Film Sound Engineer", "Mastering Engineer", "Mastering Second Engineer",
        "Mixing Engineer", "Mixing Second Engineer", "Overdub Engineer", "Overdub Second Engineer",
        "Pre-Production Engineer", "Programming Engineer", "Recording Engineer",
        "Recording Second Engineer", "Remixing Engineer", "Remixing Second Engineer",
        "Second Engineer", "String Engineer", "Tracking Engineer", "Tracking Second Engineer",
        "Transfers And Safeties Engineer", "Transfers And Safeties Second Engineer",
        "Vocal Engineer",
    };

    // Built on the first call only; later calls reuse it.
    static const auto list = makeList (values);
    // Returned by value, so each call hands the caller its own StringArray to change freely.
    return list;
}

juce::StringArray rinFacingEngineerRoles()
{
    // 28 values, the same count as the user-facing engineer list.
    static const char* const values[] = {
        "AdditionalEngineer", "ArtistBackgroundVocalEngineer", "ArtistVocalSecondEngineer",
        "DigitalAudioWorkstationEngineer", "DigitalEditingEngineer",
        "DigitalEditingSecondEngineer", "DirectStreamDigitalEngineer", "Engineer",
        "FilmSoundEngineer", "MasteringEngineer", "MasteringSecondEngineer", "MixingEngineer",
        "MixingSecondEngineer", "OverdubEngineer", "OverdubSecondEngineer",
        "PreProductionEngineer", "ProgrammingEngineer", "RecordingEngineer",
        "RecordingSecondEngineer", "RemixingEngineer", "RemixingSecondEngineer", "SecondEngineer",
        "StringEngineer", "TrackingEngineer", "TrackingSecondEngineer",
        "TransfersAndSafetiesEngineer", "TransfersAndSafetiesSecondEngineer",
        "ArtistVocalEngineer",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingProductionRoles()
{
    // Position 6, "Producer", pairs with "StudioProducer" in the RIN list, not with a plain
    // "Producer".
    static const char* const values[] = {
        "Assistant Producer", "Co-Executive Producer", "Co-Producer", "Executive Producer",
        "Post-Producer", "Pre-Production", "Producer", "Production Company", "Production Manager",
        "Reissue Producer",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingProductionRoles()
{
    // Entry 5, "PreProduction", is also a studio session type; toUserFacing without a category
    // picks this list because production comes first in search order.
    static const char* const values[] = {
        "AssistantProducer", "CoExecutiveProducer", "CoProducer", "ExecutiveProducer",
        "PostProducer", "PreProduction", "StudioProducer", "ProductionCompany",
        "ProductionManager", "ReissueProducer",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingOrganizationRoles()
{
    // Position 1, "Publisher", pairs with the RIN value "MusicPublisher".
    static const char* const values[] = {
        "Distribution Company", "Publisher",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingOrganizationRoles()
{
    static const char* const values[] = {
        "DistributionCompany", "MusicPublisher",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingContributorRoles()
{
    // Position 10, "Songwriter", pairs with "ComposerLyricist"; the labels "Choir" and "Orchestra"
    // appear only here, while their RIN values also appear among the music groups.
    static const char* const values[] = {
        "Arranger", "Art Director", "Choir", "Composer", "Conductor", "Director", "Ensemble",
        "Key Character", "Lyricist", "Orchestra", "Songwriter", "Sub-Arranger", "Translator",
        "Unknown",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingContributorRoles()
{
    // Searched before the music groups, so a bare "Choir" read without a category comes back as
    // this contributor role.
    static const char* const values[] = {
        "Arranger", "ArtDirector", "Choir", "Composer", "Conductor", "Director", "Ensemble",
        "KeyCharacter", "Lyricist", "Orchestra", "ComposerLyricist", "SubArranger", "Translator",
        "Unknown",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingSessionTypes()
{
    // Last in search order, so a value also listed elsewhere, such as "Pre-Production", converts
    // through this list only when the caller names the studio category.
    static const char* const values[] = {
        "Artist Vocals", "Digital Editing", "Editing", "Live Performance", "Mastering", "Mixing",
        "Overdub", "Pre-Production", "Production", "Project", "Remixing", "Tracking", "Transfer",
        "Transfers And Safeties", "Vocal",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingSessionTypes()
{
    // Position 7, "PreProduction", pairs with "Pre-Production"; toUserFacing returns nothing for
    // the whole category if this list and its partner ever differ in length.
    static const char* const values[] = {
        "ArtistVocals", "DigitalEditing", "Editing", "LivePerformance", "Mastering", "Mixing",
        "Overdub", "PreProduction", "Production", "Project", "Remixing", "Tracking", "Transfer",
        "TransfersAndSafeties", "Vocal",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingBrassInstruments()
{
    // Position 10, "Brass", pairs with "BrassInstrument"; most other entries only lose their
    // spaces.
    static const char* const values[] = {
        "Alpen Horn", "Alto Horn", "Alto Sackbut", "Alto Trombone", "Appomatox Bugle",
        "Baritone Horn", "Bass Sackbut", "Bass Trombone", "Bass Trumpet", "Bass Tuba", "Brass",
        "Bugle", "Cimbasso", "Clarino Trumpet", "Contrabass Trombone", "Cornet", "Dungchen",
        "Euphonium", "Fiscorn", "Flugelhorn", "French Horn", "Helicon", "Herald Trumpet",
        "Jagdhorn", "Keyed Trumpet", "Mellophone", "Natural Horn", "Natural Trumpet", "Ophicleide",
        "Piccolo Trumpet", "Pocket Trumpet", "Post Horn", "Sackbut", "Shofar", "Slide Trumpet",
        "Soprano Cornet", "Soprano Saxophone", "Soprano Trumpet", "Sousaphone", "Tenor Horn",
        "Tenor Sackbut", "Tenor Tuba", "Trombone", "Trumpet", "Tuba", "Valve Trombone",
        "Wagner Tuba", "Wood Trumpet",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingBrassInstruments()
{
    // The count must stay equal to the user-facing brass list, or toUserFacing rejects every value
    // of the category.
    static const char* const values[] = {
        "Alpenhorn", "AltoHorn", "AltoSackbut", "AltoTrombone", "AppomatoxBugle", "BaritoneHorn",
        "BassSackbut", "BassTrombone", "BassTrumpet", "BassTuba", "BrassInstrument", "Bugle",
        "Cimbasso", "ClarinoTrumpet", "ContrabassTrombone", "Cornet", "Dungchen", "Euphonium",
        "Fiscorn", "Flugelhorn", "FrenchHorn", "Helicon", "HeraldTrumpet", "Jagdhorn",
        "KeyedTrumpet", "Mellophone", "NaturalHorn", "NaturalTrumpet", "Ophicleide",
        "PiccoloTrumpet", "PocketTrumpet", "PostHorn", "Sackbut", "Shofar", "SlideTrumpet",
        "SopranoCornet", "SopranoSaxophone", "SopranoTrumpet", "Sousaphone", "TenorHorn",
        "TenorSackbut", "TenorTuba", "Trombone", "Trumpet", "Tuba", "ValveTrombone", "WagnerTuba",
        "WoodTrumpet",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingDrumsInstruments()
{
    // Position 3, "Drums", pairs with "DrumSet" and position 5, "Sampled Breakbeat", with
    // "Breakbeat", so the RIN value is not always the label with spaces removed.
    static const char* const values[] = {
        "Analog Drum Machine", "Drum Machine", "Drum Sample", "Drums", "Groove Box",
        "Sampled Breakbeat", "Sampled Drum Machine",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingDrumsInstruments()
{
    // British spelling on the RIN side: position 0, "Analog Drum Machine", pairs with
    // "AnalogueDrumMachine".
    static const char* const values[] = {
        "AnalogueDrumMachine", "DrumMachine", "DrumSample", "DrumSet", "GrooveBox", "Breakbeat",
        "SampledDrumMachine",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingGuitarInstruments()
{
    // Position 12, "Bass", pairs with "ElectricBassGuitar"; values beginning with a digit keep a
    // hyphen on the RIN side, as "12 String Guitar" becomes "12-StringGuitar".
    static const char* const values[] = {
        "12 String Electric Guitar", "12 String Guitar", "5 String Banjo", "Acoustic Bass Guitar",
        "Acoustic Guitar", "Arco Acoustic Bass", "Bajo Sexto", "Banjo", "Banjo Guitar", "Banjolin",
        "Baritone Guitar", "Baroque Guitar", "Bass", "Bass Banjo", "Bass Guitar", "Cello Banjo",
        "Chapman Stick", "Dobro Guitar", "Electric Bass (5-String)", "Electric Bass (6-String)",
        "Electric Guitar", "Electric Mandolin", "Fretlett Bass ", "Guitar", "Guitar Synth",
        "Hawaiian Lap Steel Guitar", "Hofner", "Lap Steel Guitar", "Mandocello", "Mandola",
        "Mandolele", "Mandolin", "Mandolino", "Mandore", "Nylon String Guitar",
        "Pedal Steel Guitar", "Piccolo Bass", "Portuguese Guitar", "Renaissance Guitar",
        "Romantic Guitar", "Tacoma Papoose Acoustic Guitar", "Tenor Banjo", "Tenor Guitar",
        "Ukulele",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingGuitarInstruments()
{
    static const char* const values[] = {
        "12-StringElectricGuitar", "12-StringGuitar", "5-StringBanjo", "AcousticBassGuitar",
        "AcousticGuitar", "ArcoAcousticBass", "BajoSexto", "Banjo", "BanjoGuitar", "Banjolin",
        "BaritoneGuitar", "BaroqueGuitar", "ElectricBassGuitar", "BassBanjo", "BassGuitar",
        "CelloBanjo", "ChapmanStick", "DobroGuitar", "Electric5StringBass", "Electric6StringBass",
        "ElectricGuitar", "ElectricMandolin", "FretlessBassGuitar", "Guitar", "GuitarSynth",
        "HawaiianLapSteelGuitar", "Hofner", "LapSteelGuitar", "Mandocello", "Mandola", "Mandolele",
        "Mandolin", "Mandolino", "Mandore", "NylonStringGuitar", "PedalSteelGuitar", "PiccoloBass",
        "PortugueseGuitar", "RenaissanceGuitar", "RomanticGuitar", "TacomaPaposeAcousticGuitar",
        "TenorBanjo", "TenorGuitar", "Ukulele",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingKeyboardInstruments()
{
    // Paired entry for entry with rinFacingKeyboardInstruments, so a new entry goes into both
    // lists at the same position.
    static const char* const values[] = {
        "Acoustic Piano", "Bontempi", "Chamberlin", "Clavichord", "Clavinet",
        "Crumar Roadrunner 2", "Dulcitone", "Electric Organ", "Electric Piano", "Electric Piano",
        "Farfisa", "Fortepiano", "Grand Piano", "Hammond", "Hammond B3", "Hammond C3",
        "Harpsichord", "Keyboard", "Keyboard Bass", "Lowrey", "Lutheal", "Mellotron", "Pianet",
        "Piano Harp", "Pianola", "Prepared Piano", "Rhodes", "Sampled Keyboard", "Spinet",
        "Square Piano", "Tack Piano", "Toy Piano", "Upright Piano", "Vako Orchestron", "Virginals",
        "Vox", "Wurlitzer 200A", "Wurlitzer Organ", "Yamaha CP-80",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingKeyboardInstruments()
{
    static const char* const values[] = {
        "AcousticPiano", "Bontempi", "Chamberlin", "Clavichord", "Clavinet", "CrumarRoadrunner2",
        "Dulcitone", "ElectricOrgan", "ElectricPiano", "WurlitzerElectricPiano", "Farfisa",
        "Fortepiano", "GrandPiano", "Hammond", "HammondB3", "HammondC3", "Harpsichord", "Keyboard",
        "KeyboardBass", "Lowrey", "Lutheal", "Mellotron", "Pianet", "PianoHarp", "Pianola",
        "PreparedPiano", "Rhodes", "SampledKeyboard", "Spinet", "SquarePiano", "TackPiano",
        "ToyPiano", "UprightPiano", "VakoOrchestron", "Virginals", "Vox", "Wurlitzer200A",
        "WurlitzerOrgan", "YamahaCP80",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingMusicGroups()
{
    // Position 6, "Choir Group", pairs with the RIN value "Choir", which the contributor list
    // holds too, so reading "Choir" back lands here only when the music group category is named.
    static const char* const values[] = {
        "Background Vocal Group", "Big Band", "Brass Band", "Brass Section", "Chamber",
        "Children's Choir", "Choir Group", "Country Group", "Dectet", "Duet", "Electronic Group",
        "Female Choir", "Folk Group", "Jazz Group", "Latin Group", "Male Choir Group",
        "Marching Group", "Military Group", "Mixed Backgrounds Group", "Mixed Choir Group",
        "Nonet", "Octet", "Orchesta Group", "Pipe and Drum Group", "Pop Group", "Quartet",
        "Quinet", "Rock Group", "Septet", "Sextet", "String Section", "Trio", "Wind Section",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingMusicGroups()
{
    // "Group" is dropped on the RIN side, as "Pipe and Drum Group" becomes "PipeAndDrum".
    static const char* const values[] = {
        "Backgrounds", "BigBand", "BrassBand", "BrassSection", "Chamber", "ChildrensChoir",
        "Choir", "Country", "Dectet", "Duet", "Electronic", "FemaleChoir", "Folk", "Jazz", "Latin",
        "MaleChoir", "Marching", "Military", "MixedBackgrounds", "MixedChoir", "Nonet", "Octet",
        "Orchestra", "PipeAndDrum", "Pop", "Quartet", "Quintet", "Rock", "Septet", "Sextet",
        "StringSection", "Trio", "WindSection",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingOtherInstruments()
{
    // Position 13, "Scratch DJ", pairs with "DjScratching"; the rest follow the label with spaces
    // removed.
    static const char* const values[] = {
        "Barrel Organ", "Bicycle Pump", "Comb", "Dictophone", "Hohner Guitaret", "Instrument",
        "Jews Harp", "Kazoo", "Looping", "Mechanical Instrument", "Music Box", "Omnichord",
        "Other Instrument", "Scratch DJ", "Siren", "Sound Design", "Sound Effects",
        "Toy Instrument", "Turntable", "Washtub Bass",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingOtherInstruments()
{
    static const char* const values[] = {
        "BarrelOrgan", "BicyclePump", "Comb", "Dictophone", "HohnerGuitaret", "Instrument",
        "JewsHarp", "Kazoo", "Looping", "MechanicalInstrument", "MusicBox", "Omnichord",
        "OtherInstrument", "DjScratching", "Siren", "SoundDesign", "SoundEffects", "ToyInstrument",
        "Turntable", "WashtubBass",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingPercussionInstruments()
{
    // Holds "Tar", as does the stringed list; percussion comes first in search order, so
    // toRinFacing with no category turns "Tar" into "Tar(Percussion)".
    static const char* const values[] = {
        "African Percussion", "Anvil", "Atumpan", "Bass Drum (Concert)", "Bass Drum (Kick)",
        "Bata", "Bell Tree", "Bendir", "Bodhran", "Body Percussion", "Bombo", "Bombo Leguero",
        "Bones", "Bongos", "Bottles", "Brushes", "Cabasa", "Caixa", "Caja", "Cajon", "Calabash",
        "Castanet", "Caxixi", "Chirya Tarang", "Chocalho", "Clapstick", "Claves", "Claypot",
        "Congas", "Cowbell", "Cuica", "Cymbal (Crash)", "Cymbal (Ride)", "Cymbal (Suspended)",
        "Cymbals", "Daf", "Damaru", "Davul", "Dayereh", "Defi", "Dhol", "Dholak", "Djembe",
        "Dohol", "Doumbek", "Drum Sticks", "Dunun", "Elephant Bell", "Finger Clicks",
        "Finger Cymbals", "Finger Snaps", "Flexatone", "Folkloric Percussion", "Foot Stomp",
        "Frog", "Ganga", "Gong", "Guacharaca", "Guache", "Guira", "Guiro", "Hand Claps", "Hi Hat",
        "Jam Block", "Jawbone", "Kanjira", "Katsa", "Khamak", "Khartal", "Khol", "Knuckles",
        "Latin Percussion", "Lokole", "Manjira", "Maracas", "Mazhar", "Metal Cans",
        "Mixed Percussion", "Mouth Percussion", "Mridangam", "Muharsing", "Naal", "Nagara",
        "Oborom Drum", "Orchestral Percussion", "Palmas", "Pandiero", "Percussion Instrument",
        "Percussion Section", "Pots And Pans", "Qarkabeb", "Rainstick", "Ratchet", "Rattle",
        "Reco Reco", "Repinique", "Rhythm Stick", "Riq", "Rnga", "Rolmo", "Sabar", "Sand Blocks",
        "Scratcher", "Shaker", "Shekere", "Sistrum", "Slapstick", "Sleigh Bells", "Snare Drum",
        "Snare Drum (Marching)", "Spoons", "Spring Drum", "Sticks", "Surdo", "Taal", "Taarija",
        "Tabor", "Taiko", "Tambora", "Tamborim", "Tambourine", "Taonga Puoro", "Tar", "Tarol",
        "Tenor Drum", "Thavil", "Thunder Sheet", "Timbau", "Tingsha", "Tompak", "Toms", "Triangle",
        "Txalaparta", "Udu", "Uli Uli", "Unpitched Percussion Instrument", "Urumee", "Vibraslap",
        "Washboard", "Wind Chimes", "Wind Machine", "Wobble Board", "Wood Block", "Zerbaghali",
        "Zydeco Rubboard",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingPercussionInstruments()
{
    // Parenthesised qualifiers are kept without the space before them, as "Bass Drum (Kick)"
    // becomes "BassDrum(Kick)".
    static const char* const values[] = {
        "AfricanPercussion", "Anvil", "Atumpan", "BassDrum(Concert)", "BassDrum(Kick)", "Bata",
        "BellTree", "Bendir", "Bodhran", "BodyPercussion", "Bombo", "BomboLeguero", "Bones",
        "Bongos", "Bottles", "Brushes", "Cabasa", "Caixa", "Caja", "Cajon", "Calabash", "Castanet",
        "Caxixi", "ChiryaTarang", "Chocalho", "Clapstick", "Claves", "Claypot", "Congas",
        "Cowbell", "Cuica", "Cymbal(Crash)", "Cymbal(Ride)", "Cymbal(Suspended)", "Cymbals", "Daf",
        "Damaru", "Davul", "Dayereh", "Defi", "Dhol", "Dholak", "Djembe", "Dohol", "Doumbek",
        "DrumSticks", "Dunun", "ElephantBell", "FingerClicks", "FingerCymbals", "FingerSnaps",
        "Flexatone", "FolkloricPercussion", "FootStomp", "Frog", "Ganga", "Gong", "Guacharaca",
        "Guache", "Guira", "Guiro", "HandClaps", "HiHat", "JamBlock", "Jawbone", "Kanjira",
        "Katsa", "Khamak", "Khartal", "Khol", "Knuckles", "LatinPercussion", "Lokole", "Manjira",
        "Maracas", "Mazhar", "MetalCans", "MixedPercussion", "MouthPercussion", "Mridangam",
        "Muharsing", "Naal", "Nagara", "OboromDrum", "OrchestralPercussion", "Palmas", "Pandeiro",
        "PercussionInstrument", "PercussionSection", "PotsAndPans", "Qarkabeb", "Rainstick",
        "Ratchet", "Rattle", "RecoReco", "Repinique", "RhythmStick", "Riq", "Rnga", "Rolmo",
        "Sabar", "SandBlocks", "Scratcher", "Shaker", "Shekere", "Sistrum", "Slapstick",
        "SleighBells", "SnareDrum", "SnareDrum(Marching)", "Spoons", "SpringDrum", "Sticks",
        "Surdo", "Taal", "Taarija", "Tabor", "Taiko", "Tambora", "Tamborim", "Tambourine",
        "TaongaPuoro", "Tar(Percussion)", "Tarol", "TenorDrum", "Thavil", "ThunderSheet", "Timbau",
        "Tingsha", "Tompak", "Toms", "Triangle", "Txalaparta", "Udu", "UliUli",
        "UnpitchedPercussionInstrument", "Urumee", "Vibraslap", "Washboard", "WindChimes",
        "WindMachine", "WobbleBoard", "WoodBlock", "Zerbaghali", "ZydecoRubboard",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingPitchedPercussionInstruments()
{
    // Labels here map to RIN values with the spaces removed, as "Agogo Bells" becomes
    // "AgogoBells".
    static const char* const values[] = {
        "Agogo Bells", "Angklung", "Balafon", "Berimbau", "Binghi Drum", "Carillon", "Celesta",
        "Chimes", "Crotales", "Duggi", "Gambang", "Gamelan", "Glass Harmonica", "Glass Harp",
        "Glockenspiel", "Hand Bells", "Hand Chimes", "Jawharp", "Jug", "Kalimba", "Kendang",
        "Khong Wong Lek", "Khong Wong Yai", "Lithophone", "Madal", "Marimba", "Marimbaphone",
        "Marimbula", "Metallophone", "Octoban", "Paddle Drums", "Pitched Percussion Instrument",
        "Pong Lang", "Ranat", "Rototoms", "Saw", "Singing Bowls", "Steel Drums", "Tabla",
        "Talking Drum", "Temple Bell", "Temple Blocks", "Tibetan Bells", "Tibetan Bowls",
        "Timbales", "Timpani", "Tongue Drum", "Tubular Bells", "Vibraphone", "Waterphone",
        "Wine Glasses", "Xylophone", "Xylorimba",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingPitchedPercussionInstruments()
{
    static const char* const values[] = {
        "AgogoBells", "Angklung", "Balafon", "Berimbau", "BinghiDrum", "Carillon", "Celesta",
        "Chimes", "Crotales", "Duggi", "Gambang", "Gamelan", "GlassHarmonica", "GlassHarp",
        "Glockenspiel", "HandBells", "HandChimes", "Jawharp", "Jug", "Kalimba", "Kendang",
        "KhongWongLek", "KhongWongYai", "Lithophone", "Madal", "Marimba", "Marimbaphone",
        "Marimbula", "Metallophone", "Octoban", "PaddleDrums", "PitchedPercussionInstrument",
        "PongLang", "Ranat", "Rototoms", "Saw", "SingingBowls", "SteelDrums", "Tabla",
        "TalkingDrum", "TempleBell", "TempleBlocks", "TibetanBells", "TibetanBowls", "Timbales",
        "Timpani", "TongueDrum", "TubularBells", "Vibraphone", "Waterphone", "WineGlasses",
        "Xylophone", "Xylorimba",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingReedInstruments()
{
    // Each label's position matches rinFacingReedInstruments; apostrophes are dropped on the RIN
    // side, as "Oboe D'Amore" becomes "OboeDAmore".
    static const char* const values[] = {
        "Alboka", "Alto Clarinet", "Alto Crumhorn", "Alto Recorder", "Alto Saxophone",
        "Alto Shawm", "Arghul", "Aulochrome", "Bagpipes", "Bandoneon", "Baritone Oboe",
        "Baritone Saxophone", "Baroque Bassoon", "Baroque Clarinet", "Baroque Oboe",
        "Bass Clarinet", "Bass Dulcian", "Bass Harmonica", "Bass Saxophone", "Bass Shawm",
        "Basset Clarinet", "Basset Horn", "Bassoon", "Bombard", "Chalumeau",
        "Chromatic Button Accordion", "Chromatic Harmonica", "Clarinet", "Concertina",
        "Contra Alto Clarinet", "Contrabass Clarinet", "Contrabass Sarrusophone",
        "Contrabass Saxophone", "Contrabassoon", "Cordovox", "Crumhorn",
        "Diatonic Button Accordion", "Diple", "Dulcian", "Electronic Bagpipes", "English Horn",
        "Ghaita", "Guanzi", "Gyaling", "Harmonica", "Harmonium", "Heckelphone", "Highland Pipes",
        "Hot Fountain Pen", "Khene", "Launeddas", "Manzello", "Melodian", "Melodica",
        "Miniature Khene", "Mizmar", "Mouth Organ", "Musette", "Nadaswaram", "Oboe",
        "Oboe D'Amore", "Oboe Da Caccia", "Pi", "Piano Accordion", "Piccolo Clarinet", "Pungi",
        "Rackett", "Rauschpfeife", "Reed Instrument", "Reed Organ", "Sarrusophone", "Saxello",
        "Saxophone", "Serpent", "Shawm", "Sheng", "Sho", "Shruti Box", "Slide Saxophone",
        "Sopranino Saxophone", "Soprano Clarinet", "Soprano Crumhorn", "Soprano Dulcian",
        "Soprano Shawm", "Sordun", "Stritch", "Tarogato", "Tenor Clarinet", "Tenor Crumhorn",
        "Tenor Dulcian", "Tenor Saxophone", "Tenor Shawm", "Toy Accordion", "Uillean Pipes",
        "Xaphoon", "Zummara", "Zurla", "Zurna",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingReedInstruments()
{
    static const char* const values[] = {
        "Alboka", "AltoClarinet", "AltoCrumhorn", "AltoRecorder", "AltoSaxophone", "AltoShawm",
        "Arghul", "Aulochrome", "Bagpipes", "Bandoneon", "BaritoneOboe", "BaritoneSaxophone",
        "BaroqueBassoon", "BaroqueClarinet", "BaroqueOboe", "BassClarinet", "BassDulcian",
        "BassHarmonica", "BassSaxophone", "BassShawm", "BassetClarinet", "BassetHorn", "Bassoon",
        "Bombard", "Chalumeau", "ChromaticButtonAccordion", "ChromaticHarmonica", "Clarinet",
        "Concertina", "ContraAltoClarinet", "ContrabassClarinet", "ContrabassSarrusophone",
        "ContrabassSaxophone", "Contrabassoon", "Cordovox", "Crumhorn", "DiatonicButtonAccordion",
        "Diple", "Dulcian", "ElectronicBagpipes", "EnglishHorn", "Ghaita", "Guanzi", "Gyaling",
        "Harmonica", "Harmonium", "Heckelphone", "HighlandPipes", "HotFountainPen", "Khene",
        "Launeddas", "Manzello", "Melodian", "Melodica", "MiniatureKhene", "Mizmar", "MouthOrgan",
        "Musette", "Nadaswaram", "Oboe", "OboeDAmore", "OboeDaCaccia", "Pi", "PianoAccordion",
        "PiccoloClarinet", "Pungi", "Rackett", "Rauschpfeife", "ReedInstrument", "ReedOrgan",
        "Sarrusophone", "Saxello", "Saxophone", "Serpent", "Shawm", "Sheng", "Sho", "ShrutiBox",
        "SlideSaxophone", "SopraninoSaxophone", "SopranoClarinet", "SopranoCrumhorn",
        "SopranoDulcian", "SopranoShawm", "Sordun", "Stritch", "Tarogato", "TenorClarinet",
        "TenorCrumhorn", "TenorDulcian", "TenorSaxophone", "TenorShawm", "ToyAccordion",
        "UilleanPipes", "Xaphoon", "Zummara", "Zurla", "Zurna",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingOrchestralStringInstruments()
{
    // A string count inside a parenthesis moves forward on the RIN side: "Electric Violin
    // (6-String)" becomes "Electric6StringViolin".
    static const char* const values[] = {
        "Alto Viol", "Andean Harp", "Baroque Cello", "Baroque Viola", "Baroque Violin",
        "Bass Viol", "Cello", "Celtic Harp", "Concert Harp", "Double Bass", "Double Harp",
        "Double Violin", "Doublebass Viol", "Electric Cello", "Electric Harp",
        "Electric Upright Bass", "Electric Viola", "Electric Violin", "Electric Violin (6-String)",
        "Fiddle", "Folk Harp", "Hardanger Fiddle", "Medieval Fiddle", "Medieval Harp",
        "Paraguayan Harp", "Strohl Violin", "Tenor Viol", "Treble Viol", "Venezualan Harp",
        "Veracruz Harp", "Viol", "Viola", "Viola d'Amore", "Viola Da Braccio", "Viola da Gamba",
        "Viola Pomposa", "Violin", "Violino Piccolo", "Welsh Triple Harp", "Wire Strung Harp",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingOrchestralStringInstruments()
{
    static const char* const values[] = {
        "AltoViol", "AndeanHarp", "BaroqueCello", "BaroqueViola", "BaroqueViolin", "BassViol",
        "Cello", "CelticHarp", "ConcertHarp", "DoubleBass", "DoubleHarp", "DoubleViolin",
        "DoublebassViol", "ElectricCello", "ElectricHarp", "ElectricUprightBass", "ElectricViola",
        "ElectricViolin", "Electric6StringViolin", "Fiddle", "FolkHarp", "HardangerFiddle",
        "MedievalFiddle", "MedievalHarp", "ParaguayanHarp", "StrohlViolin", "TenorViol",
        "TrebleViol", "VenezualanHarp", "VeracruzHarp", "Viol", "Viola", "ViolaDAmore",
        "ViolaDaBraccio", "ViolaDaGamba", "ViolaPomposa", "Violin", "ViolinoPiccolo",
        "WelshTripleHarp", "WireStrungHarp",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingStringedInstruments()
{
    // "Tar" here pairs with "Tar(String)", but only a caller that names the stringed category
    // reaches it, since percussion is searched first.
    static const char* const values[] = {
        "African Harp", "Arch Lute", "Autoharp", "Baglama", "Balalaika", "Bandura", "Bandurria",
        "Banhu", "Baryton", "Bass Cittern", "Bass Rebec", "Basso Da Braccio", "Biwa", "Bouzouki",
        "Bozoq", "Cavaquinho", "Charango", "Cimbalom", "Citole", "Cittern", "Craviola", "Crwth",
        "Cuatro", "Cumbus", "Dan Bau", "Dan Tranh", "Dilruba", "Dombra", "Domra", "Dranyen",
        "Drehleier", "Dutar", "Dzuddahord", "Ektara", "Electric Sitar", "Ennanga",
        "Epinette Des Vosges", "Erhu", "Esraj", "Gadulka", "Gardon", "Gayageum", "Ghaychak",
        "Gittern", "Guitarron", "Guqin", "Gusli", "Guzheng", "Hammered Dulcimer", "Huapanguera",
        "Hurdy Gurdy", "Irish Bouzouki", "Jakhay", "Jarana Jarocha", "Jinghu", "Kacapi", "Kantele",
        "Kanun", "Kemenche", "Khim", "Kokin", "Kora", "Koto", "Kugo", "Langeleik", "Laouto",
        "Leona", "Lirone", "Lute", "Lyra Viol", "Lyre", "Marxophone", "Mohan Veena", "Musical Bow",
        "Ngoni", "Njarka", "Nyatiti", "Nyckelharpa", "Organistrum", "Orpharion", "Oud", "Pandura",
        "Pedabro", "Phin", "Phonofiddle", "Pipa", "Plucked Dulcimer", "Psaltery", "Rabel", "Rebab",
        "Rebec", "Regal", "Santoor", "Sarangi", "Sarod", "Saung", "Saw Duang", "Shamisen",
        "Simsimiyya", "Sintir", "Sitar", "Soprano Domra", "String Instrument", "Strumstick",
        "Surbahar", "Swarmandal", "Tambura", "Tanbour", "Tanpura", "Tar", "Tenor Rebec", "Theorbo",
        "Timple", "Tiple", "Treble Rebec", "Tres", "Tromba Marina", "Tumbi", "Tzouras", "Valiha",
        "Veena", "Vi-Tar", "Vichitra Veena", "Vielle", "Vihuela", "Viola Caipira", "Xalam",
        "Yangqin", "Yayli Tambur", "Yokin", "Yueqin", "Zeze", "Zhonghu", "Zither",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingStringedInstruments()
{
    // "Vi-Tar" becomes "ViTar": the hyphen is dropped here, unlike the leading-digit guitar names.
    static const char* const values[] = {
        "AfricanHarp", "ArchLute", "Autoharp", "Baglama", "Balalaika", "Bandura", "Bandurria",
        "Banhu", "Baryton", "BassCittern", "BassRebec", "BassoDaBraccio", "Biwa", "Bouzouki",
        "Bozoq", "Cavaquinho", "Charango", "Cimbalom", "Citole", "Cittern", "Craviola", "Crwth",
        "Cuatro", "Cumbus", "DanBau", "DanTranh", "Dilruba", "Dombra", "Domra", "Dranyen",
        "Drehleier", "Dutar", "Dzuddahord", "Ektara", "ElectricSitar", "Ennanga",
        "EpinetteDesVosges", "Erhu", "Esraj", "Gadulka", "Gardon", "Gayageum", "Ghaychak",
        "Gittern", "Guitarron", "Guqin", "Gusli", "Guzheng", "HammeredDulcimer", "Huapanguera",
        "HurdyGurdy", "IrishBouzouki", "Jakhay", "JaranaJarocha", "Jinghu", "Kacapi", "Kantele",
        "Kanun", "Kemenche", "Khim", "Kokin", "Kora", "Koto", "Kugo", "Langeleik", "Laouto",
        "Leona", "Lirone", "Lute", "LyraViol", "Lyre", "Marxophone", "MohanVeena", "MusicalBow",
        "Ngoni", "Njarka", "Nyatiti", "Nyckelharpa", "Organistrum", "Orpharion", "Oud", "Pandura",
        "Pedabro", "Phin", "Phonofiddle", "Pipa", "PluckedDulcimer", "Psaltery", "Rabel", "Rebab",
        "Rebec", "Regal", "Santoor", "Sarangi", "Sarod", "Saung", "SawDuang", "Shamisen",
        "Simsimiyya", "Sintir", "Sitar", "SopranoDomra", "StringInstrument", "Strumstick",
        "Surbahar", "Swarmandal", "Tambura", "Tanbour", "Tanpura", "Tar(String)", "TenorRebec",
        "Theorbo", "Timple", "Tiple", "TrebleRebec", "Tres", "TrombaMarina", "Tumbi", "Tzouras",
        "Valiha", "Veena", "ViTar", "VichitraVeena", "Vielle", "Vihuela", "ViolaCaipira", "Xalam",
        "Yangqin", "YayliTambur", "Yokin", "Yueqin", "Zeze", "Zhonghu", "Zither",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingSynthesizerInstruments()
{
    // RIN values here drop spaces and hyphens and sometimes carry extra words, so a new entry's
    // RIN form has to be looked up rather than derived from its label.
    static const char* const values[] = {
        "Akai MPC-1000", "Akai S1000", "Analog Synthesizer", "Arpeggiating Synth", "Casio",
        "Clavia Nord Lead", "Computermusic Synth", "Digital Synthesizer", "Doepfer", "Electronium",
        "EMS VSC3", "Fairlight CMI", "Korg", "Korg Microkorg", "Korg MS10", "Korg Trident", "Moog",
        "Moog Minimoog", "Moog Polymoog", "Moog Rogue", "Moog Taurus Bass Pedals", "Moog Voyager",
        "Novachord", "Novation Bass Station", "Oberheim", "Omnisphere", "Ondes Martenot",
        "Optigan", "Prophet 5", "Roland Juno", "Roland Juno-60", "Roland Jupiter-8",
        "Roland TB-303", "Sequencer", "Software Synthesizer", "Stylophone", "Synclavier",
        "Synth Bass", "Synth Brass", "Synth Choir", "Synth Lead", "Synth Pad", "Synth Steel Drums",
        "Synthesizer", "Theremin", "Yamaha CS-80", "Yamaha QY70",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingSynthesizerInstruments()
{
    // Position 2, "AnalogueSynthesizer", pairs with "Analog Synthesizer", and position 33,
    // "SampleSequencer", with "Sequencer".
    static const char* const values[] = {
        "AkaiMPC1000", "AkaiS1000", "AnalogueSynthesizer", "ArpeggiatingSynth", "Casio",
        "ClaviaNordLead", "ComputermusicSynthesis", "DigitalSynthesizer", "Doepfer", "Electronium",
        "EmsVSC3", "FairlightCmi", "Korg", "KorgMicrokorg", "KorgMS10", "KorgTrident", "Moog",
        "MoogMinimoog", "MoogPolymoog", "MoogRogue", "MoogTaurusBassPedals", "MoogVoyager",
        "Novachord", "NovationBassStation", "Oberheim", "SpectrasonicsOmnisphere", "OndesMartenot",
        "Optigan", "SequentialCircuitsProphet5", "RolandJuno", "RolandJuno60", "RolandJupiter8",
        "RolandTB303", "SampleSequencer", "SoftwareSynthesizer", "Stylophone", "Synclavier",
        "SynthBass", "SynthBrass", "SynthChoir", "SynthLead", "SynthPad", "SynthSteelDrums",
        "Synthesizer", "Theremin", "YamahaCS80", "YamahaQY70",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingVoiceTypes()
{
    // Position 3, "Bass Vocals", pairs with "Bass", and the last, "Vocals", with "Voice"; most RIN
    // values here drop the word Vocals.
    static const char* const values[] = {
        "Alto Vocals", "Baritone Vocals", "Bass Baritone", "Bass Vocals", "Children's Backgrounds",
        "Children's Vocals", "Contrabass Vocals", "Contralto Vocals", "Countertenor Vocals",
        "Featured Part", "Featuring", "Background Vocals (Female)", "Female Voice",
        "High Vocal Register Vocals", "Low Vocal Register Vocals", "Background Vocals (Male)",
        "Male Voice", "Medium Vocal Register Vocals", "Mezzo-soprano Vocals", "Mixed Gender Voice",
        "Neutral Voice", "Piccolo Vocals", "Solo Vocals", "Soloist", "Sopranino Vocals",
        "Soprano Vocals", "Special Guest", "Tenor Vocals", "Vocal Accompaniment", "Vocal Ensemble",
        "Vocals",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingVoiceTypes()
{
    // A bare RIN "Bass" is held only in this list, so toUserFacing without a category turns it
    // into "Bass Vocals".
    static const char* const values[] = {
        "Alto", "Baritone", "BassBaritone", "Bass", "ChildrensBackgrounds", "Child", "Contrabass",
        "Contralto", "Countertenor", "FeaturedPart", "Featuring", "FemaleBackgrounds", "Female",
        "HighRegisterPerformer", "LowRegisterPerformer", "MaleBackgrounds", "Male",
        "MediumRegisterPerformer", "MezzoSoprano", "Mixed", "Neutral", "Piccolo", "Solo",
        "Soloist", "Sopranino", "Soprano", "SpecialGuest", "Tenor", "VocalAccompaniment",
        "VocalEnsemble", "Voice",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray userFacingWindInstruments()
{
    // Position 13, "Cornett", pairs with "Cornetto".
    static const char* const values[] = {
        "Alto Flute", "Apito", "Bansuri", "Baroque Flute", "Baroque Recorder", "Bass Flute",
        "Bass Recorder", "Bawu", "Bird Whistle", "Bosuns Whistle", "Calliope", "Conch Shell",
        "Contrabass Recorder", "Cornett", "Didgeridoo", "Dizi", "Duduk",
        "Electronic Wind Instrument", "Fife", "Flabiol", "Flageolet", "Floyera", "Flute", "Fujara",
        "Gasba", "Gemshorn", "German Flute", "Great Bass Recorder", "Irish Low Whistle", "Kaval",
        "Khlui", "Lakota Love Flute", "Lur", "Lyricon", "Mijwiz", "Nai", "Ney Flute", "Ocarina",
        "Paixiao", "Pan Flute", "Piccolo Flute", "Pinkillu", "Pipe", "Pipe Organ",
        "Police Whistle", "Positive Organ", "Quena", "Quenacho", "Recorder", "Rondador",
        "Shakuhachi", "Shelltone", "Shenai", "Shvi Whistle", "Siku", "Slide Whistle",
        "Sopranino Recorder ", "Soprano Recorder", "Suling", "Suona", "Tarka", "Tenor Flute",
        "Tenor Recorder", "Tin Whistle", "Traverso Flute", "Tusselfloyte", "Willow Flute",
        "Wind Instrument", "Wood Flute", "Woodwind", "Wot", "Xiao", "Xun", "Zampona", "Zourna",
    };

    static const auto list = makeList (values);
    return list;
}

juce::StringArray rinFacingWindInstruments()
{
    // "Woodwind" pairs with "WoodwindSection" at the same position near the end of each list.
    static const char* const values[] = {
        "AltoFlute", "Apito", "Bansuri", "BaroqueFlute", "BaroqueRecorder", "BassFlute",
        "BassRecorder", "Bawu", "BirdWhistle", "BosunsWhistle", "Calliope", "ConchShell",
        "ContrabassRecorder", "Cornetto", "Didgeridoo", "Dizi", "Duduk",
        "ElectronicWindInstrument", "Fife", "Flabiol", "Flageolet", "Floyera", "Flute", "Fujara",
        "Gasba", "Gemshorn", "GermanFlute", "GreatBassRecorder", "IrishLowWhistle", "Kaval",
        "Khlui", "LakotaLoveFlute", "Lur", "Lyricon", "Mijwiz", "Nai", "NeyFlute", "Ocarina",
        "Paixiao", "PanFlute", "PiccoloFlute", "Pinkillu", "Pipe", "PipeOrgan PipeOrgan",
        "PoliceWhistle", "PositiveOrgan", "Quena", "Quenacho", "Recorder Recorder", "Rondador",
        "Shakuhachi", "Shelltone", "Shenai", "ShviWhistle", "Siku", "SlideWhistle",
        "SopraninoRecorder", "SopranoRecorder", "Suling", "Suona", "Tarka", "TenorFlute",
        "TenorRecorder", "TinWhistle", "TraversoFlute", "Tusselfloyte", "WillowFlute",
        "WindInstrument", "WoodFlute", "WoodwindSection", "Wot", "Xiao", "Xun", "Zampona",
        "Zourna",
    };

    static const auto list = makeList (values);
    return list;
}

//==============================================================================
namespace
{
    // The order in which a value's category is looked up. It differs from the
    // display order ("Studio" last, "Strings (Orchestral)" before "Other
    // Instrument"), so that "Pre-Production" is a production role and "Tar" a
    // percussion instrument unless a category says otherwise.
    const std::array<CategoryLists, 19>& categoriesInSearchOrder()
    {
        // Nineteen entries, the same categories as roleCategoryNames but in look-up order; every
        // look-up map below is built from this order, so moving an entry changes which category a
        // shared value resolves to.
        static const std::array<CategoryLists, 19> categories { {
            { RoleCategories::engineer,           userFacingEngineerRoles,                rinFacingEngineerRoles },
            { RoleCategories::production,         userFacingProductionRoles,              rinFacingProductionRoles },
            { RoleCategories::organization,       userFacingOrganizationRoles,            rinFacingOrganizationRoles },
            { RoleCategories::contributor,        userFacingContributorRoles,             rinFacingContributorRoles },
            { RoleCategories::brass,              userFacingBrassInstruments,             rinFacingBrassInstruments },
            { RoleCategories::drums,              userFacingDrumsInstruments,             rinFacingDrumsInstruments },
            { RoleCategories::guitar,             userFacingGuitarInstruments,            rinFacingGuitarInstruments },
            { RoleCategories::keyboard,           userFacingKeyboardInstruments,          rinFacingKeyboardInstruments },
            { RoleCategories::musicGroup,         userFacingMusicGroups,                  rinFacingMusicGroups },
            { RoleCategories::orchestralStrings,  userFacingOrchestralStringInstruments,  rinFacingOrchestralStringInstruments },
            { RoleCategories::otherInstrument,    userFacingOtherInstruments,             rinFacingOtherInstruments },
            { RoleCategories::percussion,         userFacingPercussionInstruments,        rinFacingPercussionInstruments },
            { RoleCategories::pitchedPercussion,  userFacingPitchedPercussionInstruments, rinFacingPitchedPercussionInstruments },
            { RoleCategories::reedInstrument,     userFacingReedInstruments,              rinFacingReedInstruments },
            { RoleCategories::stringedInstrument, userFacingStringedInstruments,          rinFacingStringedInstruments },
            { RoleCategories::synthesizer,        userFacingSynthesizerInstruments,       rinFacingSynthesizerInstruments },
            { RoleCategories::voice,              userFacingVoiceTypes,                   rinFacingVoiceTypes },
            { RoleCategories::windInstrument,     userFacingWindInstruments,              rinFacingWindInstruments },
            { RoleCategories::studio,             userFacingSessionTypes,                 rinFacingSessionTypes },
        } };

        return categories;
    }

    /** Both lists of a category, built once, so that the look-ups below read
        them in place instead of copying nineteen lists at every call. */
    /** Where each value of a list first stands, as StringArray::indexOf finds
        it, without reading the list: the RIN reader and writer convert every
        role. */
    using Positions = std::unordered_map<juce::String, int>;

    // emplace ignores a key that is already present, which is what keeps the first position of a
    // repeated value.
    Positions positionsOf (const juce::StringArray& list)
    {
        Positions positions;

        for (int i = 0; i < list.size(); ++i)
            positions.emplace (list[i], i);

        return positions;
    }

    // Gives -1 for a value the list lacks, the same sentinel indexOf uses, so callers test for a
    // negative index.
    int positionIn (const Positions& positions, const juce::String& value)
    {
        const auto found = positions.find (value);
        return found != positions.end() ? found->second : -1;
    }

    // One category as built at run time: its name, both lists, and a position map for each list.
    // Entries live in the const static vector of valuesInSearchOrder, so pointers to them stay
    // valid for the program's life.
    struct CategoryValues
    {
        // The maps are built from the members rather than the arguments, which works only because
        // userFacing and rinFacing are declared before the two maps; the arguments have been moved
        // from by then.
        CategoryValues (const char* nameToUse, juce::StringArray userFacingToUse, juce::StringArray rinFacingToUse)
            : name (nameToUse),
              userFacing (std::move (userFacingToUse)),
              rinFacing (std::move (rinFacingToUse)),
              userFacingPositions (positionsOf (userFacing)),
              rinFacingPositions (positionsOf (rinFacing))
        {
        }

        juce::String name;
        juce::StringArray userFacing;
        juce::StringArray rinFacing;
        // Keys are the values themselves, not pointers into the lists, so moving a CategoryValues
        // while the vector grows leaves the maps correct.
        Positions userFacingPositions;
        Positions rinFacingPositions;
    };

    // Built once, on first use by any look-up, by calling every list function in search order; all
    // later look-ups read this vector in place.
    const std::vector<CategoryValues>& valuesInSearchOrder()
    {
        // Filled by an immediately invoked lambda so the static can be const.
        static const auto values = []
        {
            std::vector<CategoryValues> built;

            // Each list function returns a copy, which the constructor then takes over by move.
            for (auto& entry : categoriesInSearchOrder())
                built.emplace_back (entry.name, entry.userFacing(), entry.rinFacing());

            return built;
        }();

        return values;
    }

    /** Each value with the first category, in search order, whose list holds
        it: the RIN reader and writer look up a category for every role. */
    using CategoryIndex = std::unordered_map<juce::String, juce::String>;

    // Takes a pointer to member so one function can index either the userFacing or the rinFacing
    // lists; only the userFacing form is used in this file.
    CategoryIndex indexCategories (juce::StringArray CategoryValues::* list)
    {
        CategoryIndex index;

        // emplace never overwrites and the walk follows search order; together these make the
        // earlier category win for a shared value.
        for (auto& entry : valuesInSearchOrder())
            for (auto& value : entry.*list)
                index.emplace (value, entry.name);

        return index;
    }

    // An empty string for a value in no list.
    juce::String categoryFromIndex (const CategoryIndex& index, const juce::String& value)
    {
        const auto found = index.find (value);
        return found != index.end() ? found->second : juce::String();
    }

    // Names and values are compared exactly: case-sensitive, no trimming
    // (StringArray::indexOf and contains match case unless told otherwise).
    const CategoryValues* findCategory (const juce::String& category)
    {
        // A linear scan of nineteen entries that returns the address of the match inside the
        // static vector; nullptr means the name is not one of the categories.
        for (auto& entry : valuesInSearchOrder())
            if (category == entry.name)
                return &entry;

        return nullptr;
    }

    // Gives the reference-returning look-ups an object to refer to for an unknown category;
    // callers then see an empty list.
    const juce::StringArray& noValues()
    {
        static const juce::StringArray none;
        return none;
    }

    // Returns a reference into the static table, not a copy; the public wrappers below make the
    // copy.
    const juce::StringArray& userFacingValuesOf (const juce::String& category)
    {
        auto* entry = findCategory (category);
        return entry != nullptr ? entry->userFacing : noValues();
    }

    const juce::StringArray& rinFacingValuesOf (const juce::String& category)
    {
        auto* entry = findCategory (category);
        return entry != nullptr ? entry->rinFacing : noValues();
    }
}

// An unknown category name gives an empty list; the result is a copy the caller may change.
juce::StringArray userFacingListForCategory (const juce::String& category)
{
    return userFacingValuesOf (category);
}

// Same rule for the RIN-facing list.
juce::StringArray rinFacingListForCategory (const juce::String& category)
{
    return rinFacingValuesOf (category);
}

// Answers from a hash map built once over every user-facing list; "Producer" gives the production
// category, and a value in no list an empty string.
juce::String categoryOfUserFacingValue (const juce::String& value)
{
    static const auto index = indexCategories (&CategoryValues::userFacing);
    return categoryFromIndex (index, value);
}

namespace
{
    /** A RIN-facing value's place: the first category, in search order, whose
        list holds it, and its first position there. */
    struct RinFacingPlace
    {
        // Points into the static table of valuesInSearchOrder, so it stays valid for the program's
        // life.
        const CategoryValues* category;
        // Index into both lists of that category.
        int position;
    };

    // One map, built on the first call, from every RIN-facing value to its first category and
    // position; "PreProduction", for example, is recorded at production position 5 before the
    // session types are reached.
    const RinFacingPlace* findRinFacingPlace (const juce::String& value)
    {
        static const auto places = []
        {
            std::unordered_map<juce::String, RinFacingPlace> built;

            for (auto& entry : valuesInSearchOrder())
                for (int i = 0; i < entry.rinFacing.size(); ++i)
                    built.emplace (entry.rinFacing[i], RinFacingPlace { &entry, i });

            return built;
        }();

        // The result points at an entry of the static map and stays valid after the call; nullptr
        // means no list holds the value.
        const auto found = places.find (value);
        return found != places.end() ? &found->second : nullptr;
    }
}

// Converts a user-facing value to its RIN form: with no category the category comes from
// categoryOfUserFacingValue, then the value's position in that category's user-facing list picks
// the RIN entry at the same position. Example: no category and "Producer" gives the production
// category, position 6, and so "StudioProducer". A named category is used as given with no
// fallback, so asking the engineer category for "Producer" returns an empty string.
juce::String toRinFacing (const juce::String& category, const juce::String& value)
{
    const auto categoryToUse = category.isEmpty() ? categoryOfUserFacingValue (value) : category;
    const auto* entry = findCategory (categoryToUse);

    // An unknown category name gives an empty result.
    if (entry == nullptr)
        return {};

    // Position in the user-facing list, -1 when that category does not list the value.
    const auto index = positionIn (entry->userFacingPositions, value);

    // A position past the end of the RIN list, possible only when the user-facing list is longer,
    // also gives an empty string; toRinFacing thus tolerates lists of different lengths, unlike
    // toUserFacing, which rejects such a category outright.
    if (index < 0 || index >= entry->rinFacing.size())
        return {};

    return entry->rinFacing[index];
}

// Converts a RIN value back to a RoleEntry of category name and user-facing label; the argument
// order, value first, is the reverse of toRinFacing. A default RoleEntry, both fields empty, means
// no conversion was found.
RoleEntry toUserFacing (const juce::String& value, const juce::String& category)
{
    const CategoryValues* entry = nullptr;
    int index = -1;

    // Without a category, one look-up finds both the category and the place.
    if (category.isEmpty())
    {
        // Example: "Choir" with no category is found first in the contributor list at position 2,
        // giving the contributor category and "Choir".
        if (auto* place = findRinFacingPlace (value))
        {
            entry = place->category;
            index = place->position;
        }
    }
    else if ((entry = findCategory (category)) != nullptr)
    {
        // A named category is searched alone: "Choir" with the music group category gives position
        // 6 there and so "Choir Group".
        index = positionIn (entry->rinFacingPositions, value);
    }

    // The whole category is refused when its two lists differ in length, since a position could
    // then land on an unrelated label; a negative index covers a value that category does not
    // list.
    if (entry == nullptr || entry->rinFacing.size() != entry->userFacing.size() || index < 0)
        return {};

    // Builds the RoleEntry from the category's own name, so the result carries the exact category
    // string even when the caller passed none.
    return { entry->name, entry->userFacing[index] };
}

//==============================================================================
// The role lists of the older product, addressed by legacy category number and
// position by the import of its profiles file.
const juce::StringArray& legacyEngineerRoles()
{
    // The older product's engineer order, which differs from userFacingEngineerRoles: position 2
    // here is "Vocal Engineer" but "Artist Vocal Second Engineer" there, so a legacy position must
    // be read through this list and never used as an index into the current one.
    static const char* const values[] = {
        "Additional Engineer", "Artist Background Vocal Engineer", "Vocal Engineer",
        "Artist Vocal Second Engineer", "Digital Audio Workstation Engineer",
        "Digital Editing Engineer", "Digital Editing Second Engineer",
        "Direct Stream Digital Engineer", "Engineer", "Film Sound Engineer", "Mastering Engineer",
        "Mastering Second Engineer", "Mixing Engineer", "Mixing Second Engineer",
        "Overdub Engineer", "Overdub Second Engineer", "Pre-Production Engineer",
        "Programming Engineer", "Recording Engineer", "Recording Second Engineer",
        "Remixing Engineer", "Remixing Second Engineer", "Second Engineer", "String Engineer",
        "Tracking Engineer", "Tracking Second Engineer", "Transfers And Safeties Engineer",
        "Transfers And Safeties Second Engineer",
    };

    // Built once; these legacy functions return a reference to the static list, not a copy.
    static const auto list = makeList (values);
    return list;
}

const juce::StringArray& legacyInstrumentNames()
{
    // One list for every legacy instrument, not split by category; since an entry is addressed by
    // its position, reordering or inserting entries would change what an imported position means.
    static const char* const values[] = {
        "Acoustic Piano", "Background Vocals", "Banjo", "Bass Drum (Concert)", "Bass Drum (Kick)",
        "Bass Guitar", "Basset Horn", "Bassoon", "Bell Tree", "Bongos", "Brass Instrument",
        "Cello", "Clarinet", "Claves", "Clavinet", "Congas", "Contrabass", "Cowbell", "Cymbals",
        "Didgeridoo", "Djembe", "Dobro Guitar", "Double Bass", "Drum Machine", "Drum Set",
        "Electric Organ", "English Horn", "Fiddle", "Flugelhorn", "Flute", "French Horn", "Gong",
        "Guitar", "Harmonica", "Harpsichord", "Kazoo", "Keyboard", "Lute", "Mandolin", "Marimba",
        "Melodica", "Oboe", "Ocarina", "Other Instrument", "Pan Flute", "Percussion Instrument",
        "Piccolo", "Pipe Organ", "Reed Instrument", "Saxophone", "Shaker", "Sitar", "Snare Drum",
        "Special Guest", "Steel Drums", "String Instrument", "Synthesizer", "Tabla", "Tambourine",
        "Theremin", "Timpani", "Triangle", "Trombone", "Trumpet", "Tuba", "Turntable", "Ukulele",
        "Unknown", "Vocal Accompaniment", "Vocals", "Vox", "Vibraphone", "Viola", "Violin",
        "Washboard", "Wind Instrument", "Xylophone",
    };

    static const auto list = makeList (values);
    return list;
}

const juce::StringArray& legacyProductionRoles()
{
    // Here "Producer" is last, at position 9, while userFacingProductionRoles holds it at 6.
    static const char* const values[] = {
        "Assistant Producer", "Co-Executive Producer", "Co-Producer", "Executive Producer",
        "Pre-Production", "Production Company", "Production Manager", "Post-Producer",
        "Reissue Producer", "Producer",
    };

    static const auto list = makeList (values);
    return list;
}

const juce::StringArray& legacyOrganizationRoles()
{
    // The same two values, in the same order, as userFacingOrganizationRoles.
    static const char* const values[] = {
        "Distribution Company", "Publisher",
    };

    static const auto list = makeList (values);
    return list;
}

const juce::StringArray& legacyContributorRoles()
{
    // Holds the same values in the same order as userFacingContributorRoles; as a separate array
    // it does not follow changes to that list.
    static const char* const values[] = {
        "Arranger", "Art Director", "Choir", "Composer", "Conductor", "Director", "Ensemble",
        "Key Character", "Lyricist", "Orchestra", "Songwriter", "Sub-Arranger", "Translator",
        "Unknown",
    };

    static const auto list = makeList (values);
    return list;
}
