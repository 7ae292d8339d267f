/*
 * Exercises the per-user record of earlier uploads: saving an UploadHistory under a user id,
 * locating its file with fileOf, and reading it back with load, all inside a TemporaryHome. The
 * aHistory helper builds three entries: one with a stored service reply, one with no reply but
 * marked mayBePublished, and one with only a path, plus one sent cover. The tests check which
 * entries are kept, that the file and its folder are private, that a record is tied to its user,
 * that records in the earlier layout and very large records load, and that unreadable records are
 * set aside and never written over.
 */
#include "documents/UploadHistory.h"

#include "documents/FileLocations.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    // Permission bits of a path through stat, or -1 when stat fails.
    int modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    // An entry with only its path set and every other field left at its default; the tests show
    // such an entry is dropped when saved.
    UploadHistory::SentFile sentFileAt (const juce::String& path)
    {
        UploadHistory::SentFile file;
        file.path = path;
        return file;
    }

    UploadHistory aHistory()
    {
        UploadHistory history;

        // The path holds a quote, an ampersand and a less-than sign to check escaping in the saved
        // file.
        auto half = sentFileAt ("/music/one \"&<.rin");
        // The reply is compared after the round trip as JSON text.
        half.recordingReply = juce::JSON::parse (R"({"id":"17","hashid":"h17","artist_name":"Ada","albums":[{"hashid":"r1","album_title":"Roads"}],"professionals":[{"name":"Bo","hashid":"p1"}]})");
        half.rinSent = false;
        half.sentImage = "/music/photo.png";
        half.digest = "d1";
        half.title = "One";
        half.artistName = "Ada";
        half.isrc = "USABC2400001";
        half.releaseTitle = "Roads";
        half.releaseArtist = "Ada & Co";
        half.echo = "e1";
        // One standingBefore entry contains quotes, checking escaping within the list.
        half.standingBefore = { "old1", "old \"2\"" };
        half.standingBeforeKnown = true;
        half.publicFlag = "0";
        half.lockFlag = "1";

        auto unanswered = sentFileAt ("/music/two.rin");
        // No reply, but mayBePublished with a digest is enough for the entry to be kept.
        unanswered.mayBePublished = true;
        unanswered.digest = "d2";
        // A non-ASCII title checks that encoded text survives saving and loading.
        unanswered.title = juce::String::fromUTF8 ("Tw\xc3\xb6");

        // The third entry, a bare path, is the one load no longer returns.
        history.files = { half, unanswered, sentFileAt ("/music/three.rin") };
        history.covers.add ({ "r1", "/music/cover.png" });
        return history;
    }
}

