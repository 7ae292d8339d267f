/*
 * Checks EntryListReader::read, which turns a JSON reply into parallel arrays of recordings and
 * their releases, against the slower path that parses into a juce::var and goes through
 * recordingsFromJson. Helpers flatten each recording and its albums into named text lines, so the
 * two paths can be compared as string arrays. Further tests cover replies that must be refused
 * with a set message, bytes that are not UTF-8, elements dropped for lacking an id and counted in
 * LeftOut, numbers a double cannot hold, and a reading thread asked to stop.
 */
#include "service/EntryListReader.h"

#include "service/ServiceReplies.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

namespace
{
    /** Every text of a record, named, so that two records compare as lines. */
    juce::StringArray textsOf (const RecordingDetails& d, const juce::Array<Album>& albums)
    {
        // Each field becomes a line "name=value", so a failed comparison names the field, and the
        // fixed order lines up both readers' output line by line.
        juce::StringArray lines;
        // Only the fields listed here are compared, so a field left out of this table can differ
        // between the readers without any test failing.
        const std::pair<const char*, juce::String> fields[] = {
            { "artistName", d.artistName }, { "title", d.title }, { "isrc", d.isrc }, { "iswc", d.iswc },
            { "sourceFormat", d.sourceFormat }, { "sourceSampleRate", d.sourceSampleRate }, { "sourceBitDepth", d.sourceBitDepth },
            { "mixFormat", d.mixFormat }, { "mixSampleRate", d.mixSampleRate }, { "mixBitDepth", d.mixBitDepth },
            { "containsSamples", d.containsSamples }, { "genre", d.genre }, { "moods", d.moods }, { "grid", d.grid },
            { "recordLabel", d.recordLabel }, { "isExplicit", d.isExplicit }, { "keySignature", d.keySignature },
            { "timeSignature", d.timeSignature }, { "tempo", d.tempo }, { "dateMastered", d.dateMastered },
            { "originalArtist", d.originalArtist }, { "emails", d.emails }, { "publicNotes", d.publicNotes },
            { "privateNotes", d.privateNotes }, { "id", d.id }, { "hashid", d.hashid }, { "verificationType", d.verificationType },
            { "isSearchable", d.isSearchable }, { "isPublic", d.isPublic }, { "isLocked", d.isLocked },
            { "createdAt", d.createdAt }, { "isViewable", d.isViewable }, { "releaseTitle", d.releaseTitle },
        };

        for (const auto& [name, value] : fields)
            lines.add (juce::String (name) + "=" + value);

        // Each release becomes one line of its ten texts joined by '|', in the order read, so
        // releases read in a different order also make the comparison fail.
        for (const auto& a : albums)
        {
            juce::StringArray texts;

            for (const auto* text : { &a.albumTitle, &a.artistName, &a.releaseDate, &a.notes, &a.id, &a.hashid,
                                      &a.primaryImage, &a.isSearchable, &a.isViewable, &a.trackNumber })
                texts.add (*text);

            lines.add ("album " + texts.joinIntoString ("|"));
        }

        return lines;
    }

    /** The records as the fast reader makes them, one block of lines each. */
    juce::StringArray readFast (const juce::String& text, juce::Result& result)
    {
        // getNumBytesAsUTF8 gives the byte length rather than the character count, so text with
        // multibyte characters is passed whole.
        std::string reply (text.toRawUTF8(), text.getNumBytesAsUTF8());
        juce::Array<RecordingDetails> entries;
        juce::Array<juce::Array<Album>> albums;
        // The result goes back through a reference so the caller can check it while still
        // receiving the lines, which a refused reply is expected to leave empty.
        result = EntryListReader::read (reply, entries, albums);

        juce::StringArray lines;
        // The loop below indexes both arrays by i, so the reader must give exactly one list of
        // albums per entry.
        EXPECT_EQ (entries.size(), albums.size());

        for (int i = 0; i < entries.size(); ++i)
            lines.addArray (textsOf (entries.getReference (i), albums.getReference (i)));

        return lines;
    }

    /** The records as the readers of a juce::var make them, less the
        recordings and releases without an id, which the page cannot act on. */
    juce::StringArray readThroughVar (const juce::String& text)
    {
        juce::StringArray lines;

        // Unlike the fast reader, this path keeps recordings and releases without an id, so they
        // are filtered out here before comparing.
        for (auto recording : recordingsFromJson (juce::JSON::parse (text)))
        {
            // trim() makes an id of only spaces count as missing, matching the "an id that is
            // empty" case below.
            if (recording.details.id.trim().isEmpty())
                continue;

            // recording is a copy, so removing albums changes only this local value.
            recording.albums.removeIf ([] (const Album& album) { return album.id.trim().isEmpty(); });
            lines.addArray (textsOf (recording.details, recording.albums));
        }

        return lines;
    }

