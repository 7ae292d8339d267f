/*
 * Checks the links that the service names. splitServiceLink accepts only a plain http or https
 * address and returns its lower-case scheme and its host. isAllowedDownloadLink accepts any https
 * link. It accepts an http link only when both that link and the service root are on a loopback
 * host, as isLoopbackHost judges it.
 */
#include "service/ServiceLinks.h"

bool splitServiceLink (const juce::String& link, juce::String& scheme, juce::String& host)
{
    for (auto c : link)
        if (c <= ' ' || (c >= 0x7f && c <= 0x9f) || c == '\\')
            return false;

    if (! link.contains ("://"))
        return false;

    scheme = link.upToFirstOccurrenceOf ("://", false, false).toLowerCase();

    if (scheme != "https" && scheme != "http")
        return false;

    const auto rest = link.fromFirstOccurrenceOf ("://", false, false);
    const auto authorityEnd = rest.indexOfAnyOf ("/?#");
    const auto authority = authorityEnd < 0 ? rest : rest.substring (0, authorityEnd);

    // A user name would let "https://trusted.host@elsewhere/" go elsewhere.
    if (authority.containsChar ('@'))
        return false;

    host = authority;
    const auto portStart = authority.lastIndexOfChar (':');

    // A colon after the last ']' starts a port. For "[::1]:8080", portStart is 5 and ']' is at 4,
    // so the port is "8080" and the host is "[::1]". In "[::1]" alone, the last colon is at 2, so
    // there is no port.
    if (portStart > authority.lastIndexOfChar (']'))
    {
        const auto port = authority.substring (portStart + 1);
        host = authority.substring (0, portStart);

        if (port.isEmpty() || port.length() > 5 || ! port.containsOnly ("0123456789")
            || port.getIntValue() < 1 || port.getIntValue() > 65535)
            return false;
    }

    if (host.startsWithChar ('['))
        return host.endsWithChar (']') && host.length() > 2
               && host.substring (1, host.length() - 1).containsOnly ("0123456789abcdefABCDEF:.");

    return host.isNotEmpty()
           && host.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
}

bool isAllowedDownloadLink (const juce::String& link, const juce::String& serviceRoot)
{
    juce::String scheme, host;

    if (! splitServiceLink (link, scheme, host))
        return false;

    if (scheme == "https")
        return true;

    juce::String serviceScheme, serviceHost;

    return splitServiceLink (serviceRoot, serviceScheme, serviceHost)
           && serviceScheme == "http"
           && isLoopbackHost (serviceHost)
           && isLoopbackHost (host);
}
