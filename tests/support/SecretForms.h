#pragma once

#include <juce_core/juce_core.h>

#include <glib.h>

/** Ways a service may write a secret back, as the redaction's tests and the
    reply fuzzer write them: each is one level of writing, and they nest. */
namespace SecretForms
{
    /** Each character as a JSON writer may escape it: quote, backslash and slash. */
    inline juce::String jsonEscaped (const juce::String& text)
    {
        return text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("/", "\\/");
    }

    /** The text of a JSON string as a JSON writer puts it: quote, backslash
        and slash escaped, every character beyond ASCII as a "\u" escape. */
    inline juce::String jsonStringContent (const juce::String& text)
    {
        juce::String escaped;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (c == '"' || c == '\\' || c == '/')
                escaped << "\\" << juce::String::charToString (c);
            else if (c < 0x80)
                escaped << juce::String::charToString (c);
            else
                escaped << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
        }

        return escaped;
    }

    /** Every character as a JSON "\u" escape, in upper-case hexadecimal. */
    inline juce::String unicodeEscaped (const juce::String& text)
    {
        juce::String escaped;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            escaped << "\\u" << juce::String::toHexString ((int) p.getAndAdvance()).paddedLeft ('0', 4).toUpperCase();

        return escaped;
    }

    /** Every byte percent-encoded, letters and digits included. */
    inline juce::String everyBytePercentEncoded (const juce::String& text)
    {
        juce::String encoded;

        for (const auto* p = text.toRawUTF8(); *p != 0; ++p)
            encoded << "%" << juce::String::toHexString ((int) (unsigned char) *p).paddedLeft ('0', 2).toUpperCase();

        return encoded;
    }

    /** Every character as an HTML character reference, decimal or hexadecimal. */
    inline juce::String htmlNumeric (const juce::String& text, bool hexadecimal)
    {
        juce::String written;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = (int) p.getAndAdvance();
            written << (hexadecimal ? "&#x" + juce::String::toHexString (c) : "&#" + juce::String (c)) << ";";
        }

        return written;
    }

    /** The characters that HTML names written by their names, as a page escapes a value. */
    inline juce::String htmlNamed (const juce::String& text)
    {
        return text.replace ("&", "&amp;").replace ("\"", "&quot;").replace ("<", "&lt;")
                   .replace (juce::CharPointer_UTF8 ("\xc3\xa9"), "&eacute;").replace (juce::CharPointer_UTF8 ("\xc3\xa4"), "&auml;")
                   .replace (juce::CharPointer_UTF8 ("\xc3\x9c"), "&Uuml;");
    }

    inline juce::String base64Of (const juce::String& text)
    {
        return juce::Base64::toBase64 (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    /** Base64 with "-" and "_" for "+" and "/", without padding. */
    inline juce::String urlSafeBase64Of (const juce::String& text)
    {
        return base64Of (text).replaceCharacter ('+', '-').replaceCharacter ('/', '_').trimCharactersAtEnd ("=");
    }

    /** The text in one of Unicode's normal forms. */
    inline juce::String normalised (const juce::String& text, GNormalizeMode mode)
    {
        auto* normal = g_utf8_normalize (text.toRawUTF8(), -1, mode);
        const auto result = juce::String::fromUTF8 (normal);
        g_free (normal);
        return result;
    }
}
