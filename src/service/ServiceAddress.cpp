/*
 * Chooses the service's and the maker's root addresses. problemWith checks an environment
 * override, and chooseRootUrl falls back to the build's address when it is refused, putting the
 * reason into complaint. readRootUrl reads the variable and prints any complaint to standard
 * error. The accessors keep their result in function-local statics, so each variable is read once,
 * on its first call, and apiBaseUrl's first call fixes the service address too.
 */
#include "service/ServiceAddress.h"

#include <cstdlib>
#include <iostream>

namespace
{
    bool isValidHost (const juce::String& host)
    {
        // A bracketed host is an IPv6 literal: only hex digits, colons and dots may stand between
        // the brackets, and "[]" is refused by the length test.
        if (host.startsWithChar ('['))
            return host.endsWithChar (']') && host.length() > 2
                   && host.substring (1, host.length() - 1).containsOnly ("0123456789abcdefABCDEF:.");

        return host.isNotEmpty()
               && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
    }

    /** The reason an override is refused, or an empty text when it is fine. */
    juce::String problemWith (const juce::String& address)
    {
        // Everything up to and including the space counts, so tabs, newlines and NUL are refused
        // too.
        for (auto c : address)
            if (c <= ' ' || c == 0x7f)
                return "it contains a space or a control character";

        if (address.containsAnyOf ("?#"))
            return "it carries a query or a fragment";

        const auto scheme = address.upToFirstOccurrenceOf ("://", false, false).toLowerCase();

        if (! address.contains ("://") || (scheme != "https" && scheme != "http"))
            return "it is neither an https nor an http address";

        const auto rest = address.fromFirstOccurrenceOf ("://", false, false);
        // The authority runs from "://" to the first "/", or to the end when there is no path.
        const auto authority = rest.upToFirstOccurrenceOf ("/", false, false);

        if (authority.containsChar ('@'))
            return "it carries a user name or password";

        auto host = authority;
        const auto portStart = authority.lastIndexOfChar (':');

        // A colon counts as a port separator only after the last "]". In "[::1]:8080" the last
        // colon is at 5 and "]" at 4, so the port is "8080". In "[::1]" the colon at 2 stays
        // inside the host. Without a colon both indexes are -1, so no port is taken.
        if (portStart > authority.lastIndexOfChar (']'))
        {
            const auto port = authority.substring (portStart + 1);
            host = authority.substring (0, portStart);

            // The length test comes before getIntValue, so a long run of digits is refused before
            // it is read as a number. "0" and "65536" fail the range test.
            if (port.isEmpty() || ! port.containsOnly ("0123456789") || port.length() > 5
                || port.getIntValue() < 1 || port.getIntValue() > 65535)
                return "its port is not a number from 1 to 65535";
        }

        if (! isValidHost (host))
            return "it names no valid host";

        if (scheme == "http" && ! isLoopbackHost (host))
            return "plain http is accepted only for the loopback host (127.0.0.1, localhost or [::1])";

        return {};
    }
}

bool isLoopbackHost (const juce::String& host)
{
    if (host.equalsIgnoreCase ("localhost") || host == "[::1]")
        return true;

    const auto parts = juce::StringArray::fromTokens (host, ".", {});

    if (parts.size() != 4 || parts[0] != "127")
        return false;

    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
            return false;

    return true;
}

juce::String chooseRootUrl (const char* overrideName,
                            const juce::String& buildRootUrl,
                            const char* overrideValue,
                            juce::String& complaint)
{
    complaint = {};

    // A missing or empty override is not an error: complaint stays empty.
    if (overrideValue == nullptr || *overrideValue == 0)
        return buildRootUrl;

    const auto address = juce::String::fromUTF8 (overrideValue);
    const auto problem = problemWith (address);

    if (problem.isNotEmpty())
    {
        complaint = juce::String (overrideName) + " is not used because " + problem
                    + "; the address stays " + buildRootUrl;
        return buildRootUrl;
    }

    return address.endsWithChar ('/') ? address : address + "/";
}

namespace
{
    /** The build's address or its override, read from the environment once;
        a refused override is explained on standard error. */
    juce::String readRootUrl (const char* overrideName, const char* buildRootUrl)
    {
        juce::String complaint;
        auto chosen = chooseRootUrl (overrideName, buildRootUrl, std::getenv (overrideName), complaint);

        if (complaint.isNotEmpty())
            std::cerr << complaint << std::endl;

        return chosen;
    }
}

const juce::String& serviceRootUrl()
{
    // C++ runs this initialiser once, even when several threads make the first call together.
    static const juce::String root = readRootUrl ("VELLUM_SERVICE_URL", VELLUM_SERVICE_ROOT_URL);
    return root;
}

const juce::String& makerWebAddress()
{
    static const juce::String address = readRootUrl ("VELLUM_MAKER_URL", VELLUM_MAKER_ROOT_URL);
    return address;
}

const juce::String& apiBaseUrl()
{
    static const juce::String base = serviceRootUrl() + "api/";
    return base;
}
