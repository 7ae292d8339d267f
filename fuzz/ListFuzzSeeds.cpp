// Writes the seed corpus of the list fuzzer: entry lists as the service sends
// them, and the hostile ones the reader must take or refuse whole.

#include "SeedFolder.h"

#include <string>

int main (int argc, char** argv)
{
    // The callback reports whether every seed was written into the folder it is given.
    return writeSeedsInto (argc, argv, [] (const juce::File& folder)
    {
        // Each seed pairs a file name with the reply's bytes; size() gives the length written. The
        // seeds range from a well-formed list and an empty one to wrong element types, a trailing
        // bracket, numbers too large for a double and an error object in place of a list.
        const std::pair<const char*, std::string> seeds[] = {
            { "entries.json", R"([{"id":1,"hashid":"k3","title":" Night Drive ","artist_name":"Ada Lane","isrc":"","is_public":1,"is_locked":0,"created_at":"2026-01-02 10:00:00",
    "professionals":[{"name":"Bo","role":"Guitar","hashid":"p1"}],"equipment":[{"name":"Neve"}],
    "albums":[{"id":4,"hashid":"a9","album_title":"Roads","artist_name":"Ada Lane","release_date":"2026-01-01","is_searchable":1}]},
    {"id":"2","hashid":"k4","title":"Morning","public_notes":"caf\u00e9 \"live\"","albums":[]}])" },
            { "empty.json", "[]" },
            { "latin1.json", "[{\"id\":1,\"title\":\"Caf\xe9\",\"private_notes\":\"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\"}]" },
            { "hostile-elements.json", R"([[1],42,[[[[]]]],{"title":"no id"},{"id":"  "},{"id":3,"albums":[1,{"album_title":"no id"},{"id":5}]}])" },
            { "trailing.json", R"([{"id":1}]])" },
            { "numbers.json", R"([{"id":123456789012345678,"tempo":120.5,"grid":-3,"is_explicit":true,"title":null,"moods":{"a":1}}])" },
            { "numbers-out-of-range.json", R"([{"id":1,"tempo":1e400,"title":-1E+400,"is_public":1e400,"colour":1e400},{"id":1e400,"title":"Gone"},)"
                                           R"({"id":3,"grid":123456789012345678901234567890,"albums":[{"id":1e-400},{"id":9e999,"album_title":"Gone"}]}])" },
            { "error.json", R"({"response":401,"message":"Unauthenticated."})" },
        };

        for (const auto& [name, text] : seeds)
            if (! folder.getChildFile (name).replaceWithData (text.data(), text.size()))
                return false;

        return true;
    });
}
