#include "service/ServiceLinks.h"

#include "support/ClientStandin.h"

#include <gtest/gtest.h>

TEST (ServiceLinks, LinksOfARemoteServiceMustBeWellFormedHttps)
{
    // Each row pairs a link with whether it must pass. The scheme is compared without regard to
    // case. Rejections cover other schemes, empty or scheme-less text, a user part before the host
    // (including one that puts another host after '@'), an empty host, ports 0 and 99999, and a
    // space, backslash or newline inside the link.
    struct Case { const char* link; bool secure; };
    const Case cases[] = {
        { "https://credits.example/get?v=2#x", true },
        { "HTTPS://credits.example:8443/get",  true },
        { "https://[::1]/get",                 true },
        { "http://credits.example/get",        false },
        { "",                                  false },
        { "credits.example/get",               false },
        { "javascript:alert(1)",               false },
        { "file:///etc/passwd",                false },
        { "https://user@credits.example/",     false },
        { "https://credits.example@evil.example/", false },
        { "https:///path",                     false },
        { "https://credits.example:0/",        false },
        { "https://credits.example:99999/",    false },
        { "https://credits example/",          false },
        { "https://credits.example/a b",       false },
        { "https://credits.example\\@evil/",   false },
        { "https://credits.example/\n",        false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link);
        EXPECT_EQ (isAllowedDownloadLink (c.link, "https://credits.vellum.example/"), c.secure);
    }
}

TEST (ServiceLinks, DownloadLinksMayBePlainHttpOnlyOnTheLoopbackHostOfALoopbackService)
{
    // The tests' service is the stand-in: plain http on 127.0.0.1.
    ClientStandin::process();

    struct Case { const char* link; bool allowed; };
    const Case cases[] = {
        { "https://files.example/a.rin",           true },
        { "http://127.0.0.1:8080/files/a.rin",     true },
        { "http://localhost/files/a.rin",          true },
        { "http://127.1.2.3/a.rin",                true },
        { "http://example.com/a.rin",              false },
        { "http://127.0.0.1.example.com/a.rin",    false },
        { "http://127.0.0.1:80@example.com/a.rin", false },
        { "ftp://127.0.0.1/a.rin",                 false },
        { "file:///tmp/a.rin",                     false },
        { "//127.0.0.1/a.rin",                     false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.link);
        EXPECT_EQ (isAllowedDownloadLink (c.link), c.allowed);

        // Against the real service only https links are taken.
        EXPECT_EQ (isAllowedDownloadLink (c.link, "https://credits.vellum.example/"),
                   juce::String (c.link).startsWith ("https://"));
    }
}
