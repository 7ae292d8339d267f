#pragma once

#include <juce_core/juce_core.h>

/** What the service holds, or may hold, of the RIN files that one user
    uploaded, kept from run to run of the upload, across log-outs and
    restarts, for as long as the recording stands on the service.

    It is what keeps a recording from being published twice: a file whose
    recording request ended without an answer may have been published, and
    must be looked for before it is sent again; a file whose recording went
    up whole is not sent again; a file whose recording went up without its
    RIN file or image must get only what it lacks; and a file that changed
    since its recording went up must not be completed under the stale entry.

    Each user's history is a file of its own in the program's folder
    (Vellum/Publisher/Uploads), named by a hash of the user id and private to
    the user (0600, in folders of 0700), written whole. It names the user it
    belongs to and is never read for another one. */
class UploadHistory
{
public:
    /** One file of the user's uploads: what its recording is on the
        service, and what went up with it. It stays until a look-up finds the
        recording gone (the user deleted it): then the file is new again. */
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

        /** A digest of the file's credits as they went (or may have gone) up;
            the page's options are not part of it. Empty in a record of an
            earlier version, which kept another digest. */
        juce::String digest;

        /** The title it went up with, by which it is looked for among the
            published recordings, its artist and ISRC, and the release it
            went to, by which it is named. */
        juce::String title;
        juce::String artistName;
        juce::String isrc;
        juce::String releaseTitle;
        juce::String releaseArtist;

        /** A digest of what the published list echoes of the details the
            recording request sent: what a recording made by that request
            shows. */
        juce::String echo;

        /** The published recordings of its title that stood on the service
            before its recording request went out: none of them can be the one
            that request made. Unknown in a record of an earlier version. */
        juce::StringArray standingBefore;
        bool standingBeforeKnown = false;

        /** The options it went up with: "1" or "0". */
        juce::String publicFlag;
        juce::String lockFlag;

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

    /** False when the user's file could not be read and stays where it is:
        nothing is ever written over it. */
    bool mayBeWritten = true;

    /** The record grows with every recording that goes up: a label's
        catalogue of tens of thousands takes tens of megabytes. It is the
        program's own file, read whole up to this size. */
    static constexpr juce::int64 maxRecordBytes = (juce::int64) 1024 * 1024 * 1024;

    //==============================================================================
    /** The history of this user, from its file; an empty history when there
        is none or no user. A file that exists but cannot be read, or belongs
        to another user, is set aside under a name with the date and time
        (and so named once), and the history starts empty; the result fails
        with the reason and where the file went. A file that cannot even be
        set aside stays where it is, and the history is never saved over it. */
    static juce::Result load (const juce::String& userId, UploadHistory& history);

    /** Writes the history whole over the user's file, or removes the file
        when there is nothing to keep; a failure carries the reason. Nothing
        is written for an empty user id, nor over a file that could not be
        read. */
    juce::Result save (const juce::String& userId) const;

    /** The file that holds this user's history. */
    static juce::File fileOf (const juce::String& userId);
};
