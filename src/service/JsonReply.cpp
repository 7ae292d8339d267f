#include "service/JsonReply.h"

#include "documents/JsonGuard.h"
#include "service/AppLog.h"

#include <limits>

juce::var JsonReply::parse (const juce::String& replyText)
{
    juce::var result;
    parse (replyText, result);
    return result;
}

juce::Result JsonReply::parse (const juce::String& replyText, juce::var& result)
{
    result = juce::var();

    if (const auto guard = JsonGuard::check (replyText); guard.failed())
    {
        AppLog::getInstance().appendApiEntry ("*** The reply was refused: " + guard.getErrorMessage() + ".\n");
        return guard;
    }

    if (juce::JSON::parse (replyText, result).failed())
        result = juce::var();

    return juce::Result::ok();
}

int JsonReply::decimal (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (! p.isEmpty() && p.isWhitespace())
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    juce::int64 value = 0;
    const juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    while (*p >= '0' && *p <= '9')
    {
        value = juce::jmin (limit, value * 10 + (*p - '0'));
        ++p;
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(),
                               value);
}
