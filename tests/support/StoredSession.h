#pragma once

#include "documents/SessionConfig.h"

/** Writes a log-in session into the session file of the current home, as a
    log-in would; `keep` is "Keep me logged in". False when it cannot be saved. */
inline bool storeSessionFile (const juce::String& userId, const juce::String& token, bool keep = false)
{
    SessionConfig config;
    config.setSessionId (userId);
    config.setSessionToken (token);
    config.setShouldPersist (keep);
    return config.save();
}
