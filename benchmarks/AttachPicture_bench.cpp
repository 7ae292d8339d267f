#include "documents/PictureReader.h"
#include "publishing/PathHash.h"
#include "support/LargePictures.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{
    /** A phone photo of 8000 by 6000 pixels (48 megapixels) with the grain
        of a real one: some 20 MB as a JPEG; as a PNG, whose every byte of
        grain costs, less grain so that it stays within 64 MiB. Made once and
        kept in the temporary folder for later runs. */
    juce::File photo (bool jpeg)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vellum-benchmark-pictures");
        const auto file = folder.getChildFile (jpeg ? "grainy-8000x6000.jpg" : "grainy-8000x6000.png");

        if (! file.existsAsFile() && folder.createDirectory())
            (jpeg ? LargePictures::writeJpeg : LargePictures::writePng) (file, 8000, 6000, jpeg ? 12 : 1);

        return file;
    }

    /** A field of /proc/self/status in kilobytes: VmHWM, the peak resident size. */
    double statusKilobytes (const std::string& field)
    {
        std::ifstream status ("/proc/self/status");
        std::string line;

        while (std::getline (status, line))
            if (line.rfind (field + ":", 0) == 0)
                return std::stod (line.substr (field.size() + 1));

        return 0;
    }

    /** Lets the peak resident size start again from what is resident now. */
    void resetPeakMemory()
    {
        std::ofstream ("/proc/self/clear_refs") << "5";
    }
}

// What "Attach Image" does with a chosen picture: read it as a regular file,
// decode it at a reduced scale into the thumbnail, and make its path hash.
static void BM_AttachPicture (benchmark::State& state)
{
    const auto jpeg = state.range (0) == 1;
    const auto file = photo (jpeg);
    double peakGrowthKb = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        resetPeakMemory();
        const auto before = statusKilobytes ("VmRSS");
        state.ResumeTiming();

        const auto picture = PictureReader::read (file);
        const auto hash = computePathHash (picture);

        state.PauseTiming();
        peakGrowthKb = juce::jmax (peakGrowthKb, statusKilobytes ("VmHWM") - before);

        if (! picture.isDecoded())
            state.SkipWithError ("the photo was not decoded");

        benchmark::DoNotOptimize (hash);
        state.ResumeTiming();
    }

    state.SetLabel (jpeg ? "8000x6000 JPEG" : "8000x6000 PNG");
    state.counters["file_MiB"] = (double) file.getSize() / (1024.0 * 1024.0);
    state.counters["peak_growth_MiB"] = peakGrowthKb / 1024.0;
}

BENCHMARK (BM_AttachPicture)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond)->Iterations (5);