TEST (UploadHistory, IsKeptPerUserInAPrivateFileAndReadBackWhole)
{
    TemporaryHome home;
    const auto history = aHistory();
    ASSERT_TRUE (history.save ("1001").wasOk());

    const auto file = UploadHistory::fileOf ("1001");
    EXPECT_TRUE (file.isAChildOf (uploadHistoryFolder()));
    // The record is readable and writable only by its owner, and its folder is private too.
    EXPECT_EQ (modeOf (file), 0600);
    EXPECT_EQ (modeOf (uploadHistoryFolder()), 0700);
    EXPECT_NE (UploadHistory::fileOf ("1002"), file);
    // A user id containing parent-folder parts still maps to a file inside the history folder.
    EXPECT_TRUE (UploadHistory::fileOf ("../../x").isAChildOf (uploadHistoryFolder()));

    UploadHistory read;
    ASSERT_TRUE (UploadHistory::load ("1001", read).wasOk());

    // The file that the service holds nothing of is not kept.
    ASSERT_EQ (read.files.size(), 2);
    const auto& one = read.files.getReference (0);
    EXPECT_EQ (one.path, "/music/one \"&<.rin");
    // Replies are compared by serialising both to JSON text.
    EXPECT_EQ (juce::JSON::toString (one.recordingReply, true), juce::JSON::toString (history.files[0].recordingReply, true));
    EXPECT_FALSE (one.mayBePublished);
    EXPECT_FALSE (one.rinSent);
    EXPECT_EQ (one.sentImage, "/music/photo.png");
    EXPECT_EQ (one.digest, "d1");
    EXPECT_EQ (one.title, "One");
    EXPECT_EQ (one.artistName, "Ada");
    EXPECT_EQ (one.isrc, "USABC2400001");
    EXPECT_EQ (one.releaseTitle, "Roads");
    EXPECT_EQ (one.releaseArtist, "Ada & Co");
    EXPECT_EQ (one.echo, "e1");
    EXPECT_TRUE (one.standingBeforeKnown);
    EXPECT_EQ (one.standingBefore, juce::StringArray ({ "old1", "old \"2\"" }));
    EXPECT_EQ (one.publicFlag, "0");
    EXPECT_EQ (one.lockFlag, "1");

    const auto& two = read.files.getReference (1);
    EXPECT_TRUE (two.mayBePublished);
    EXPECT_FALSE (two.standingBeforeKnown);
    // An entry saved without a reply comes back with a void var, and standingBeforeKnown stays
    // false because it was never set.
    EXPECT_TRUE (two.recordingReply.isVoid());
    EXPECT_EQ (two.title, juce::String::fromUTF8 ("Tw\xc3\xb6"));

    ASSERT_EQ (read.covers.size(), 1);
    EXPECT_TRUE (read.covers[0] == (UploadHistory::SentCover { "r1", "/music/cover.png" }));

    // Another user has none.
    UploadHistory other;
    // A user with no file loads successfully with an empty history rather than failing.
    ASSERT_TRUE (UploadHistory::load ("1002", other).wasOk());
    EXPECT_TRUE (other.files.isEmpty());
}

TEST (UploadHistory, IsNeverReadForAnotherUserAndSaysWhenItCannotBeRead)
{
    TemporaryHome home;
    ASSERT_TRUE (aHistory().save ("1001").wasOk());

    // Ada's record put where Bo's belongs.
    ASSERT_TRUE (UploadHistory::fileOf ("1001").copyFileTo (UploadHistory::fileOf ("1002")));
    UploadHistory history;
    // The copy still names user 1001 inside, so loading it for 1002 fails with that reason and
    // leaves the history empty.
    const auto moved = UploadHistory::load ("1002", history);
    EXPECT_TRUE (moved.failed());
    EXPECT_TRUE (moved.getErrorMessage().contains ("it is not the record of this user"));
    EXPECT_TRUE (history.files.isEmpty());

    // A document cut off mid-element fails with a message beginning with the user-facing wording
    // about earlier uploads.
    ASSERT_TRUE (UploadHistory::fileOf ("1003").replaceWithText ("<VellumUploads user=\"1003\"><File"));
    const auto damaged = UploadHistory::load ("1003", history);
    EXPECT_TRUE (damaged.failed());
    EXPECT_TRUE (damaged.getErrorMessage().startsWith ("The record of your earlier uploads"));
    EXPECT_TRUE (history.files.isEmpty());
}

