#pragma once

#include <juce_core/juce_core.h>

/** What the request log writes in place of a secret: the session token of
    the user headers, the "password" and "token" form parts, and the "token"
    and "portal_token" values of logged replies. The log may be uploaded and
    is easily shared, so no secret ever enters it. */
struct SecretRedaction
{
    /** "[redacted]" */
    static const juce::String& placeholder();

    /** True for the form parts whose values never reach the log. */
    static bool isSecretFormPart (const juce::String& partName);

    /** The text with the value of every "token" and "portal_token" key, at
        any depth, replaced by the JSON string "[redacted]". Everything else,
        white space included, stays as it was; a text that is not JSON is
        scanned all the same, so a cut-off reply is redacted too. */
    static juce::String redactJsonSecrets (const juce::String& json);
};
