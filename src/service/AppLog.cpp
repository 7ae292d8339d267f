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
    const auto entry = formatEntry (juce::Time::getCurrentTime(), message);

    const juce::ScopedLock sl (lock);
    logText.write (entry.toRawUTF8(), entry.getNumBytesAsUTF8());
}

juce::String AppLog::getText() const
{
    const juce::ScopedLock sl (lock);
    return logText.toUTF8();
}

juce::String AppLog::formatEntry (juce::Time time, const juce::String& message)
{
    return "\n\n" + time.toString (true, true, true, true) + "\n" + message;
}
