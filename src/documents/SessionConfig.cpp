/*
 * Keeps the session and preferences XML in memory between a read in the constructor and a
 * whole-file write in save, both under one process-wide lock. The constructor writes a fresh
 * default tree when the file is missing or holds no document. Otherwise it points session and
 * preferences at their elements, creating any that are missing. Getters and setters touch only
 * those two elements and create a missing child on first use, so nothing reaches disk until save.
 */
#include "documents/SessionConfig.h"
#include "documents/FileLocations.h"
#include "documents/XmlFileReader.h"
#include "documents/XmlFileWriter.h"

#include <stdexcept>

namespace
{
    // One lock for the whole process: a reader must never parse a file that
    // another thread is halfway through writing, then rewrite it with defaults.
    juce::CriticalSection& sessionFileLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    juce::XmlElement::TextFormat sessionFileFormat()
    {
        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";
        format.lineWrapLength = 60;
        return format;
    }

    juce::XmlElement& findOrCreateChild (juce::XmlElement& parent, const juce::String& name)
    {
        if (auto* child = parent.getChildByName (name))
            return *child;

        return *parent.createNewChildElement (name);
    }
}

//==============================================================================
SessionConfig::SessionConfig()
    : file (sessionConfigFile())
{
    // Held across the read and any rewrite, so another thread cannot save between them.
    const juce::ScopedLock lock (sessionFileLock());

    if (! file.existsAsFile())
    {
        if (! writeDefaults())
            throw std::runtime_error ("Could not create session file");

        return;
    }

    root = XmlFileReader::read (file);

    // A file that holds no document is of no use to anyone: start again.
    if (root == nullptr)
    {
        // writeDefaults has already set session and preferences, so returning here leaves the
        // getters usable.
        writeDefaults();
        return;
    }

    session = &findOrCreateChild (*root, "Session");
    preferences = &findOrCreateChild (*root, "Preferences");
}

SessionConfig::~SessionConfig() = default;

//==============================================================================
juce::String SessionConfig::getSessionId()     { return getChildText (*session, "Id"); }
juce::String SessionConfig::getSessionToken()  { return getChildText (*session, "Token"); }
// Any other text, including an empty or missing element, reads as false.
bool SessionConfig::getShouldPersist()         { return getChildText (*session, "ShouldPersist") == "true"; }
juce::String SessionConfig::getRinDirectory()  { return getChildText (*preferences, "RinDirectory"); }

void SessionConfig::setSessionId (const juce::String& id)               { setChildText (*session, "Id", id); }
void SessionConfig::setSessionToken (const juce::String& token)         { setChildText (*session, "Token", token); }
void SessionConfig::setShouldPersist (bool shouldPersist)               { setChildText (*session, "ShouldPersist", shouldPersist ? "true" : "false"); }
void SessionConfig::setRinDirectory (const juce::String& directory)     { setChildText (*preferences, "RinDirectory", directory); }

juce::Result SessionConfig::save()
{
    const juce::ScopedLock lock (sessionFileLock());
    return writeFile();
}

//==============================================================================
void SessionConfig::clearUnpersistedSession()
{
    // Reads the file afresh and writes it only when an Id or Token must actually be emptied, so a
    // kept or already empty session leaves the file untouched.
    SessionConfig config;

    if (config.getShouldPersist())
        return;

    if (config.getSessionId().isEmpty() && config.getSessionToken().isEmpty())
        return;

    config.setSessionId ({});
    config.setSessionToken ({});

    if (! config.save())
        throw std::runtime_error ("Could not write session file");
}

//==============================================================================
juce::Result SessionConfig::writeDefaults()
{
    auto defaults = std::make_unique<juce::XmlElement> ("VellumConfig");
    // The child pointers stay valid after the move, because moving the unique_ptr does not move
    // the element itself; the old tree is freed when root is reassigned.
    session = defaults->createNewChildElement ("Session");
    preferences = defaults->createNewChildElement ("Preferences");
    root = std::move (defaults);

    return writeFile();
}

juce::Result SessionConfig::writeFile() const
{
    // privateToUser is the access used for this token-bearing file.
    return XmlFileWriter::write (*root, file, sessionFileFormat(), XmlFileWriter::Access::privateToUser);
}

juce::String SessionConfig::getChildText (juce::XmlElement& parent, const juce::String& name)
{
    // Even a read adds an empty element when the name is missing, so a later save writes it out.
    return findOrCreateChild (parent, name).getAllSubText();
}

void SessionConfig::setChildText (juce::XmlElement& parent, const juce::String& name, const juce::String& text)
{
    auto& child = findOrCreateChild (parent, name);
    // Clearing the old text first keeps a new value from being appended to the previous one.
    child.deleteAllTextElements();
    child.addTextElement (text);
}
