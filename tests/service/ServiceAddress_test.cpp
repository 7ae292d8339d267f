/*
 * Tests how the program picks its service addresses. chooseRootUrl takes the built-in address and
 * an optional override read from an environment variable, and it accepts the override only for
 * https or for plain http to a loopback host, adding a trailing slash. Otherwise it keeps the
 * built-in address and writes a complaint that names the variable and that address.
 * serviceRootUrl, apiBaseUrl and makerWebAddress give the addresses the running program uses. The
 * last test starts this test program again as a child with its own environment and checks what the
 * child chose and printed.
 */
#include "service/ServiceAddress.h"
#include "support/ChildMode.h"
#include "support/ClientStandin.h"

#include <gtest/gtest.h>

#include <iostream>

TEST (ServiceAddress, OverrideIsAcceptedOnlyForHttpsOrLoopbackHttp)
{
    const juce::String build ("https://credits.vellum.example/");

    struct Case { const char* name; const char* value; const char* expected; bool complains; };
    const Case cases[] = {
        { "unset",                  nullptr,                               "https://credits.vellum.example/", false },
        { "empty",                  "",                                    "https://credits.vellum.example/", false },
        { "https staging",          "https://staging.vellum.example/",     "https://staging.vellum.example/", false },
        { "https with path",        "https://host.example:8443/publisher", "https://host.example:8443/publisher/", false },
        { "upper-case scheme",      "HTTPS://host.example/",               "HTTPS://host.example/", false },
        { "loopback http",          "http://127.0.0.1:8080/",              "http://127.0.0.1:8080/", false },
        { "loopback without slash", "http://127.0.0.1:8080",               "http://127.0.0.1:8080/", false },
        { "loopback range",         "http://127.10.0.3/",                  "http://127.10.0.3/", false },
        { "localhost",              "http://localhost:9000/",              "http://localhost:9000/", false },
        { "IPv6 loopback",          "http://[::1]:9000/",                  "http://[::1]:9000/", false },
        { "plain http elsewhere",   "http://staging.vellum.example/",      "https://credits.vellum.example/", true },
        { "http to a LAN address",  "http://192.168.1.20:8080/",           "https://credits.vellum.example/", true },
        { "loopback look-alike",    "http://127.0.0.1.evil.example/",      "https://credits.vellum.example/", true },
        { "other IPv6 over http",   "http://[::2]/",                       "https://credits.vellum.example/", true },
        { "other scheme",           "ftp://127.0.0.1/",                    "https://credits.vellum.example/", true },
        { "file scheme",            "file:///etc/",                        "https://credits.vellum.example/", true },
        { "no scheme",              "127.0.0.1:8080",                      "https://credits.vellum.example/", true },
        { "no host",                "https:///api/",                       "https://credits.vellum.example/", true },
        { "user and password",      "https://user:pw@host.example/",       "https://credits.vellum.example/", true },
        { "query",                  "https://host.example/?a=1",           "https://credits.vellum.example/", true },
        { "fragment",               "https://host.example/#x",             "https://credits.vellum.example/", true },
        { "bad port",               "http://127.0.0.1:99999/",             "https://credits.vellum.example/", true },
        { "empty port",             "http://127.0.0.1:/",                  "https://credits.vellum.example/", true },
        { "space",                  "https://host.example/a b/",           "https://credits.vellum.example/", true },
        { "line feed",              "https://host.example/\n",             "https://credits.vellum.example/", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String complaint;
        // A null value stands for an unset variable. The complaint must stay empty unless the
        // override is refused.
        EXPECT_EQ (chooseRootUrl ("VELLUM_SERVICE_URL", build, c.value, complaint), juce::String (c.expected));
        EXPECT_EQ (complaint.isNotEmpty(), c.complains) << complaint;

        if (c.complains)
        {
            // A refusal names both the variable and the address used instead.
            EXPECT_TRUE (complaint.contains ("VELLUM_SERVICE_URL"));
            EXPECT_TRUE (complaint.contains (build));
        }
    }
}

TEST (ServiceAddress, ApiBaseIsTheRootFollowedByApi)
{
    // The test program's address is its stand-in's, set before it is read.
    const auto& standin = ClientStandin::process();
    EXPECT_EQ (serviceRootUrl(), juce::String (standin.baseUrl()));
    // The root ends with a slash, so the API base is made by appending api/ directly.
    EXPECT_TRUE (serviceRootUrl().endsWithChar ('/'));
    EXPECT_EQ (apiBaseUrl(), serviceRootUrl() + "api/");
    // Each call returns the same object, so the address is held once rather than chosen again on
    // every call.
    EXPECT_EQ (&serviceRootUrl(), &serviceRootUrl());
}

namespace
{
    // The child's half of the next test: in a process of its own, with its own
    // environment, it reports the addresses read at its start.
    const ChildMode reportAddresses ("report-service-addresses", []
    {
        // Both read before either is printed: a refusal goes to standard error.
        const auto root = serviceRootUrl();
        const auto maker = makerWebAddress();
        // Labelled lines let the parent find each address among anything else the child prints.
        std::cout << "chosen: " << root << std::endl;
        std::cout << "maker: " << maker << std::endl;
        // The parent checks for this exit code.
        return 0;
    });
}

TEST (ServiceAddress, TheProgramReadsTheOverrideOnceAndExplainsARefusal)
{
    struct Case
    {
        const char* name;
        const char* variable;
        const char* value;
        juce::String expectedRoot, expectedMaker;
    };

    const Case cases[] = {
        { "loopback accepted", "VELLUM_SERVICE_URL", "http://127.0.0.1:1/", "http://127.0.0.1:1/", VELLUM_MAKER_ROOT_URL },
        { "remote http refused", "VELLUM_SERVICE_URL", "http://service.example/", VELLUM_SERVICE_ROOT_URL, VELLUM_MAKER_ROOT_URL },
        { "maker's address", "VELLUM_MAKER_URL", "https://maker.example/studio", VELLUM_SERVICE_ROOT_URL, "https://maker.example/studio/" },
        { "maker's address over remote http refused", "VELLUM_MAKER_URL", "http://maker.example/", VELLUM_SERVICE_ROOT_URL, VELLUM_MAKER_ROOT_URL },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::ChildProcess child;
        // env -u removes both overrides inherited from this process, and then only the variable
        // under test is set for the child.
        juce::StringArray command { "/usr/bin/env", "-u", "VELLUM_SERVICE_URL", "-u", "VELLUM_MAKER_URL",
                                    juce::String (c.variable) + "=" + c.value };
        // Appends the command line that runs this program in the named child mode.
        command.addArray (ChildMode::commandFor ("report-service-addresses"));
        ASSERT_TRUE (child.start (command));
        // start's default streams include standard error, so the refusal message printed there
        // appears in this output too. The wait allows up to 10000 ms.
        const auto output = child.readAllProcessOutput();
        ASSERT_TRUE (child.waitForProcessToFinish (10000));
        EXPECT_EQ (child.getExitCode(), 0u) << output;

        EXPECT_TRUE (output.contains ("chosen: " + c.expectedRoot + "\n")) << output;
        EXPECT_TRUE (output.contains ("maker: " + c.expectedMaker + "\n")) << output;
        // A refusal is expected exactly when both addresses stay at their built-in values. An
        // accepted loopback or maker override must print no refusal message.
        const auto refused = (c.expectedRoot == VELLUM_SERVICE_ROOT_URL && c.expectedMaker == VELLUM_MAKER_ROOT_URL);
        EXPECT_EQ (output.contains (juce::String (c.variable) + " is not used because plain http is accepted only for the loopback host"),
                   refused) << output;
    }
}