TEST (UploadHistory, NothingToRememberLeavesNoFileAndNoUserWritesNothing)
{
    TemporaryHome home;
    ASSERT_TRUE (aHistory().save ("1001").wasOk());
    ASSERT_TRUE (UploadHistory::fileOf ("1001").existsAsFile());

    // A history whose only entry is a bare path has nothing to remember, so saving removes the
    // existing file instead of writing an empty record.
    UploadHistory settled;
    settled.files.add (sentFileAt ("/music/three.rin"));
    ASSERT_TRUE (settled.save ("1001").wasOk());
    EXPECT_FALSE (UploadHistory::fileOf ("1001").exists());

    // An empty user id has no file, and saving under it succeeds while writing nothing into the
    // history folder.
    EXPECT_EQ (UploadHistory::fileOf ({}), juce::File());
    EXPECT_TRUE (aHistory().save ({}).wasOk());
    EXPECT_EQ (uploadHistoryFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (UploadHistory, ARecordOfTheEarlierVersionIsReadWithoutItsDigestOfTheOptions)
{
    TemporaryHome home;
    const auto file = UploadHistory::fileOf ("1001");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    // Its digest covered the page's options too, and it knew nothing of what
    // stood on the service before a request went out.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<VellumUploads user=\"1001\"><File path=\"/music/one.rin\" mayBePublished=\"1\" "
                                       "rinSent=\"0\" image=\"\" digest=\"options-and-file\" title=\"One\" artist=\"Ada\" "
                                       "isrc=\"\"/></VellumUploads>"));

    // In this earlier layout load drops the stored digest, which read as empty, while keeping the
    // other attributes; standingBefore stays unknown and empty.
    UploadHistory read;
    ASSERT_TRUE (UploadHistory::load ("1001", read).wasOk());
    ASSERT_EQ (read.files.size(), 1);
    EXPECT_TRUE (read.files[0].mayBePublished);
    EXPECT_EQ (read.files[0].digest, "");
    EXPECT_FALSE (read.files[0].standingBeforeKnown);
    EXPECT_TRUE (read.files[0].standingBefore.isEmpty());
}

TEST (UploadHistory, ARecordOfTwentyThousandRecordingsIsReadWhole)
{
    TemporaryHome home;
    UploadHistory catalogue;

    // A label's catalogue: each recording with the reply kept of it, some
    // participants and a release, about a kilobyte each.
    for (int i = 0; i < 20000; ++i)
    {
        const juce::String n (i);
        // Integer division groups twelve recordings per album: i = 25 gives Album 2.
        auto sent = sentFileAt ("/music/catalogue/Album " + juce::String (i / 12) + "/" + n + " - Song " + n + ".rin");
        sent.recordingReply = juce::JSON::parse ("{\"id\":\"" + n + "\",\"hashid\":\"h" + n + "\",\"artist_name\":\"Ada Lane\","
                                                 "\"albums\":[{\"hashid\":\"album-" + juce::String (i / 12) + "\","
                                                 "\"album_title\":\"Album " + juce::String (i / 12) + "\"}],"
                                                 "\"professionals\":[{\"name\":\"Sam Fielding\",\"hashid\":\"p-sam-fielding\"},"
                                                 "{\"name\":\"Bo Reed\",\"hashid\":\"p-bo-reed-0001\"},"
                                                 "{\"name\":\"Cy Moss\",\"hashid\":\"p-cy-moss-0002\"}]}");
        sent.rinSent = true;
        sent.digest = juce::String::repeatedString ("d", 64);
        sent.echo = juce::String::repeatedString ("e", 64);
        sent.title = "Song " + n;
        sent.artistName = "Ada Lane";
        // Pads the index to five digits: i = 7 gives USABC2400007 and i = 0 gives USABC2400000,
        // the value checked below.
        sent.isrc = "USABC24" + n.paddedLeft ('0', 5);
        sent.releaseTitle = "Album " + juce::String (i / 12);
        sent.releaseArtist = "Ada Lane";
        sent.standingBefore = { "h" + juce::String (i + 100000) };
        sent.standingBeforeKnown = true;
        sent.publicFlag = "1";
        sent.lockFlag = "0";
        catalogue.files.add (sent);
    }

    const auto saved = catalogue.save ("1001");
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    // About a kilobyte per entry pushes the file past 16 MiB, so save and load are checked on a
    // record of that size, first and last entries included.
    EXPECT_GT (UploadHistory::fileOf ("1001").getSize(), (juce::int64) 16 * 1024 * 1024);

    UploadHistory read;
    const auto loaded = UploadHistory::load ("1001", read);
    ASSERT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
    ASSERT_EQ (read.files.size(), 20000);
    EXPECT_EQ (read.files.getLast().title, "Song 19999");
    EXPECT_EQ (read.files.getLast().recordingReply["hashid"].toString(), "h19999");
    EXPECT_EQ (read.files.getFirst().isrc, "USABC2400000");
}

