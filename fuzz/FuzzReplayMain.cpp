// A plain main for a fuzzer's entry point, built into the test suite with the
// project's own compiler and libraries: it feeds the entry point every file
// of the folders (or the files) named on its command line, in name order, as
// libFuzzer would feed it one input. A property that fails aborts, and with
// it the test; so does an input the entry point cannot take safely, under the
// sanitizers' build.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);
extern "C" __attribute__ ((weak)) int LLVMFuzzerInitialize (int* argc, char*** argv);

namespace
{
    std::vector<std::filesystem::path> inputsOf (const std::filesystem::path& named)
    {
        std::vector<std::filesystem::path> inputs;

        if (std::filesystem::is_directory (named))
        {
            for (const auto& entry : std::filesystem::directory_iterator (named))
                if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                    inputs.push_back (entry.path());

            std::sort (inputs.begin(), inputs.end());
        }
        else if (std::filesystem::is_regular_file (named))
        {
            inputs.push_back (named);
        }

        return inputs;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }

    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize (&argc, &argv);

    int replayed = 0;

    for (int i = 1; i < argc; ++i)
    {
        for (const auto& input : inputsOf (argv[i]))
        {
            std::ifstream file (input, std::ios::binary);
            const std::string bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());

            std::printf ("%s (%zu bytes)\n", input.string().c_str(), bytes.size());
            std::fflush (stdout);
            LLVMFuzzerTestOneInput (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());
            ++replayed;
        }
    }

    std::printf ("%d inputs replayed\n", replayed);

    // A fuzzer without a single input to replay tests nothing.
    return replayed > 0 ? 0 : 1;
}
