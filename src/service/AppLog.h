#pragma once

#include "service/SecretRedaction.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <string>

/** The process-wide request log: an in-memory text that the request layer
    appends an entry to for every request and reply. It is never saved; only
    the log sender copies it to a file to upload it. It keeps the newest
    entries up to maxLogBytes, dropping whole entries from the front, so a
    long session or a run of large replies cannot hold memory for good.

    It holds what happened since the current user logged in: the log-in
    view and the end of a session clear it, so that the log one user sends
    never carries another's. Every secret that an entry of the request layer
    brings is redacted from that entry, from every later one and from every
    earlier one still held, whichever request or reply it appears in. Every
    password tried in this run of the program stays known through the
    clearing, held only as fingerprints: a failed attempt is often a near
    miss of the password, or the password of another account.

    Safe to use from any thread: appends and copies are serialised, so every
    entry is added whole and a copy never holds half an entry. */
class AppLog
{
public:
    /** The one log of the process, made on first use. */
    static AppLog& getInstance();

    /** Adds two line feeds, the current local date and time, a line feed and
        the message. */
    void append (const juce::String& message);

    /** Appends an entry of the request layer: the line "Vellum API", then
        the message. */
    void appendApiEntry (const juce::String& message);

    /** The same, once the secrets given are known: every secret known
        since the log was last cleared is redacted from the entry, and the new
        ones from the entries already held. */
    void appendApiEntry (const juce::String& message, const SecretRedaction::Found& secrets);

    /** Learns the secrets of a request that left no entry (one that failed
        before a reply came): they may still come back in later replies. */
    void addSecrets (const SecretRedaction::Found& secrets);

    /** Empties the log and forgets its tokens, keeping only the fingerprints
        of the passwords tried: a user logs in or a session ended. */
    void clear();

    /** A copy of the whole log. */
    juce::String getText() const;

    /** The most the log holds, in UTF-8 bytes. An entry larger than this on
        its own keeps its first maxLogBytes, where the request and status are. */
    static constexpr size_t maxLogBytes = 8 * 1024 * 1024;

    /** One entry as append() writes it, for the given moment: the time reads
        like "9 Dec 2026 14:05:09" (day without a leading zero, English month,
        24-hour clock). */
    static juce::String formatEntry (juce::Time time, const juce::String& message);

private:
    AppLog() = default;

    void appendLocked (const juce::String& message);
    void addSecretsLocked (const SecretRedaction::Found& secrets);

    mutable juce::CriticalSection lock;

    // Each entry's UTF-8 bytes, oldest first, and their total size.
    std::deque<std::string> entries;
    size_t totalBytes = 0;

    SecretRedaction::Set secrets;

    JUCE_DECLARE_NON_COPYABLE (AppLog)
};
