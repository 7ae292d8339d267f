#pragma once

#include <juce_core/juce_core.h>

/** Where the program keeps its per-user files: under the user's
    application-data folder (~/.config on Linux, or the folder that
    XDG_CONFIG_HOME names in ~/.config/user-dirs.dirs).

    Every call looks the folder up afresh, so the locations follow HOME when it
    changes. When there is no usable home folder the result is an empty File,
    and the stores then fail with their own errors rather than write into a
    folder at the root of the file system. */
juce::File applicationDataFolder();

/** The participant profiles: Vellum/Profiles.sdt. */
juce::File profilesFile();

/** The older product's profiles, imported once: Brindle/Orvik/Profiles.sdt. */
juce::File legacyProfilesFile();

/** The session and preferences file: Vellum/Publisher/sessioncfg (no extension). */
juce::File sessionConfigFile();

/** The folder of the users' upload records: Vellum/Publisher/Uploads. */
juce::File uploadHistoryFolder();
