#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The session and preferences file: the logged-in user's id and token, the
    "Keep me logged in" choice and the start folder of the file dialogs.

    Made on the stack for one use: the constructor reads the file afresh,
    getters create a missing value empty in memory, setters change only this
    object, and save() writes the whole file. The file holds a secret, so it
    is written with mode 0600 and the folders made for it with mode 0700.
    Opening and saving are serialised across the threads of the process, so
    no reader ever parses a half-written file.

    Callers must catch: the constructor throws std::runtime_error ("Could not
    create session file") when the file cannot be created, also when there is
    no application-data folder. Catch it where the object is made, show it once
    as a warning, and never let it escape a destructor or an event handler. */
class SessionConfig
{
public:
    /** Opens the file, writing the defaults when it is missing or unreadable. */
    SessionConfig();

    /** Frees the tree; writes nothing. */
    ~SessionConfig();

    //==============================================================================
    juce::String getSessionId();
    juce::String getSessionToken();

    /** True only when ShouldPersist holds exactly "true". */
    bool getShouldPersist();

    juce::String getRinDirectory();

    void setSessionId (const juce::String& id);
    void setSessionToken (const juce::String& token);
    void setShouldPersist (bool shouldPersist);
    void setRinDirectory (const juce::String& directory);

    /** Writes the whole tree over the file; a failure carries the reason. */
    juce::Result save();

    //==============================================================================
    /** Empties a stored Id and Token when ShouldPersist is not "true". Run once
        when the application starts, so that a token never outlives its session
        because the program once ended without its shutdown.

        Throws std::runtime_error when the file cannot be opened or written;
        callers must catch it. */
    static void clearUnpersistedSession();

private:
    juce::Result writeDefaults();
    juce::Result writeFile() const;
    static juce::String getChildText (juce::XmlElement& parent, const juce::String& name);
    static void setChildText (juce::XmlElement& parent, const juce::String& name, const juce::String& text);

    juce::File file;
    std::unique_ptr<juce::XmlElement> root;
    juce::XmlElement* session = nullptr;
    juce::XmlElement* preferences = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SessionConfig)
};
