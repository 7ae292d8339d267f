/*
 * Keeps, for each user, a record of the files sent and the cover images chosen, in an XML file
 * whose name is made from a hash of the user id. load resets the history, reads the file within
 * maxRecordBytes and checks its root tag and user attribute. A file that fails these checks is
 * moved aside and the history starts empty; if the move also fails, the history is marked as not
 * to be written. save writes the whole record back, deletes the file when nothing is left to
 * remember, or refuses when mayBeWritten is false, so load must come before save.
 */
#include "documents/UploadHistory.h"

#include "documents/FileLocations.h"
#include "documents/FileWriteError.h"
#include "documents/JsonGuard.h"
#include "documents/XmlFileReader.h"
#include "documents/XmlFileWriter.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    const juce::String rootName ("VellumUploads");

    juce::XmlElement::TextFormat historyFormat()
    {
        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";
        return format;
    }

    // Gives a void var for empty text or text the guard rejects, so save writes no reply text for
    // that entry.
    juce::var parseReply (const juce::String& text)
    {
        // The file is the user's own, but still read as outside text.
        if (text.isEmpty() || JsonGuard::check (text).failed())
            return {};

        return juce::JSON::parse (text);
    }

    // Only string elements are kept; anything that is not an array gives an empty list.
    juce::StringArray parseList (const juce::String& text)
    {
        juce::StringArray list;

        if (text.isEmpty() || JsonGuard::check (text).failed())
            return list;

        const auto parsed = juce::JSON::parse (text);

        if (const auto* elements = parsed.getArray())
            for (const auto& element : *elements)
                if (element.isString())
                    list.add (element.toString());

        return list;
    }

    juce::String listText (const juce::StringArray& list)
    {
        juce::Array<juce::var> elements;

        for (const auto& text : list)
            elements.add (text);

        // true writes the JSON on one line, so it fits in a single attribute value.
        return juce::JSON::toString (elements, true);
    }

    juce::String unreadable (const juce::File& file, const juce::String& reason)
    {
        return "The record of your earlier uploads (" + FileWriteError::quoted (file) + ") could not be read: " + reason;
    }

    /** Moves an unreadable record out of the way, under a name that says
        when, so that nothing is ever written over it. */
    juce::Result setAside (const juce::File& file, UploadHistory& history, const juce::String& reason)
    {
        // Hyphens stand in for colons, which are not allowed in file names on every platform.
        const auto when = juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H-%M-%S");
        // getNonexistentSibling adds a number when that name is taken, so two set-asides in the
        // same second do not collide.
        const auto aside = file.getSiblingFile (file.getFileName() + " (unreadable, set aside " + when + ")")
                               .getNonexistentSibling (false);

        // On success the history keeps the reset state that load gave it, so the next save begins
        // a new file under the old name.
        if (file.moveFileTo (aside))
            return juce::Result::fail (unreadable (file, reason) + " It was set aside as " + FileWriteError::quoted (aside)
                                       + ", and a new record was started. Before a file is sent, it is looked for "
                                         "among your published recordings, so none that stands there is sent again.");

        // The file could not be moved, so save must never overwrite it.
        history.mayBeWritten = false;
        return juce::Result::fail (unreadable (file, reason) + " It could not be set aside either, so it is left as it is, "
                                   "and what this upload sends is not remembered in it.");
    }
}

juce::File UploadHistory::fileOf (const juce::String& userId)
{
    const auto folder = uploadHistoryFolder();

    // With no folder or no user there is no file: load then gives an empty history and save writes
    // nothing.
    if (folder == juce::File() || userId.isEmpty())
        return {};

    // A name made of the id that no id can turn into a path.
    return folder.getChildFile ("user-" + juce::SHA256 (userId.toUTF8()).toHexString().substring (0, 32));
}