TEST (UploadHistory, ARecordThatCannotBeReadIsSetAsideWithItsDateAndNeverWrittenOver)
{
    struct Case { const char* name; std::string bytes; juce::String reason; };
    // A record cut off mid-element, one naming another user, and bytes that are not XML at all;
    // the explicit length of 10 keeps the zero byte inside the string.
    const Case cases[] = {
        { "cut off", "<VellumUploads user=\"1001\"><File path=\"/music/one.rin\"", "could not be read" },
        { "another user's", "<VellumUploads user=\"1002\"/>", "it is not the record of this user" },
        { "no XML at all", std::string ("\x00\x01\xff record", 10), "could not be read" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        const auto file = UploadHistory::fileOf ("1001");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

        // Taken just before load so the name of the set-aside file can be checked for the date.
        const auto today = juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
        UploadHistory history;
        const auto loaded = UploadHistory::load ("1001", history);
        ASSERT_TRUE (loaded.failed());
        EXPECT_TRUE (loaded.getErrorMessage().contains (c.reason)) << loaded.getErrorMessage();
        EXPECT_TRUE (history.files.isEmpty());

        // The record is kept aside, byte for byte, under a name with its date,
        // which the message names; nothing stands in its place.
        const auto aside = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, file.getFileName() + " *");
        ASSERT_EQ (aside.size(), 1);
        EXPECT_TRUE (aside[0].getFileName().contains (today)) << aside[0].getFileName();
        EXPECT_TRUE (loaded.getErrorMessage().contains (aside[0].getFullPathName())) << loaded.getErrorMessage();
        // The original record is gone and nothing was written in its place.
        EXPECT_FALSE (file.exists());

        juce::MemoryBlock kept;
        ASSERT_TRUE (aside[0].loadFileAsData (kept));
        EXPECT_EQ (std::string (static_cast<const char*> (kept.getData()), kept.getSize()), c.bytes);

        // A new record starts beside it; the user is told once.
        ASSERT_TRUE (aHistory().save ("1001").wasOk());
        UploadHistory again;
        EXPECT_TRUE (UploadHistory::load ("1001", again).wasOk());
        // The fresh record loads without error with two entries, since the bare-path entry is
        // dropped, while the set-aside copy keeps its bytes.
        EXPECT_EQ (again.files.size(), 2);
        kept.reset();
        ASSERT_TRUE (aside[0].loadFileAsData (kept));
        EXPECT_EQ (std::string (static_cast<const char*> (kept.getData()), kept.getSize()), c.bytes);
    }
}

TEST (UploadHistory, ARecordThatCannotBeReadNorSetAsideIsNeverWrittenOver)
{
    TemporaryHome home;
    const auto file = UploadHistory::fileOf ("1001");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    const std::string damaged ("<VellumUploads user=\"1001\"><File");
    ASSERT_TRUE (file.replaceWithData (damaged.data(), damaged.size()));

    UploadHistory history;

    {
        // While the folder is read-only the damaged record cannot be moved, and load reports
        // exactly that.
        ScopedReadOnlyFolder protect (file.getParentDirectory());
        const auto loaded = UploadHistory::load ("1001", history);
        ASSERT_TRUE (loaded.failed());
        EXPECT_TRUE (loaded.getErrorMessage().contains ("could not be set aside")) << loaded.getErrorMessage();
    }

    // The folder writable again, the history read from it still keeps off.
    history.files.add (aHistory().files[0]);
    // A history from a load that failed this way still fails to save once the folder is writable
    // again, so the damaged bytes stay in place.
    EXPECT_TRUE (history.save ("1001").failed());

    juce::MemoryBlock kept;
    ASSERT_TRUE (file.loadFileAsData (kept));
    EXPECT_EQ (std::string (static_cast<const char*> (kept.getData()), kept.getSize()), damaged);
}
