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

    /** A value read as text, as getStringProperty reads a juce::var: a string
        as it is, true and false as "1" and "0", an integer as its digits,
        another number as JUCE writes a double; null, objects and arrays as
        nothing. */
    juce::String textOf (od::value value, MemoryBudget& budget)
    {
        switch (take (value.type()))
        {
            case od::json_type::string:
            {
                const auto text = take (value.get_string());

                if (text.empty())
                    return {};

                budget.spend (text.size() + 32);
                return juce::String::fromUTF8 (text.data(), (int) text.size());
            }

            case od::json_type::boolean:
                return take (value.get_bool()) ? "1" : "0";

            case od::json_type::number:
            {
                int64_t integer = 0;

                if (value.get_int64().get (integer) == simdjson::SUCCESS)
                    return juce::String (integer);

                double number = 0;

                if (value.get_double().get (number) != simdjson::SUCCESS)
                    throw Refusal { "it holds a number too long to read" };

                return juce::var (number).toString();
            }

            case od::json_type::null:
            case od::json_type::object:
            case od::json_type::array:
                break;
        }

        return {};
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

            if      (key == "album_title")   album.albumTitle = textOf (value, budget).trim();
            else if (key == "artist_name")   album.artistName = textOf (value, budget).trim();
            else if (key == "release_date")  album.releaseDate = textOf (value, budget);
            else if (key == "notes")         album.notes = textOf (value, budget);
            else if (key == "id")            album.id = textOf (value, budget);
            else if (key == "hashid")        album.hashid = textOf (value, budget);
            else if (key == "primary_image") album.primaryImage = textOf (value, budget);
            else if (key == "is_searchable") album.isSearchable = textOf (value, budget);
            else if (key == "is_viewable")   album.isViewable = textOf (value, budget);
        }

        return album;
    }

    /** One recording object: its details as recordingDetailsFromJson reads
        them, and its releases as albumsFromJson does. A later duplicate of a
        key wins, as it does in a juce::var. */
    void readEntry (od::value element, RecordingDetails& d, juce::Array<Album>& albums, MemoryBudget& budget)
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

                if (take (value.type()) == od::json_type::array)
                    for (auto album : take (value.get_array()))
                        albums.add (albumOf (take (std::move (album)), budget));

                continue;
            }

            using Setter = void (*) (RecordingDetails&, const juce::String&);
            struct Key { std::string_view name; Setter set; };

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
                { "id",                [] (RecordingDetails& r, const juce::String& v) { r.id = v; } },
                { "hashid",            [] (RecordingDetails& r, const juce::String& v) { r.hashid = v; } },
                { "verification_type", [] (RecordingDetails& r, const juce::String& v) { r.setVerificationType (v); } },
                { "is_searchable",     [] (RecordingDetails& r, const juce::String& v) { r.setIsSearchable (v); } },
                { "is_public",         [] (RecordingDetails& r, const juce::String& v) { r.setIsPublic (v); } },
                { "is_locked",         [] (RecordingDetails& r, const juce::String& v) { r.setIsLocked (v); } },
                // The service sends a date and a time; the entry shows the date only.
                { "created_at",        [] (RecordingDetails& r, const juce::String& v) { r.createdAt = v.upToFirstOccurrenceOf (" ", false, false); } },
                { "is_viewable",       [] (RecordingDetails& r, const juce::String& v) { r.setIsViewable (v); } },
            };

            for (const auto& k : keys)
            {
                if (k.name == key)
                {
                    k.set (d, textOf (value, budget));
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
                                    juce::Array<juce::Array<Album>>& entryAlbums)
{
    entries.clearQuick();
    entryAlbums.clearQuick();

    // The parser reads past the end in wide blocks; a reply read with its
    // announced length already has the room.
    const auto size = reply.size();
    reply.reserve (size + simdjson::SIMDJSON_PADDING);

    try
    {
        od::parser parser;

        if (parser.allocate (size, (size_t) JsonGuard::maximumDepth) != simdjson::SUCCESS)
            throw std::bad_alloc();

        auto document = take (parser.iterate (simdjson::padded_string_view (reply.data(), size, reply.capacity())));
        auto list = take (document.get_array());
        MemoryBudget budget (size);

        for (auto element : list)
        {
            budget.spend (sizeof (RecordingDetails) + sizeof (juce::Array<Album>));

            RecordingDetails details ({}, {});
            juce::Array<Album> albums;
            readEntry (take (std::move (element)), details, albums, budget);

            entries.add (std::move (details));
            entryAlbums.add (std::move (albums));
        }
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

    return juce::Result::ok();
}
