#include "service/EntryListReader.h"

#include "documents/JsonGuard.h"

#include <simdjson.h>

#include <string_view>

namespace
{
    namespace od = simdjson::ondemand;

    /** Thrown inside the reader to leave it with a reason. */
    struct Refusal
    {
        const char* reason;
    };

    const char* const unreadable = "it is not a list of entries in JSON";

    /** A list of a large account takes seconds: a worker that is asked to
        stop (the page closes, the program quits) leaves it half-read. */
    void stopIfAsked()
    {
        if (juce::Thread::currentThreadShouldExit())
            throw Refusal { "it was left half-read when its reader was asked to stop" };
    }

    /** The value of a result, or a refusal when the text could not give it. */
    template <typename Value>
    Value take (simdjson::simdjson_result<Value>&& result)
    {
        Value value {};

        if (std::move (result).get (value) != simdjson::SUCCESS)
            throw Refusal { unreadable };

        return value;
    }

    /** The memory that the records take, held against the reply's size. */
    class MemoryBudget
    {
    public:
        explicit MemoryBudget (size_t replySize)
            : limit (JsonGuard::memoryAllowance + (juce::int64) JsonGuard::maximumMemoryFactor * (juce::int64) replySize)
        {
        }

        void spend (size_t bytes)
        {
            used += (juce::int64) bytes;

            if (used > limit)
                throw Refusal { "it would take more than 16 times its size in memory to read" };
        }

    private:
        const juce::int64 limit;
        juce::int64 used = 0;
    };

    /** True for a number as JSON writes it: an optional minus, digits
        without a leading zero, an optional fraction and exponent. */
    bool isJsonNumber (std::string_view token)
    {
        size_t i = 0;

        const auto digits = [&]
        {
            const auto start = i;

            while (i < token.size() && token[i] >= '0' && token[i] <= '9')
                ++i;

            return i > start;
        };

        if (i < token.size() && token[i] == '-')
            ++i;

        if (i < token.size() && token[i] == '0')
            ++i;
        else if (! digits())
            return false;

        if (i < token.size() && token[i] == '.')
        {
            ++i;

            if (! digits())
                return false;
        }

        if (i < token.size() && (token[i] == 'e' || token[i] == 'E'))
        {
            ++i;

            if (i < token.size() && (token[i] == '+' || token[i] == '-'))
                ++i;

            if (! digits())
                return false;
        }

        return i == token.size();
    }

    /** A value as the records take it: its text, and whether it is a number
        that no double holds, kept as the reply writes it. */
    struct Text
    {
        juce::String text;
        bool heldAsWritten = false;
    };

