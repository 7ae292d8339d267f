/*
 * Turns error numbers into failed juce::Results worded by the system, then builds messages for the
 * user from them. Both describe overloads pass each reason through asSentence and
 * mayBeOpenElsewhere, adding the busy-file advice only when a reason's text matches a busy error
 * or the default no-reason wording.
 */
#include "documents/FileWriteError.h"

#include <cerrno>
#include <system_error>

namespace
{
    juce::String systemText (int errorNumber)
    {
        // std::error_code words it as strerror does, without its shared buffer.
        return juce::String (std::error_code (errorNumber, std::generic_category()).message());
    }

    juce::String asSentence (const juce::Result& failure)
    {
        auto text = failure.getErrorMessage().trim();
        // Adds a full stop only when missing: "Permission denied" becomes "Permission denied.",
        // while "Disk full." stays as it is.
        return text.endsWithChar ('.') ? text : text + ".";
    }
}

juce::Result FileWriteError::fromErrorNumber (int errorNumber)
{
    // Zero gives an empty reason, so Result::fail uses its default wording, which
    // mayBeOpenElsewhere treats as possibly busy.
    return juce::Result::fail (errorNumber != 0 ? systemText (errorNumber) : juce::String());
}

juce::Result FileWriteError::fromErrno()
{
    return fromErrorNumber (errno);
}

bool FileWriteError::mayBeOpenElsewhere (const juce::Result& failure)
{
    if (failure.wasOk())
        return false;

    // juce::Result::fail words a missing reason as "Unknown Error".
    const auto& text = failure.getErrorMessage();

    // Matching is by text, so only reasons made through systemText can match.
    for (auto busy : { EBUSY, ETXTBSY, EAGAIN })
        if (text == systemText (busy))
            return true;

    return text == juce::Result::fail ({}).getErrorMessage();
}

juce::String FileWriteError::describe (const juce::String& sentence, const juce::Result& failure)
{
    auto text = sentence + "\n\nReason: " + asSentence (failure);

    if (mayBeOpenElsewhere (failure))
        text << "\n\n" << openElsewhereAdvice;

    return text;
}

juce::String FileWriteError::describe (const juce::String& sentence, const juce::Array<Failure>& failures)
{
    auto text = sentence + "\n";
    auto advise = false;

    for (const auto& failure : failures)
    {
        text << "\n" << failure.name << ": " << asSentence (failure.reason);
        // The advice is appended once, however many failures qualify.
        advise = advise || mayBeOpenElsewhere (failure.reason);
    }

    if (advise)
        text << "\n\n" << openElsewhereAdvice;

    return text;
}

juce::String FileWriteError::quoted (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}
