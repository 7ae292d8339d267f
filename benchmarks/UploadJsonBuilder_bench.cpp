#include "service/UploadJsonBuilder.h"

#include <benchmark/benchmark.h>

namespace
{
    // A typical record: twenty people with two roles each, four studio
    // sessions, ten pieces of equipment and one release.
    Recording typicalRecording()
    {
        Recording r;
        auto& d = r.details;
        d.artistName = "The Lanterns";
        d.title = "Night Drive";
        d.isrc = "USABC2400001";
        d.genre = "Rock";
        d.sourceFormat = "PCM(WAV)";
        d.sourceSampleRate = "96";
        d.sourceBitDepth = "24";
        d.publicNotes = "Recorded live to tape over three days.";
        d.duration = "PT3M20S";
        d.verificationType = "{\"authorizing_agent\":\"1\"}";
        d.isPublic = d.isSearchable = d.isViewable = "1";
        d.isLocked = "0";

        Album album;
        album.albumTitle = "Night Drive";
        album.artistName = "The Lanterns";
        album.releaseDate = "2024-07-";
        album.trackNumber = "3";
        r.albums.add (album);

        for (int i = 0; i < 20; ++i)
        {
            Participant p;
            p.name = "Participant " + juce::String (i);
            p.isni = "000000012103268" + juce::String (i % 10);
            p.email = "p" + juce::String (i) + "@example.com";
            p.city = "Lisbon";
            p.country = "Portugal";
            p.role = { "Engineer", "Mixing Engineer" };
            p.additionalRoles.add ({ "Production", "Producer" });
            r.participants.add (p);
        }

        for (int i = 0; i < 4; ++i)
        {
            Participant studio;
            studio.name = "Studio " + juce::String (i);
            studio.city = "Porto";
            studio.role = { "Studio", "Mixing Session" };
            r.participants.add (studio);
        }

        for (int i = 0; i < 10; ++i)
            r.equipment.add ("Equipment " + juce::String (i));

        return r;
    }
}

static void BM_UploadJsonOfTypicalRecord (benchmark::State& state)
{
    const auto recording = typicalRecording();
    size_t bytes = 0;

    for (auto _ : state)
    {
        UploadJsonBuilder builder (recording);
        const auto text = builder.toJsonString ("17");
        bytes = text.getNumBytesAsUTF8();
        benchmark::DoNotOptimize (text);
    }

    state.counters["bytes"] = (double) bytes;
}

BENCHMARK (BM_UploadJsonOfTypicalRecord)->Unit (benchmark::kMicrosecond);
