#include "service/EntryListReader.h"

#include "documents/JsonGuard.h"
#include "service/JsonReply.h"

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

    /** The text of a string value, read by the rules of every reply
        (JsonReply::unescape): a lone surrogate or "\u0000" costs only its
        character, and a string is never cut short. */
    juce::String stringOf (od::value value, MemoryBudget& budget)
    {
        auto token = value.raw_json_token();

        while (! token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
            token.remove_suffix (1);

        if (token.size() < 2 || token.front() != '"' || token.back() != '"')
            throw Refusal { unreadable };

        if (token.size() == 2)
            return {};

        budget.spend (token.size() + 32);
        juce::String text;

        if (! JsonReply::unescape (token.data() + 1, token.size() - 2, text))
            throw Refusal { unreadable };

        return text;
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
                return { stringOf (value, budget) };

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

    /** A flag, whose value is a number: one too large to hold stands for
        none. */
    juce::String numberText (od::value value, MemoryBudget& budget)
    {
        auto read = textOf (value, budget);
        return read.heldAsWritten ? juce::String() : read.text;
    }

    /** An id, as every reply's ids are read (JsonReply::idOf): a string as it
        is, an integer as its own digits, of any length; anything else (true,
        false, -0, a fraction, an exponent) is no id, and reads as none. */
    juce::String idText (od::value value, MemoryBudget& budget)
    {
        switch (take (value.type()))
        {
            case od::json_type::string:
                return stringOf (value, budget);

            case od::json_type::number:
            {
                auto token = value.raw_json_token();

                while (! token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
                    token.remove_suffix (1);

                if (! isJsonNumber (token))
                    throw Refusal { unreadable };

                if (! JsonReply::isIdNumber (token))
                    return {};

                budget.spend (token.size() + 32);
                return juce::String::fromUTF8 (token.data(), (int) token.size());
            }

            case od::json_type::boolean:
            case od::json_type::null:
            case od::json_type::object:
            case od::json_type::array:
                break;
        }

        return {};
    }

    /** The name of an object's member, read as its string values are. */
    std::string keyOf (od::field& field)
    {
        const auto* start = field.key().raw();
        auto* end = start;

        // The parser found the string closed; its escapes keep no quote open.
        while (*end != '"')
            end += *end == '\\' ? 2 : 1;

        const std::string_view raw (start, (size_t) (end - start));

        if (raw.find ('\\') == std::string_view::npos)
            return std::string (raw);

        juce::String name;

        if (! JsonReply::unescape (raw.data(), raw.size(), name))
            throw Refusal { unreadable };

        return name.toStdString();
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
            const auto key = keyOf (field);
            auto value = field.value();

            if      (key == "album_title")   album.albumTitle = fieldText (value, budget).trim();
            else if (key == "artist_name")   album.artistName = fieldText (value, budget).trim();
            else if (key == "release_date")  album.releaseDate = fieldText (value, budget);
            else if (key == "notes")         album.notes = fieldText (value, budget);
            else if (key == "id")            album.id = idText (value, budget);
            else if (key == "hashid")        album.hashid = idText (value, budget);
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
            const auto key = keyOf (field);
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
            enum Kind { text, flag, id };
            struct Key { std::string_view name; Setter set; Kind kind = text; };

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
                { "id",                [] (RecordingDetails& r, const juce::String& v) { r.id = v; }, id },
                { "hashid",            [] (RecordingDetails& r, const juce::String& v) { r.hashid = v; }, id },
                { "verification_type", [] (RecordingDetails& r, const juce::String& v) { r.setVerificationType (v); } },
                { "is_searchable",     [] (RecordingDetails& r, const juce::String& v) { r.setIsSearchable (v); }, flag },
                { "is_public",         [] (RecordingDetails& r, const juce::String& v) { r.setIsPublic (v); }, flag },
                { "is_locked",         [] (RecordingDetails& r, const juce::String& v) { r.setIsLocked (v); }, flag },
                // The service sends a date and a time; the entry shows the date only.
                { "created_at",        [] (RecordingDetails& r, const juce::String& v) { r.createdAt = v.upToFirstOccurrenceOf (" ", false, false); } },
                { "is_viewable",       [] (RecordingDetails& r, const juce::String& v) { r.setIsViewable (v); }, flag },
            };

            for (const auto& k : keys)
            {
                if (k.name == key)
                {
                    k.set (d, k.kind == id ? idText (value, budget) : k.kind == flag ? numberText (value, budget) : fieldText (value, budget));
                    break;
                }
            }
        }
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
        // byte reads as a replacement character instead, as in every reply.
        if (! simdjson::validate_utf8 (reply.data(), reply.size()))
        {
            auto repaired = JsonReply::validUtf8 (reply.data(), reply.size(), simdjson::SIMDJSON_PADDING);
            budget.spend (repaired.capacity());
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
