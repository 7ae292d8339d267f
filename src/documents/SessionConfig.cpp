#include "documents/SessionConfig.h"
#include "documents/FileLocations.h"
#include "documents/XmlFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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

    /** Creates the missing folders of a path with mode 0700, outermost first. */
    bool createPrivateFolders (const juce::File& folder)
    {
        if (folder.isDirectory())
            return true;

        const auto parent = folder.getParentDirectory();
        if (folder == juce::File() || parent == folder || ! createPrivateFolders (parent))
            return false;

        const auto path = folder.getFullPathName().toRawUTF8();
        if (::mkdir (path, 0700) != 0)
            return errno == EEXIST && folder.isDirectory();

        return ::chmod (path, 0700) == 0;
    }

    /** Writes the document through a temporary file that is created with mode
        0600 before anything goes into it, then renamed over the target, so the
        token is never readable by others, not even for a moment. */
    bool writePrivateXml (const juce::XmlElement& document, const juce::File& target)
    {
        if (target == juce::File() || ! createPrivateFolders (target.getParentDirectory()))
            return false;

        const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
        const auto descriptor = ::open (temporary.getFile().getFullPathName().toRawUTF8(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return false;

        const auto madePrivate = ::fchmod (descriptor, 0600) == 0;
        ::close (descriptor);

        if (! madePrivate)
            return false;

        {
            juce::FileOutputStream out (temporary.getFile());
            if (! out.openedOk())
                return false;

            document.writeTo (out, sessionFileFormat());
            out.flush();

            if (out.getStatus().failed())
                return false;
        }

        return temporary.overwriteTargetFileWithTemporary();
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
bool SessionConfig::getShouldPersist()         { return getChildText (*session, "ShouldPersist") == "true"; }
juce::String SessionConfig::getRinDirectory()  { return getChildText (*preferences, "RinDirectory"); }

void SessionConfig::setSessionId (const juce::String& id)               { setChildText (*session, "Id", id); }
void SessionConfig::setSessionToken (const juce::String& token)         { setChildText (*session, "Token", token); }
void SessionConfig::setShouldPersist (bool shouldPersist)               { setChildText (*session, "ShouldPersist", shouldPersist ? "true" : "false"); }
void SessionConfig::setRinDirectory (const juce::String& directory)     { setChildText (*preferences, "RinDirectory", directory); }

bool SessionConfig::save()
{
    const juce::ScopedLock lock (sessionFileLock());
    return writeFile();
}

//==============================================================================
void SessionConfig::clearUnpersistedSession()
{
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
bool SessionConfig::writeDefaults()
{
    auto defaults = std::make_unique<juce::XmlElement> ("VellumConfig");
    session = defaults->createNewChildElement ("Session");
    preferences = defaults->createNewChildElement ("Preferences");
    root = std::move (defaults);

    return writeFile();
}

bool SessionConfig::writeFile() const
{
    return writePrivateXml (*root, file);
}

juce::String SessionConfig::getChildText (juce::XmlElement& parent, const juce::String& name)
{
    return findOrCreateChild (parent, name).getAllSubText();
}

void SessionConfig::setChildText (juce::XmlElement& parent, const juce::String& name, const juce::String& text)
{
    auto& child = findOrCreateChild (parent, name);
    child.deleteAllTextElements();
    child.addTextElement (text);
}
