/*
 * Builds each per-user location by joining fixed names onto the application-data folder, which is
 * looked up on every call; when the home folder is missing or not a folder, that lookup and every
 * location built on it give an empty File.
 */
#include "documents/FileLocations.h"

juce::File applicationDataFolder()
{
    // JUCE turns an empty HOME into paths below "/", which must never be used.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    if (home == juce::File() || ! home.isDirectory())
        return {};

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

namespace
{
    juce::File locationBelowApplicationData (std::initializer_list<const char*> names)
    {
        auto location = applicationDataFolder();
        // Stops here so that no names are joined onto an empty File.
        if (location == juce::File())
            return {};

        // Each name nests below the one before: { "Vellum", "Profiles.sdt" } gives the data
        // folder's Vellum/Profiles.sdt.
        for (auto* name : names)
            location = location.getChildFile (name);

        return location;
    }
}

juce::File profilesFile()       { return locationBelowApplicationData ({ "Vellum", "Profiles.sdt" }); }
juce::File legacyProfilesFile() { return locationBelowApplicationData ({ "Brindle", "Orvik", "Profiles.sdt" }); }
juce::File sessionConfigFile()  { return locationBelowApplicationData ({ "Vellum", "Publisher", "sessioncfg" }); }
juce::File uploadHistoryFolder() { return locationBelowApplicationData ({ "Vellum", "Publisher", "Uploads" }); }