    /** A number that the parser cannot hold (1e400, or too many digits):
        the reply's own text of it. A value that is no JSON number at all
        makes the reply no JSON, and is refused. */
    Text numberAsWritten (od::value value, MemoryBudget& budget)
    {
        auto token = value.raw_json_token();

        while (! token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
            token.remove_suffix (1);

        if (! isJsonNumber (token))
            throw Refusal { unreadable };

        budget.spend (token.size() + 32);
        return { juce::String::fromUTF8 (token.data(), (int) token.size()), true };
    }

    /** A value read as text, as getStringProperty reads a juce::var: a string
        as it is, true and false as "1" and "0", an integer as its digits,
        another number as JUCE writes a double; null, objects and arrays as
        nothing. A number that no double holds is kept as it is written. */
    Text textOf (od::value value, MemoryBudget& budget)
    {
        switch (take (value.type()))
        {
            case od::json_type::string:
            {
                const auto text = take (value.get_string());

                if (text.empty())
                    return {};

                budget.spend (text.size() + 32);
                return { juce::String::fromUTF8 (text.data(), (int) text.size()) };
            }

            case od::json_type::boolean:
                return { take (value.get_bool()) ? "1" : "0" };

            case od::json_type::number:
            {
                int64_t integer = 0;

                if (value.get_int64().get (integer) == simdjson::SUCCESS)
                    return { juce::String (integer) };

                double number = 0;

                if (value.get_double().get (number) != simdjson::SUCCESS)
                    return numberAsWritten (value, budget);

                return { juce::var (number).toString() };
            }

            case od::json_type::null:
            case od::json_type::object:
            case od::json_type::array:
                break;
        }

        return {};
    }

    /** A text field: a number too large to hold is kept as it is written. */
    juce::String fieldText (od::value value, MemoryBudget& budget)
    {
        return textOf (value, budget).text;
    }

    /** An id or a flag, whose value is a number: one too large to hold
        stands for none, so that an id is never a number rounded or written
        otherwise than the service knows it. */
    juce::String numberText (od::value value, MemoryBudget& budget)
    {
        auto read = textOf (value, budget);
        return read.heldAsWritten ? juce::String() : read.text;
    }

    Album albumOf (od::value element, MemoryBudget& budget)
    {
        Album album;

        // A missing flag reads as empty here, though a new release has "1".
        album.isSearchable = {};
        album.isViewable = {};
        budget.spend (sizeof (Album));

        if (take (element.type()) != od::json_type::object)
            return album;

        for (auto fieldResult : take (element.get_object()))
        {
            auto field = take (std::move (fieldResult));
            const auto key = take (field.unescaped_key());
            auto value = field.value();

            if      (key == "album_title")   album.albumTitle = fieldText (value, budget).trim();
            else if (key == "artist_name")   album.artistName = fieldText (value, budget).trim();
            else if (key == "release_date")  album.releaseDate = fieldText (value, budget);
            else if (key == "notes")         album.notes = fieldText (value, budget);
            else if (key == "id")            album.id = numberText (value, budget);
            else if (key == "hashid")        album.hashid = fieldText (value, budget);
            else if (key == "primary_image") album.primaryImage = fieldText (value, budget);
            else if (key == "is_searchable") album.isSearchable = numberText (value, budget);
            else if (key == "is_viewable")   album.isViewable = numberText (value, budget);
        }

        return album;
    }

    /** Only an entry or a release with an id can be acted on. */
    bool hasId (const juce::String& id)
    {
        return id.trim().isNotEmpty();
    }

    /** One recording object: its details as recordingDetailsFromJson reads
        them, and its releases as albumsFromJson does, less those without an
        id, which releasesLeftOut counts. A later duplicate of a key wins, as
        it does in a juce::var. */
    void readEntry (od::value element, RecordingDetails& d, juce::Array<Album>& albums, MemoryBudget& budget, int& releasesLeftOut)
    {
        if (take (element.type()) != od::json_type::object)
            return;

        for (auto fieldResult : take (element.get_object()))
        {
            auto field = take (std::move (fieldResult));
            const auto key = take (field.unescaped_key());
            auto value = field.value();

            if (key == "albums")
            {
                albums.clearQuick();
                releasesLeftOut = 0;

                if (take (value.type()) == od::json_type::array)
                {
                    for (auto element : take (value.get_array()))
                    {
                        stopIfAsked();
                        auto album = albumOf (take (std::move (element)), budget);

                        if (hasId (album.id))
                            albums.add (std::move (album));
                        else
                            ++releasesLeftOut;
                    }
                }

                continue;
            }

            using Setter = void (*) (RecordingDetails&, const juce::String&);
            struct Key { std::string_view name; Setter set; bool isNumber = false; };

            static const Key keys[] = {
                { "artist_name",       [] (RecordingDetails& r, const juce::String& v) { r.artistName = v.trim(); } },
                { "title",             [] (RecordingDetails& r, const juce::String& v) { r.title = v.trim(); } },
                { "isrc",              [] (RecordingDetails& r, const juce::String& v) { r.isrc = v.trim(); } },
                { "iswc",              [] (RecordingDetails& r, const juce::String& v) { r.iswc = v.trim(); } },
                { "source_format",     [] (RecordingDetails& r, const juce::String& v) { r.setSourceFormat (v); } },
                { "source_samplerate", [] (RecordingDetails& r, const juce::String& v) { r.setSourceSampleRate (v); } },
                { "source_bitdepth",   [] (RecordingDetails& r, const juce::String& v) { r.setSourceBitDepth (v); } },
                { "mix_format",        [] (RecordingDetails& r, const juce::String& v) { r.setMixFormat (v); } },
                { "mix_samplerate",    [] (RecordingDetails& r, const juce::String& v) { r.setMixSampleRate (v); } },
                { "mix_bitdepth",      [] (RecordingDetails& r, const juce::String& v) { r.setMixBitDepth (v); } },
                { "contains_samples",  [] (RecordingDetails& r, const juce::String& v) { r.setContainsSamples (v); } },
                { "genre",             [] (RecordingDetails& r, const juce::String& v) { r.setGenre (v); } },
                { "moods",             [] (RecordingDetails& r, const juce::String& v) { r.setMoods (v); } },
                { "grid",              [] (RecordingDetails& r, const juce::String& v) { r.setGrid (v); } },
                { "record_label",      [] (RecordingDetails& r, const juce::String& v) { r.setRecordLabel (v); } },
                { "is_explicit",       [] (RecordingDetails& r, const juce::String& v) { r.setIsExplicit (v); } },
                { "key_signature",     [] (RecordingDetails& r, const juce::String& v) { r.setKeySignature (v); } },
                { "time_signature",    [] (RecordingDetails& r, const juce::String& v) { r.setTimeSignature (v); } },
                { "tempo",             [] (RecordingDetails& r, const juce::String& v) { r.setTempo (v); } },
                { "date_mastered",     [] (RecordingDetails& r, const juce::String& v) { r.setDateMastered (v); } },
                { "original_artist",   [] (RecordingDetails& r, const juce::String& v) { r.setOriginalArtist (v); } },
                { "emails",            [] (RecordingDetails& r, const juce::String& v) { r.setEmails (v); } },
                { "public_notes",      [] (RecordingDetails& r, const juce::String& v) { r.setPublicNotes (v); } },
                { "private_notes",     [] (RecordingDetails& r, const juce::String& v) { r.setPrivateNotes (v); } },
                { "id",                [] (RecordingDetails& r, const juce::String& v) { r.id = v; }, true },
                { "hashid",            [] (RecordingDetails& r, const juce::String& v) { r.hashid = v; } },
                { "verification_type", [] (RecordingDetails& r, const juce::String& v) { r.setVerificationType (v); } },
                { "is_searchable",     [] (RecordingDetails& r, const juce::String& v) { r.setIsSearchable (v); }, true },
                { "is_public",         [] (RecordingDetails& r, const juce::String& v) { r.setIsPublic (v); }, true },
                { "is_locked",         [] (RecordingDetails& r, const juce::String& v) { r.setIsLocked (v); }, true },
                // The service sends a date and a time; the entry shows the date only.
                { "created_at",        [] (RecordingDetails& r, const juce::String& v) { r.createdAt = v.upToFirstOccurrenceOf (" ", false, false); } },
                { "is_viewable",       [] (RecordingDetails& r, const juce::String& v) { r.setIsViewable (v); }, true },
            };

            for (const auto& k : keys)
            {
                if (k.name == key)
                {
                    k.set (d, k.isNumber ? numberText (value, budget) : fieldText (value, budget));
                    break;
                }
            }
        }
    }
}

namespace
{
    /** The length of the valid UTF-8 sequence at the start of bytes, or 0
        when it starts with none; invalidLength then receives how many bytes
        make its longest start of a sequence that could be valid (at least
        one), which one replacement character stands for, as the Unicode
        standard recommends. */
    size_t validSequenceLength (const unsigned char* bytes, size_t available, size_t& invalidLength)
    {
        const auto first = bytes[0];
        invalidLength = 1;

        if (first < 0x80)
            return 1;

        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;

        if (first >= 0xc2 && first <= 0xdf)       length = 2;
        else if (first == 0xe0)                   { length = 3; low = 0xa0; }
        else if (first >= 0xe1 && first <= 0xef)  { length = 3; high = first == 0xed ? 0x9f : 0xbf; }
        else if (first == 0xf0)                   { length = 4; low = 0x90; }
        else if (first >= 0xf1 && first <= 0xf3)  length = 4;
        else if (first == 0xf4)                   { length = 4; high = 0x8f; }
        else                                      return 0;

        for (size_t i = 1; i < length; ++i)
        {
            const auto byte = i < available ? bytes[i] : 0;

            if (i >= available || byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xbf))
                return 0;

            invalidLength = i + 1;
        }