juce::Result UploadHistory::load (const juce::String& userId, UploadHistory& history)
{
    // Resetting first means no entries from an earlier call survive a failed or empty load.
    history = {};
    const auto file = fileOf (userId);

    if (file == juce::File() || ! file.exists())
        return juce::Result::ok();

    juce::String error;
    // error receives the reader's reason, which setAside puts in its message.
    const auto root = XmlFileReader::read (file, &error, maxRecordBytes);

    if (root == nullptr)
        return setAside (file, history, error);

    // Rejects a file under this name that belongs to another user or is not an upload record at
    // all.
    if (! root->hasTagName (rootName) || root->getStringAttribute ("user") != userId)
        return setAside (file, history, "it is not the record of this user.");

    for (auto* element : root->getChildWithTagNameIterator ("File"))
    {
        SentFile sent;
        sent.path = element->getStringAttribute ("path");
        sent.mayBePublished = element->getBoolAttribute ("mayBePublished");
        sent.rinSent = element->getBoolAttribute ("rinSent");
        sent.sentImage = element->getStringAttribute ("image");
        // An earlier version's "digest" covered the page's options too: it
        // is not compared with the credits digest.
        sent.digest = element->getStringAttribute ("credits");
        sent.title = element->getStringAttribute ("title");
        sent.artistName = element->getStringAttribute ("artist");
        sent.isrc = element->getStringAttribute ("isrc");
        sent.releaseTitle = element->getStringAttribute ("release");
        sent.releaseArtist = element->getStringAttribute ("releaseArtist");
        sent.echo = element->getStringAttribute ("echo");
        // Recorded apart from the list, so an absent attribute and an empty list stay distinct,
        // and save writes "before" back only when it was present.
        sent.standingBeforeKnown = element->hasAttribute ("before");
        sent.standingBefore = parseList (element->getStringAttribute ("before"));
        sent.publicFlag = element->getStringAttribute ("public");
        sent.lockFlag = element->getStringAttribute ("locked");
        sent.recordingReply = parseReply (element->getAllSubText());

        // Entries with no path or nothing recorded are dropped.
        if (sent.path.isNotEmpty() && ! sent.isEmpty())
            history.files.add (sent);
    }

    // Covers are taken as they stand, and a missing attribute reads as an empty string.
    for (auto* element : root->getChildWithTagNameIterator ("Cover"))
        history.covers.add ({ element->getStringAttribute ("release"), element->getStringAttribute ("image") });

    return juce::Result::ok();
}

juce::Result UploadHistory::save (const juce::String& userId) const
{
    const auto file = fileOf (userId);

    if (file == juce::File())
        return juce::Result::ok();

    if (! mayBeWritten)
        return juce::Result::fail ("The record of your uploads (" + FileWriteError::quoted (file)
                                   + ") was not written: it could not be read, and is kept as it is.");

    // Something is worth keeping when there is a cover or any non-empty file entry.
    auto remembersAnything = ! covers.isEmpty();

    for (const auto& sent : files)
        remembersAnything = remembersAnything || ! sent.isEmpty();

    if (! remembersAnything)
    {
        // An already missing file counts as removed.
        if (! file.exists() || file.deleteFile())
            return juce::Result::ok();

        return juce::Result::fail ("The record of your uploads (" + FileWriteError::quoted (file) + ") could not be removed.");
    }

    juce::XmlElement root (rootName);
    root.setAttribute ("user", userId);

    for (const auto& sent : files)
    {
        // Empty entries are skipped, as load would drop them anyway.
        if (sent.isEmpty())
            continue;

        auto* element = root.createNewChildElement ("File");
        element->setAttribute ("path", sent.path);
        element->setAttribute ("mayBePublished", sent.mayBePublished);
        element->setAttribute ("rinSent", sent.rinSent);
        element->setAttribute ("image", sent.sentImage);
        element->setAttribute ("credits", sent.digest);
        element->setAttribute ("title", sent.title);
        element->setAttribute ("artist", sent.artistName);
        element->setAttribute ("isrc", sent.isrc);
        element->setAttribute ("release", sent.releaseTitle);
        element->setAttribute ("releaseArtist", sent.releaseArtist);
        element->setAttribute ("echo", sent.echo);

        if (sent.standingBeforeKnown)
            element->setAttribute ("before", listText (sent.standingBefore));

        element->setAttribute ("public", sent.publicFlag);
        element->setAttribute ("locked", sent.lockFlag);

        if (! sent.recordingReply.isVoid())
            element->addTextElement (juce::JSON::toString (sent.recordingReply, true));
    }

    for (const auto& cover : covers)
    {
        auto* element = root.createNewChildElement ("Cover");
        element->setAttribute ("release", cover.releaseHashid);
        element->setAttribute ("image", cover.imagePath);
    }

    // Passes the same maxRecordBytes that load passes to the reader.
    const auto written = XmlFileWriter::write (root, file, historyFormat(), XmlFileWriter::Access::privateToUser, 0, maxRecordBytes);

    if (written.failed())
        return juce::Result::fail (FileWriteError::describe ("The record of your uploads (" + FileWriteError::quoted (file)
                                                                 + ") could not be written, so after a log-out or a restart "
                                                                   "the files it names would be sent as new.",
                                                             written));

    return juce::Result::ok();
}