    /** The records of a reply given as bytes, which need not be UTF-8. */
    juce::Result readBytes (std::string reply, juce::Array<RecordingDetails>& entries, EntryListReader::LeftOut* leftOut = nullptr)
    {
        juce::Array<juce::Array<Album>> albums;
        // leftOut defaults to nullptr, so callers that do not count left-out elements pass
        // nothing.
        return EntryListReader::read (reply, entries, albums, leftOut);
    }
}

TEST (EntryListReader, GivesTheSameRecordsAsTheReadersOfAVar)
{
    struct Case { const char* name; const char* text; };
    const Case cases[] = {
        { "empty list", "[]" },
        { "two recordings, the first on two releases",
          R"([{"id":1,"hashid":"a","artist_name":" Ada Lane ","title":" Night Drive ","created_at":"2026-12-13 10:00:00",
               "is_public":1,"is_locked":0,"is_searchable":"1","is_viewable":true,
               "albums":[{"id":7,"hashid":"r7","album_title":" Roads ","artist_name":"Ada Lane","release_date":" 2026 ","notes":" n ","track_number":3},
                         {"id":8,"hashid":"r8","album_title":"Other"}],
               "professionals":[{"name":"Bo Ray","isni":"1"}],"equipment":[{"name":"U 87"}]},
              {"id":"2","hashid":"b","title":"Second","albums":[]}])" },
        { "every value read as text",
          R"([{"id":12345678901234,"isrc":null,"genre":false,"moods":true,"tempo":120.5,"grid":-3,"title":{"a":1},"iswc":[1,2],
               "emails":"a@b, c@d","public_notes":" keep ","private_notes":"\u00e9\"\\\n","verification_type":"self",
               "source_format":" as is ","mix_format":"","record_label":" Label ","key_signature":" C ","time_signature":" 4/4 ",
               "date_mastered":" 2026 ","original_artist":" O ","contains_samples":" 0 ","is_explicit":" 1 ",
               "source_samplerate":"48000","source_bitdepth":"24","mix_samplerate":"44100","mix_bitdepth":"16","created_at":"2026-12-13"}])" },
        { "a later key wins", R"([{"id":1,"title":"first","title":"second","albums":[{"id":1}],"albums":[{"id":2},{"id":3}]}])" },
        { "elements that are no objects", R"([1,"x",null,[],{"id":9,"albums":[1,{"id":4}]},{"id":10,"albums":{"id":5}}])" },
        { "keys written with escapes", R"([{"\u0069d":3,"t\u0069tle":"escaped","artist_name":"Beyonc\u00e9"}])" },
        { "missing release flags read empty", R"([{"id":4,"albums":[{"id":8,"album_title":"Roads"}]}])" },
        { "white space around everything", " \n [ { \"id\" : 5 , \"title\" : \"T\" } ] \n " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starting from a failed result shows that readFast really assigned the reader's own
        // result.
        auto result = juce::Result::fail ("not read");
        const auto fast = readFast (juce::String::fromUTF8 (c.text), result);

        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        // Comparing whole line arrays checks which records appear and, through textsOf, every
        // field and release in order.
        EXPECT_EQ (fast, readThroughVar (juce::String::fromUTF8 (c.text)));
    }
}

