#pragma once

#include <juce_core/juce_core.h>

/** What the request log writes in place of a secret. The log may be uploaded
    and is easily shared, so no secret ever enters it: not the session token of
    the user headers, not the "password" and "token" form parts, not the
    "token" and "portal_token" values of logged replies, and none of these
    values wherever else a request or a reply repeats them. */
struct SecretRedaction
{
    /** "[redacted]" */
    static const juce::String& placeholder();

    /** True for the form parts whose values never reach the log. */
    static bool isSecretFormPart (const juce::String& partName);

    /** The secrets that a form part carries: none for other parts; its value
        for "token"; for "password", which the service takes as Base64, the
        value and the password it encodes. */
    static juce::StringArray secretsOfFormPart (const juce::String& partName, const juce::String& value);

    /** The text with the value of every "token" and "portal_token" key, at
        any depth, replaced by the JSON string "[redacted]". Everything else,
        white space included, stays as it was; a text that is not JSON is
        scanned all the same, so a cut-off reply is redacted too. */
    static juce::String redactJsonSecrets (const juce::String& json);

    /** The string values of those keys in a JSON text, decoded, so that the
        reply's other mentions of them can be redacted too. */
    static juce::StringArray secretValuesIn (const juce::String& json);

    /** The text with every appearance of each secret replaced by
        "[redacted]": the secret itself, its Base64 forms (standard and
        URL-safe, with or without padding), and each of these as JSON string
        literals write it (with or without escaped slashes, characters beyond
        ASCII as they are or as \u escapes). Empty secrets are ignored. */
    static juce::String redactValues (const juce::String& text, const juce::StringArray& secrets);
};
