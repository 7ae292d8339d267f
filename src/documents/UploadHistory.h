#pragma once

#include <juce_core/juce_core.h>

/** What the service holds, or may hold, of the RIN files that one user
    uploaded, kept from run to run of the upload, across log-outs and
    restarts, until each file went up whole.

    It is what keeps a recording from being published twice: a file whose
    recording request ended without an answer may have been published, and
    must be looked for before it is sent again; a file whose recording went
    up without its RIN file or image must get only what it lacks; and a file
    that changed since its recording went up must not be completed under the
    stale entry.

    Each user's history is a file of its own in the program's folder
    (Vellum/Publisher/Uploads), named by a hash of the user id and private to
    the user (0600, in folders of 0700), written whole. It names the user it
    belongs to and is never read for another one. */
class UploadHistory
{
public:
    /** One file of the user's uploads. */
    struct SentFile
    {
        juce::String path;

        /** What the service answered for its recording, as far as the later
            requests need it; void until the recording is known to exist. */
        juce::var recordingReply;

        /** Its recording request ended without an answer. */
        bool mayBePublished = false;

        bool rinSent = false;

        /** The path of the image that went up with it. */
        juce::String sentImage;

        /** A digest of the recording's upload JSON that went (or may have
            gone) up, and the title, artist and ISRC it went up with, by which
            it is looked for among the published recordings. */
        juce::String digest;
        juce::String title;
        juce::String artistName;
        juce::String isrc;

        /** True when the file holds nothing that the service may have:
            nothing to remember. */
        bool isEmpty() const { return recordingReply.isVoid() && ! mayBePublished; }
    };

    /** A cover that went up to a release the uploads made. */
    struct SentCover
    {
        juce::String releaseHashid;
        juce::String imagePath;

        bool operator== (const SentCover& other) const
        {
            return releaseHashid == other.releaseHashid && imagePath == other.imagePath;
        }
    };

    juce::Array<SentFile> files;
    juce::Array<SentCover> covers;

    //==============================================================================
    /** The history of this user, from its file; an empty history when there
        is none or no user. A file that exists but cannot be read, or belongs
        to another user, leaves the history empty and fails with the reason. */
    static juce::Result load (const juce::String& userId, UploadHistory& history);

    /** Writes the history whole over the user's file, or removes the file
        when there is nothing to keep; a failure carries the reason. Nothing
        is written for an empty user id. */
    juce::Result save (const juce::String& userId) const;

    /** The file that holds this user's history. */
    static juce::File fileOf (const juce::String& userId);
};