TEST (EntryListReader, RefusesWhatIsNoListOrWouldFillMemory)
{
    // Appending to one MemoryOutputStream builds the multi-megabyte inputs below in a single
    // growing buffer.
    const auto repeated = [] (const char* unit, int times)
    {
        juce::MemoryOutputStream out;

        for (int i = 0; i < times; ++i)
            out << unit;

        return out.toString();
    };

    // These messages are compared word for word with getErrorMessage, so any change to the
    // reader's wording breaks the cases.
    const auto memory = "it would take more than 16 times its size in memory to read";
    const auto unreadable = "it is not a list of entries in JSON";

    struct Case { const char* name; juce::String text; const char* reason; };
    // For "2,000,000 empty objects" the text is 1 + 3 × 1,999,999 + 3 = 6,000,001 bytes, and the
    // releases case is 12 + 2,999,997 + 5 = 3,000,014 bytes holding a million releases; both must
    // be refused with the memory message instead of being built.
    const Case cases[] = {
        { "an object", R"({"message":"Unauthorised"})", unreadable },
        { "not JSON", "<html>Bad gateway</html>", unreadable },
        { "cut short", R"([{"title":"Night)", unreadable },
        { "2,000,000 empty objects", "[" + repeated ("{},", 1999999) + "{}]", memory },
        { "empty releases by the million", "[{\"albums\":[" + repeated ("{},", 999999) + "{}]}]", memory },
        { "a number with a leading zero", "[{\"id\":1,\"tempo\":0120}]", unreadable },
        { "a number without digits after its point", "[{\"id\":1,\"title\":1.}]", unreadable },
        { "an exponent without digits", "[{\"id\":1,\"title\":2e}]", unreadable },
        { "a closing bracket too many", R"([{"id":1,"title":"T"}]])", "it holds more after the end of the list" },
        { "a second list", R"([{"id":1}] [{"id":2}])", "it holds more after the end of the list" },
        { "a value after the list", R"([] true)", unreadable },   // simdjson's own check of what ends the list
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starting from ok means a case passes only if the reader reports the failure itself.
        auto result = juce::Result::ok();
        const auto fast = readFast (c.text, result);

        // ASSERT returns from the whole test, so a case that wrongly succeeds also skips the cases
        // after it.
        ASSERT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), c.reason);
        EXPECT_TRUE (fast.isEmpty());
    }

    // Nesting 60,000 deep where the reader does not look, or where it takes
    // a release, is passed over without recursion: no stack is at risk.
    for (const auto* key : { "professionals", "albums" })
    {
        SCOPED_TRACE (key);
        auto result = juce::Result::fail ("not read");
        // 60,000 '[' followed by 60,000 ']' form one array nested that deep under the named key;
        // the read must finish and keep the entry.
        const auto text = "[{\"id\":1,\"title\":\"T\",\"" + juce::String (key) + "\":[" + repeated ("[", 60000) + repeated ("]", 60000) + "]}]";
        const auto fast = readFast (text, result);
        EXPECT_TRUE (result.wasOk());
        EXPECT_TRUE (fast.contains ("title=T"));
    }

    // A byte that is no UTF-8 where the text is no string is still no JSON.
    juce::Array<RecordingDetails> entries;
    // The 0xff byte sits between elements, outside any string, so it is a syntax error, whereas
    // inside a string the next test reads it as a replacement character.
    EXPECT_EQ (readBytes ("[{\"id\":1}\xff]", entries).getErrorMessage(), unreadable);
    EXPECT_TRUE (entries.isEmpty());
}

TEST (EntryListReader, BytesThatAreNoUtf8ReadAsReplacementCharactersAndTheListShows)
{
    const juce::String replacement (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));

    struct Case { const char* name; std::string notes; juce::String read; };
    // Each byte sequence goes into the second entry's public_notes; the expected text fixes how
    // many replacement characters come out, one per byte for some sequences and one per cut-short
    // sequence for others.
    const Case cases[] = {
        { "a Latin-1 letter",             "Caf\xe9 au lait", "Caf" + replacement + " au lait" },
        { "two bytes no text starts with", "\xff\xfe",        replacement + replacement },
        { "an overlong slash",             "\xc0\xaf",        replacement + replacement },
        { "a sequence cut short",          "a\xe2\x82",       "a" + replacement },
        { "an emoji cut short",            "\xf0\x9f\x98!",    replacement + "!" },
        { "a surrogate",                   "\xed\xa0\x80",    replacement + replacement + replacement },
        { "beyond the last code point",    "\xf4\x90\x80\x80", replacement + replacement + replacement + replacement },
        { "valid letters around",          "\xc3\xa9\xe9\xf0\x9f\x8e\xb5",
          juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")) + replacement + juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb5")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Array<RecordingDetails> entries;
        // The bad bytes come after a good first entry, which shows they change neither that entry
        // nor the second entry's title.
        const auto result = readBytes ("[{\"id\":1,\"title\":\"First\"},{\"id\":2,\"title\":\"Second\",\"public_notes\":\""
                                           + c.notes + "\"}]", entries);

        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        ASSERT_EQ (entries.size(), 2);
        EXPECT_EQ (entries[0].title, "First");
        EXPECT_EQ (entries[1].title, "Second");
        EXPECT_EQ (entries[1].publicNotes, c.read);
    }

    // A reply of nothing but such bytes grows threefold, well within the bound.
    std::string many ("[{\"id\":1,\"public_notes\":\"");
    // Each 0xe9 byte becomes a three-byte replacement character, so about 1 MB of input grows to
    // about 3 MB, under the sixteenfold bound.
    many.append (1000000, '\xe9');
    many += "\"}]";
    juce::Array<RecordingDetails> entries;
    ASSERT_TRUE (readBytes (many, entries).wasOk());
    ASSERT_EQ (entries.size(), 1);
    // length() counts characters, so one replacement per input byte gives exactly 1,000,000.
    EXPECT_EQ (entries[0].publicNotes.length(), 1000000);
}

