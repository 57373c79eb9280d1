// Runs a fuzz harness without libFuzzer (compilers that lack it): every seed file given,
// each of its truncations, and a fixed set of byte changes, so the harness's paths are
// walked on every build. A harness whose every input runs a cockpit is given
// --positions=N first: then at most N truncation lengths and N changed bytes per seed,
// spread evenly over it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The harness gets bytes in a block of exactly their size, as libFuzzer gives them.
void run(const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> exact(bytes);
    LLVMFuzzerTestOneInput(exact.data(), exact.size());
}

// 0, 1, ... size - 1, or count of them spread evenly when count is smaller (0: all).
std::vector<size_t> positions(size_t size, size_t count) {
    std::vector<size_t> chosen;
    const size_t taken = count == 0 || count > size ? size : count;
    for (size_t k = 0; k < taken; ++k) chosen.push_back(k * size / taken);
    return chosen;
}

void replay(const std::vector<uint8_t>& seed, size_t count) {
    run(seed);
    for (const size_t length : positions(seed.size(), count)) {
        run(std::vector<uint8_t>(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)));
    }
    // Byte changes that reach sizes and ids: all ones, zero, one more, the top bit.
    std::vector<uint8_t> changed = seed;
    for (const size_t at : positions(seed.size(), count)) {
        for (const uint8_t value :
             {uint8_t{0xFF}, uint8_t{0x00}, static_cast<uint8_t>(seed[at] + 1),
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
    size_t count = 0;
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]).starts_with("--positions=")) {
        count = std::strtoul(argv[1] + std::strlen("--positions="), nullptr, 10);
        first = 2;
    }
    for (int i = first; i < argc; ++i) {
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
            replay(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), count);
            ++seeds;
        }
    }
    std::printf("replayed %zu seeds with their truncations and byte changes\n", seeds);
    return seeds > 0 ? 0 : 1;
}
