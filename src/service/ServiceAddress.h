#pragma once

#include <juce_core/juce_core.h>

/** The service's root address: the build's VELLUM_SERVICE_ROOT_URL, or the
    environment variable VELLUM_SERVICE_URL when it names an acceptable
    address. Read once, on the first call; the application makes that call in
    main, before its application object exists, so the address never changes
    while the program runs. A rejected override is explained on standard error
    and the build's address is kept. */
const juce::String& serviceRootUrl();

/** The API address every request of the request layer starts with:
    serviceRootUrl() followed by "api/". */
const juce::String& apiBaseUrl();

/** The maker's web address, which the messages name where no browser could
    be opened: the build's VELLUM_MAKER_ROOT_URL, or the environment variable
    VELLUM_MAKER_URL under the same rules and at the same time as the
    service's address. */
const juce::String& makerWebAddress();

/** The rules behind serviceRootUrl() and makerWebAddress(), apart so that
    they can be tried out; overrideName names the environment variable.

    An override is accepted when it is an https address, or a plain http
    address whose host is the loopback host (127.0.0.0/8, "localhost" or
    [::1]), with a host, an optional port and an optional path, and without a
    user name, query or fragment. A missing closing "/" is added. A null or
    empty override keeps the build's address without a word; anything else that
    is not accepted keeps it too and puts the reason into complaint. */
juce::String chooseRootUrl (const char* overrideName,
                            const juce::String& buildRootUrl,
                            const char* overrideValue,
                            juce::String& complaint);

/** True for the loopback host in the forms an address may name it:
    127.0.0.0/8 written as four decimal numbers, "localhost" or "[::1]". */
bool isLoopbackHost (const juce::String& host);