        return length;
    }

    /** The reply with each invalid UTF-8 sequence replaced by U+FFFD, in a
        block with the parser's padding; the bytes it grows by are held
        against the budget before the block is made. */
    std::string withValidUtf8 (const std::string& reply, MemoryBudget& budget)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (reply.data());
        const auto size = reply.size();

        // Both passes walk the same runs of valid bytes and invalid sequences:
        // the first sizes the block, the second fills it.
        auto walk = [&] (auto&& takeValid, auto&& takeInvalid)
        {
            for (size_t i = 0; i < size;)
            {
                auto end = i;
                size_t invalidLength = 0;

                while (end < size)
                {
                    const auto length = validSequenceLength (bytes + end, size - end, invalidLength);

                    if (length == 0)
                        break;

                    end += length;
                }

                if (end > i)
                    takeValid (i, end - i);

                if (end < size)
                {
                    takeInvalid();
                    end += invalidLength;
                }

                i = end;
            }
        };

        size_t repairedSize = 0;
        walk ([&] (size_t, size_t length) { repairedSize += length; }, [&] { repairedSize += 3; });
        budget.spend (repairedSize + simdjson::SIMDJSON_PADDING);

        std::string repaired;
        repaired.reserve (repairedSize + simdjson::SIMDJSON_PADDING);
        walk ([&] (size_t start, size_t length) { repaired.append (reply, start, length); },
              [&] { repaired.append ("\xef\xbf\xbd", 3); });
        return repaired;
    }
}

