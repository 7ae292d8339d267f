// Writes the seed corpus of the reply fuzzer: replies as the service sends them.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;

    const std::pair<const char*, const char*> seeds[] = {
        { "login.json", R"({"response_code":200,"response_message":"Logged in.","token":"3f9a","user":{"id":17,"first_name":"Ada","last_name":"Lane","email":"ada@vellum.test","image":"https://x/a.png"}})" },
        { "failed-login.json", R"({"response_code":401,"response_message":"These credentials do not match our records."})" },
        { "entries.json", R"([{"id":1,"hashid":"k3","title":"Night Drive","artist_name":"Ada Lane","isrc":"","is_public":1,"is_locked":0,"created_at":"2026-01-02 10:00:00",
"professionals":[{"name":"Bo","role":"Guitar","hashid":"p1","isni":"0000000121032683","ipi_cae":""}],"equipment":[{"name":"Neve"}],
"albums":[{"id":4,"hashid":"a9","album_title":"Roads","track_number":3,"disc_number":1,"release_date":"2026-01-01","upc_ean":"123456789012"}]},{}])" },
        { "upload.json", R"({"id":12,"hashid":"r12","artist_name":"Ada","professionals":[{"name":"Bo","hashid":"p1"}],"albums":[{"hashid":"a9","album_title":"Roads"}]})" },
        { "version.json", R"({"response":426,"response_text":"Get 2.1","link":"https:\/\/example.org\/get"})" },
        { "delete.json", R"({"response":"200","message":"Deleted."})" },
        { "numbers.json", R"([0,-1,1.5e-7,-2.5E+9,123456789012345678,0.30000000000000004,true,false,null,'single'])" },
        // Once a finding: the password after a backslash, read as a form feed and "uzz-password".
        { "password-after-a-backslash.txt", R"(\fuzz-password)" },
        // Once a finding: an overlong NUL, which JUCE took for UTF-8 and then
        // copied past the end of a string.
        { "overlong-nul.txt", "[o\xc0\x80\"\":17\x1b\x06" },
    };

    for (const auto& [name, text] : seeds)
        if (! folder.getChildFile (name).replaceWithData (text, std::strlen (text)))
            return 1;

    return 0;
}
