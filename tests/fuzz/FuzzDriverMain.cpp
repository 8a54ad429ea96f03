// Stand-alone driver for fuzz targets in the normal build: first every file of the corpus
// folders named after the count, then N pseudo-random inputs (fixed seed, so a failure
// repeats) of mixed sizes, built by mutating earlier inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    for (int a = 2; a < argc; ++a) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[a], error)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
    std::mt19937 rng(1);
    std::vector<uint8_t> buf;
    for (long i = 0; i < runs; ++i) {
        const int op = int(rng() % 4);
        if (op == 0 || buf.empty()) {
            buf.resize(rng() % 512);
            for (auto& b : buf)
                b = uint8_t(rng());
        } else if (op == 1) {
            buf[rng() % buf.size()] = uint8_t(rng());
        } else if (op == 2) {
            buf.resize(rng() % (buf.size() + 1));
        } else {
            buf.insert(buf.begin() + long(rng() % (buf.size() + 1)), uint8_t(rng()));
        }
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
    return 0;
}