bool EntryListReader::looksLikeList (const std::string& reply)
{
    for (const auto c : reply)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return c == '[';

    return false;
}

juce::Result EntryListReader::read (std::string& reply,
                                    juce::Array<RecordingDetails>& entries,
                                    juce::Array<juce::Array<Album>>& entryAlbums,
                                    LeftOut* leftOut)
{
    entries.clearQuick();
    entryAlbums.clearQuick();

    LeftOut left;

    if (leftOut != nullptr)
        *leftOut = {};

    try
    {
        MemoryBudget budget (reply.size());

        // simdjson refuses a text with a single byte that is no UTF-8; such a
        // byte reads as a replacement character instead, as it would in text.
        if (! simdjson::validate_utf8 (reply.data(), reply.size()))
        {
            auto repaired = withValidUtf8 (reply, budget);
            reply.swap (repaired);
        }

        // The parser reads past the end in wide blocks; a reply read with its
        // announced length already has the room.
        const auto size = reply.size();
        reply.reserve (size + simdjson::SIMDJSON_PADDING);

        od::parser parser;

        if (parser.allocate (size, (size_t) JsonGuard::maximumDepth) != simdjson::SUCCESS)
            throw std::bad_alloc();

        auto document = take (parser.iterate (simdjson::padded_string_view (reply.data(), size, reply.capacity())));
        auto list = take (document.get_array());

        for (auto element : list)
        {
            stopIfAsked();
            budget.spend (sizeof (RecordingDetails) + sizeof (juce::Array<Album>));

            RecordingDetails details ({}, {});
            juce::Array<Album> albums;
            int releasesLeftOut = 0;
            readEntry (take (std::move (element)), details, albums, budget, releasesLeftOut);

            // An element that is no recording with an id would be a row that
            // every action sends with an empty id. It counts once, whatever
            // releases it held.
            if (! hasId (details.id))
            {
                ++left.entries;
                continue;
            }

            left.releases += releasesLeftOut;

            entries.add (std::move (details));
            entryAlbums.add (std::move (albums));
        }

        // "[...]]" or a second value is no list the service sent whole.
        if (const char* rest = nullptr; document.current_location().get (rest) == simdjson::SUCCESS)
            throw Refusal { "it holds more after the end of the list" };
    }
    catch (const Refusal& refusal)
    {
        entries.clear();
        entryAlbums.clear();
        return juce::Result::fail (refusal.reason);
    }
    catch (const std::bad_alloc&)
    {
        entries.clear();
        entryAlbums.clear();
        return juce::Result::fail ("it is too large to read");
    }

    if (leftOut != nullptr)
        *leftOut = left;

    return juce::Result::ok();
}
