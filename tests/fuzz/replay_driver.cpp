// Runs a fuzz harness without libFuzzer (compilers that lack it): every seed file given,
// each of its truncations, and a fixed set of byte changes, so the harness's paths are
// walked on every build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The harness gets bytes in a block of exactly their size, as libFuzzer gives them.
void run(const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> exact(bytes);
    LLVMFuzzerTestOneInput(exact.data(), exact.size());
}

void replay(const std::vector<uint8_t>& seed) {
    run(seed);
    for (size_t length = 0; length < seed.size(); ++length) {
        run(std::vector<uint8_t>(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)));
    }
    // Byte changes that reach sizes and ids: all ones, zero, one more, the top bit.
    std::vector<uint8_t> changed = seed;
    for (size_t at = 0; at < seed.size(); ++at) {
        for (const uint8_t value : {uint8_t{0xFF}, uint8_t{0x00}, static_cast<uint8_t>(seed[at] + 1),
                                    static_cast<uint8_t>(seed[at] ^ 0x80)}) {
            changed[at] = value;
            run(changed);
        }
        changed[at] = seed[at];
    }
}

}  // namespace

int main(int argc, char** argv) {
    size_t seeds = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        } else {
            files.emplace_back(argv[i]);
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read seed '%s'\n", file.c_str());
                return 1;
            }
            replay(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
            ++seeds;
        }
    }
    std::printf("replayed %zu seeds with their truncations and byte changes\n", seeds);
    return seeds > 0 ? 0 : 1;
}