TEST (EntryListReader, ElementsThatAreNoRecordingWithAnIdAreLeftOutAndCounted)
{
    struct Case { const char* name; const char* element; int entriesLeftOut; int releasesLeftOut; int releases; };
    // In "a release without id" the first entry keeps release 2 and the second keeps only release
    // 9, so releases is 2, while the nameless release and the number 3 make 2 releases left out.
    const Case cases[] = {
        { "an array",                   R"([{"id":5}])", 1, 0, 1 },
        { "a number",                   "42", 1, 0, 1 },
        { "nested arrays",              "[[[[[]]]],[]]", 1, 0, 1 },
        { "an object without id",       R"({"hashid":"h5","title":"Nameless","albums":[{"id":7,"album_title":"R"}]})", 1, 0, 1 },
        { "one without id nor releases with one", R"({"title":"Nameless","albums":[{"album_title":"R"},5]})", 1, 0, 1 },
        { "an object of unknown keys",  R"({"colour":"red","size":3})", 1, 0, 1 },
        { "an id that is empty",        R"({"id":"  ","title":"Blank"})", 1, 0, 1 },
        { "an id too large to hold",    R"({"id":1e400,"title":"Out of range"})", 1, 0, 1 },
        { "a release without id",       R"({"id":6,"title":"Kept","albums":[{"album_title":"No Id"},3,{"id":9,"album_title":"R9"}]})", 0, 2, 2 },
        { "a release id too large",     R"({"id":6,"title":"Kept","albums":[{"id":-1e400,"album_title":"Out"},{"id":9,"album_title":"R9"}]})", 0, 1, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every reply starts with a valid recording that has one release, so entries[0] always
        // exists and every case counts at least one release.
        std::string reply = std::string (R"([{"id":1,"hashid":"h1","title":"Real","albums":[{"id":2,"hashid":"r2","album_title":"Roads"}]},)")
                            + c.element + "]";
        juce::Array<RecordingDetails> entries;
        juce::Array<juce::Array<Album>> albums;
        // Both counts start at -1, so a pass shows the reader writes them even when nothing is
        // left out.
        EntryListReader::LeftOut leftOut { -1, -1 };

        ASSERT_TRUE (EntryListReader::read (reply, entries, albums, &leftOut).wasOk());
        EXPECT_EQ (leftOut.entries, c.entriesLeftOut);
        EXPECT_EQ (leftOut.releases, c.releasesLeftOut);

        int releases = 0;

        for (int i = 0; i < entries.size(); ++i)
        {
            // Only a non-blank id may come through, for recordings and releases alike.
            EXPECT_TRUE (entries[i].id.trim().isNotEmpty());

            for (const auto& album : albums[i])
            {
                EXPECT_TRUE (album.id.trim().isNotEmpty());
                ++releases;
            }
        }

        EXPECT_EQ (entries[0].title, "Real");
        EXPECT_EQ (releases, c.releases);
    }
}

TEST (EntryListReader, ANumberThatNoDoubleHoldsCostsAtMostItsFieldOrItsEntry)
{
    const std::string manyDigits (400, '9');

    struct Case
    {
        const char* name;
        std::string fields;         // of the second of three entries
        bool kept;                  // the entry is read
        juce::String title, tempo, isPublic;
        // Most cases expect the id as written, "2"; only the many-digit id overrides it.
        juce::String id = "2";
    };

    // An out-of-range number in a shown field keeps the reply's own text, "1e400" or "-1E+400";
    // one a double holds is printed from the double, as 1.234567890123457e29 or 0.0 for 1e-400. In
    // an unused field, a credit or a flag it reads empty, and only as the id does it cost the
    // entry.
    const Case cases[] = {
        { "in an unused field",     R"("id":2,"title":"Two","colour":1e400)",   true,  "Two", "", "" },
        { "in a credit",            R"("id":2,"title":"Two","professionals":[{"name":"Bo","ipi_cae":1e400}])", true, "Two", "", "" },
        { "in a shown field",       R"("id":2,"title":1e400,"tempo":-1E+400)",   true,  "1e400", "-1E+400", "" },
        { "too many digits",        R"("id":2,"title":"Two","tempo":)" + manyDigits, true, "Two", juce::String (manyDigits), "" },
        { "in a flag",              R"("id":2,"title":"Two","is_public":1e400)", true,  "Two", "", "" },
        { "as the id",              R"("id":1e400,"title":"Two")",              false, {}, {}, {} },
        // An id is the reply's own digits, of any length.
        { "as the id, many digits", R"("id":)" + manyDigits + R"(,"title":"Two")", true, "Two", "", "", juce::String (manyDigits) },
        { "a long whole number",    R"("id":2,"title":"Two","tempo":123456789012345678901234567890)", true, "Two", "1.234567890123457e29", "" },
        { "a number near nothing",  R"("id":2,"title":"Two","tempo":1e-400)",   true,  "Two", "0.0", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The entry under test sits between two good ones, so the checks on the first and last
        // show a bad number does not spill into its neighbours.
        std::string reply = R"([{"id":1,"title":"One","is_public":1},{)" + c.fields + R"(},{"id":3,"title":"Three","albums":[{"id":4,"album_title":"R"}]}])";
        juce::Array<RecordingDetails> entries;
        juce::Array<juce::Array<Album>> albums;
        EntryListReader::LeftOut leftOut { -1, -1 };

        const auto result = EntryListReader::read (reply, entries, albums, &leftOut);
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        // A dropped entry shrinks the list to two and adds one to leftOut.entries.
        ASSERT_EQ (entries.size(), c.kept ? 3 : 2);
        EXPECT_EQ (leftOut.entries, c.kept ? 0 : 1);
        EXPECT_EQ (leftOut.releases, 0);

        EXPECT_EQ (entries.getFirst().title, "One");
        EXPECT_EQ (entries.getFirst().isPublic, "1");
        EXPECT_EQ (entries.getLast().title, "Three");
        EXPECT_EQ (albums.getLast().size(), 1);

        if (c.kept)
        {
            EXPECT_EQ (entries[1].id, c.id);
            EXPECT_EQ (entries[1].title, c.title);
            EXPECT_EQ (entries[1].tempo, c.tempo);
            EXPECT_EQ (entries[1].isPublic, c.isPublic);
        }
    }
}

TEST (EntryListReader, TakesAReplyAsAListOnlyWhenItsFirstCharacterIsABracket)
{
    // Spaces, carriage returns, newlines and tabs before the bracket are skipped, and an empty
    // reply is not a list.
    EXPECT_TRUE (EntryListReader::looksLikeList (" \r\n\t[1]"));
    EXPECT_FALSE (EntryListReader::looksLikeList (R"({"message":"x"})"));
    EXPECT_FALSE (EntryListReader::looksLikeList (""));
}

TEST (EntryListReader, AWorkerAskedToStopLeavesTheListHalfReadAndEmpty)
{
    // A label's catalogue takes seconds to read: a quitting program or a
    // closed page must not wait for all of it.
    constexpr int recordings = 5000;
    // 5,000 recordings, each with one release, make a reply large enough that reading it is not
    // over at once.
    std::string catalogue ("[");

    for (int i = 0; i < recordings; ++i)
        catalogue += (i > 0 ? "," : "") + std::string (R"({"id":)") + std::to_string (i + 1) + R"(,"title":"T","albums":[{"id":1}]})";

    catalogue += "]";

    struct Reader final : public juce::Thread
    {
        Reader (const std::string& text, bool stop)
            : juce::Thread ("List Reader"), reply (text), askedToStop (stop) {}

        void run() override
        {
            // The stop request is made on the reader's own thread before read is called, and the
            // test expects read to return a failure with no entries.
            if (askedToStop)
                signalThreadShouldExit();

            result = EntryListReader::read (reply, entries, albums);
        }

        std::string reply;
        const bool askedToStop;
        juce::Result result = juce::Result::fail ("not run");
        juce::Array<RecordingDetails> entries;
        juce::Array<juce::Array<Album>> albums;
    };

    for (const auto stop : { false, true })
    {
        SCOPED_TRACE (stop ? "asked to stop" : "left to read");
        Reader reader (catalogue, stop);
        reader.startThread();
        // The bounded wait makes a reader that ignores the request fail the test rather than hang
        // it.
        ASSERT_TRUE (reader.waitForThreadToExit (WaitBounds::scaled (20000)));

        EXPECT_EQ (reader.result.failed(), stop);
        EXPECT_EQ (reader.entries.size(), stop ? 0 : recordings);
        // Even a stopped read leaves the two arrays the same size, here both empty.
        EXPECT_EQ (reader.albums.size(), reader.entries.size());
    }
}
