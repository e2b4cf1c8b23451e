// Runs a fuzz target's entry function over kept inputs without libFuzzer: every file named, and
// every file in every folder named (in name order). A crash or a failed check ends the run as it
// would end the fuzzer; the inputs that once crashed a target are replayed this way by ctest.
#include "fuzzsupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        if (fs::is_directory(path)) {
            std::vector<fs::path> inFolder;
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                    inFolder.push_back(entry.path());
            std::sort(inFolder.begin(), inFolder.end());
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        } else if (fs::exists(path)) {
            files.push_back(path);
        }
        // A folder that does not exist yet holds no inputs: targets start without regressions.
    }
    int run = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        std::cout << "RUN  " << file.string() << std::endl;
        LLVMFuzzerTestOneInput(data, bytes.size());
        ++run;
    }
    std::cout << run << " inputs replayed\n";
    return 0;
}
