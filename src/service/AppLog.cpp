#include "service/AppLog.h"

AppLog& AppLog::getInstance()
{
    // A function-local static is made exactly once, also when several threads
    // ask for it at the same moment, and lives until the process ends.
    static AppLog instance;
    return instance;
}

void AppLog::append (const juce::String& message)
{
    const juce::ScopedLock sl (lock);
    appendLocked (secrets.redact (message));
}

void AppLog::appendLocked (const juce::String& message)
{
    const auto entry = formatEntry (juce::Time::getCurrentTime(), message);

    std::string bytes (entry.toRawUTF8(), entry.getNumBytesAsUTF8());

    if (bytes.size() > maxLogBytes)
    {
        // Cut at a character boundary, so the copy stays valid UTF-8.
        auto end = maxLogBytes;
        while (end > 0 && (static_cast<unsigned char> (bytes[end]) & 0xc0) == 0x80)
            --end;

        bytes.resize (end);
    }

    totalBytes += bytes.size();
    entries.push_back (std::move (bytes));

    while (totalBytes > maxLogBytes)
    {
        totalBytes -= entries.front().size();
        entries.pop_front();
    }
}

void AppLog::appendApiEntry (const juce::String& message)
{
    append ("Vellum API\n" + message);
}

void AppLog::appendApiEntry (const juce::String& message, const SecretRedaction::Found& found)
{
    const juce::ScopedLock sl (lock);
    addSecretsLocked (found);
    appendLocked (secrets.redact ("Vellum API\n" + message));
}

void AppLog::addSecrets (const SecretRedaction::Found& found)
{
    const juce::ScopedLock sl (lock);
    addSecretsLocked (found);
}

void AppLog::addSecretsLocked (const SecretRedaction::Found& found)
{
    SecretRedaction::Set fresh;

    // Only the secrets not known yet can still stand in earlier entries.
    if (secrets.addAll (found) && fresh.addAll (found))
    {
        totalBytes = 0;

        for (auto& entry : entries)
        {
            entry = fresh.redact (entry);
            totalBytes += entry.size();
        }
    }
}

void AppLog::clear()
{
    const juce::ScopedLock sl (lock);
    entries.clear();
    totalBytes = 0;

    // A later reply may still repeat a password tried before.
    secrets.forgetKept();
}

juce::String AppLog::getText() const
{
    const juce::ScopedLock sl (lock);
    juce::MemoryOutputStream text (totalBytes);

    for (const auto& entry : entries)
        text.write (entry.data(), entry.size());

    return text.toUTF8();
}

juce::String AppLog::formatEntry (juce::Time time, const juce::String& message)
{
    return "\n\n" + time.toString (true, true, true, true) + "\n" + message;
}
