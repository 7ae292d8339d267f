#include "reports/CreditReport.h"

#include "VellumBinaryData.h"

#include <benchmark/benchmark.h>

namespace
{
    Recording recordWithParticipants (int count)
    {
        Recording r;
        r.details.artistName = "The Night Owls";
        r.details.title = "Harbour Lights";
        r.details.releaseTitle = "Coastline";
        r.details.sourceFormat = "PCM(WAV)";
        r.details.sourceSampleRate = "96";
        r.details.sourceBitDepth = "24";

        for (int i = 1; i <= count; ++i)
        {
            Participant p;
            p.name = "Participant " + juce::String (i);
            p.role = { "Engineer", "Mixing Engineer" };
            p.email = "participant" + juce::String (i) + "@studio.example.com";
            p.address1 = "12 Quay Street";
            p.city = "Bristol";
            p.country = "United Kingdom";
            p.ipiCae = "00123456789";
            r.participants.add (p);
        }

        return r;
    }
}

// Lays out and writes the whole report of a record with forty participants
// (twelve pages, each picture embedded once, compressed once per run) to a
// file; "file_bytes" is the size of the report.
static void CreditReportWriteFortyParticipants (benchmark::State& state)
{
    const auto record = recordWithParticipants (40);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("vellum-bench-report", ".pdf");
    const auto path = file.getFullPathName();

    for (auto _ : state)
    {
        CreditReport report (record);

        if (! report.write (path.toRawUTF8()))
            state.SkipWithError ("the report could not be written");
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * file.getSize());
    state.counters["file_bytes"] = (double) file.getSize();
    file.deleteFile();
}

BENCHMARK (CreditReportWriteFortyParticipants)->Unit (benchmark::kMillisecond);

// Compresses the pixels of the largest report picture (1200 x 300), which the
// first report of a run does once for each of its three pictures;
// "compressed_bytes" is what the file then holds of it.
static void PdfCompressReportHeaderPicture (benchmark::State& state)
{
    const auto picture = juce::ImageCache::getFromMemory (VellumBinaryData::ReportHeader_jpg,
                                                          VellumBinaryData::ReportHeader_jpgSize);
    const auto rows = PdfDocument::rowsOfJuceImage (picture);
    std::size_t compressedBytes = 0;

    for (auto _ : state)
    {
        const auto pixels = PdfDocument::compressPixels (rows);
        compressedBytes = pixels.compressed.size();
        benchmark::DoNotOptimize (compressedBytes);
    }

    state.counters["compressed_bytes"] = (double) compressedBytes;
}

BENCHMARK (PdfCompressReportHeaderPicture)->Unit (benchmark::kMillisecond);
