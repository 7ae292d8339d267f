#pragma once

#include <juce_core/juce_core.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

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
        "[redacted]": the secret itself and its Base64 forms (standard and
        URL-safe, with or without padding, and, for a form of eight letters
        or more, wherever it starts among other Base64 text, as a Basic
        credential "user:secret" holds it), in any letter case, accents apart
        (any normal form), with a space written as "+", and with any of their
        characters written as a JSON escape ("\u002d", "\u002D", "\/"),
        percent-encoded ("%2D", "%2d") or as an HTML character reference
        ("&#45;", "&#x2d;", "&quot;"), at any level: escapes are undone until
        nothing changes (at most eight times), so the JSON-escaped text of a
        secret inside a JSON string ("\\u00e9"), or "%252D", is found too.
        A form is found wherever it starts at its level, whatever stands
        before it there: after a backslash ("\fuzz" is no form feed to it), a
        quote or an escape. Empty secrets are ignored. Where two written forms
        start at one place, the longer one is taken. */
    static juce::String redactValues (const juce::String& text, const juce::StringArray& secrets);

    //==============================================================================
    /** The secrets that one log entry brings: those that may be held as they
        are (tokens), and those held only as fingerprints (the password, which
        the program keeps nowhere once its request is sent). */
    struct Found
    {
        juce::StringArray kept;
        juce::StringArray unkept;
    };

    /** A growing set of secrets that redacts a text as redactValues does,
        however many secrets it knows: its cost grows in step with the text
        and with the bytes of the secrets' written forms. */
    class Set
    {
    public:
        Set();
        ~Set();

        /** Adds a secret; true when it was not known yet. */
        bool add (const juce::String& secret);

        /** Adds a secret of which only fingerprints of the written forms are
            held, never the forms; a match of a fingerprint is redacted as a
            match of the form. True when it was not known yet. */
        bool addUnkept (const juce::String& secret);

        bool isEmpty() const noexcept;
        void clear();

        /** Forgets the secrets held as they are, and keeps the fingerprints. */
        void forgetKept();

        /** Adds every secret of the list; true when one of them was new. */
        bool addAll (const Found& found);

        juce::String redact (const juce::String& text) const;
        std::string redact (const std::string& utf8) const;

    private:
        struct Automaton;

        /** Raises ends by the forms found in the text's deeper levels of escapes. */
        void scanLevels (const std::string& utf8, std::vector<std::uint32_t>& ends) const;

        /** Raises ends by the forms that start right after the first
            character of an escape of text (a level of the logged text, rawOf
            its places in the logged text, null for the logged text itself),
            where a reader that starts there reads that escape's other
            characters as they are, and below them the next level, decoded
            further. */
        void scanAfterIntroducers (const std::string& text, const std::vector<std::uint32_t>* rawOf,
                                   const std::string& next, const std::vector<std::uint32_t>& startOf,
                                   std::vector<std::uint32_t>& ends) const;

        /** The end (in window) of the longest form that starts at the window's
            start, read at the levels below it; 0 for none. */
        size_t longestFormAtStart (const std::string& window) const;

        void noteFirstBytes (const std::vector<std::string>& newForms);

        /** The text with each place of ends that holds an end replaced, up to it, by the placeholder. */
        static std::string replaced (const std::string& utf8, const std::vector<std::uint32_t>& ends);

        std::unordered_set<std::string> forms;
        std::unordered_set<std::uint64_t> secretFingerprints;
        std::map<size_t, std::unordered_set<std::uint64_t>> formFingerprints;
        mutable std::unique_ptr<Automaton> automaton;
        mutable std::map<size_t, std::unordered_set<std::uint64_t>> keptFingerprints;
        std::uint64_t hashBase;

        // The first byte of each form as the redaction compares it: where no
        // form can start, no reading below an escape is made. One byte of
        // each, as the fingerprints hold more.
        std::bitset<256> firstBytes;

        // Whether a secret ends in what may begin an escape ("\\", "%4"),
        // which the text around it may complete: only then is the text also
        // read without its escapes. One bit, not the secret.
        bool keptMayRunOn = false;
        bool unkeptMayRunOn = false;

        JUCE_DECLARE_NON_COPYABLE (Set)
    };
};
