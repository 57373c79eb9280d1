// libFuzzer harness for the RIFF reader: the load sequence of the module's sound routines,
// the decoding an accepting output does, then a walk of descend, ascend and read steps
// steered by the input's first bytes. Everything must stay inside the input's bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/posix/riff_reader.h"
#include "platform/posix/wave_format.h"

namespace {

using orvex::platform::MemoryRiffFile;

constexpr uint32_t wave_form = PLATFORM_FOURCC('W', 'A', 'V', 'E');
constexpr uint32_t info_form = PLATFORM_FOURCC('I', 'N', 'F', 'O');
constexpr uint32_t format_id = PLATFORM_FOURCC('f', 'm', 't', ' ');
constexpr uint32_t data_id = PLATFORM_FOURCC('d', 'a', 't', 'a');

// What sound_load_wave_resource asks of the reader, and what a device then does with it.
void load_as_the_module_does(std::span<const uint8_t> bytes) {
    MemoryRiffFile file(bytes);
    PLATFORM_CHUNK_INFO riff{};
    riff.form_type = wave_form;
    if (file.descend(riff, nullptr, PLATFORM_MMIO_FIND_RIFF) != PLATFORM_MMIO_OK) return;
    PLATFORM_CHUNK_INFO chunk{};
    chunk.id = format_id;
    if (file.descend(chunk, &riff, PLATFORM_MMIO_FIND_CHUNK) != PLATFORM_MMIO_OK) return;
    PLATFORM_WAVE_FORMAT format{};
    if (file.read(std::span(reinterpret_cast<uint8_t*>(&format), sizeof format)) != 18) return;
    if (file.ascend(chunk) != PLATFORM_MMIO_OK) return;
    chunk = PLATFORM_CHUNK_INFO{};
    chunk.id = data_id;
    if (file.descend(chunk, &riff, PLATFORM_MMIO_FIND_CHUNK) != PLATFORM_MMIO_OK) return;
    // A chunk that was entered lies inside the input, so this allocation is bounded by it.
    std::vector<uint8_t> data(chunk.size);
    if (file.read(data) != static_cast<int32_t>(chunk.size)) return;
    if (orvex::platform::accepts(orvex::platform::FormatAcceptance::any, format)) {
        static_cast<void>(orvex::platform::to_pcm(format, data));
    }
}

// Each steering byte picks one step; the rest of the input is the file.
void walk(std::span<const uint8_t> steps, std::span<const uint8_t> bytes) {
    MemoryRiffFile file(bytes);
    std::vector<PLATFORM_CHUNK_INFO> entered;
    uint8_t scratch[64];
    for (const uint8_t step : steps) {
        const PLATFORM_CHUNK_INFO* parent = entered.empty() ? nullptr : &entered.back();
        PLATFORM_CHUNK_INFO chunk{};
        switch (step & 7u) {
            case 0: break;
            case 1: chunk.id = format_id; [[fallthrough]];
            case 2:
                if ((step & 7u) == 2) chunk.id = data_id;
                if (file.descend(chunk, parent, PLATFORM_MMIO_FIND_CHUNK) == PLATFORM_MMIO_OK) {
                    entered.push_back(chunk);
                }
                continue;
            case 3:
                chunk.form_type = step & 8u ? info_form : wave_form;
                if (file.descend(chunk, parent,
                                 step & 8u ? PLATFORM_MMIO_FIND_LIST : PLATFORM_MMIO_FIND_RIFF) ==
                    PLATFORM_MMIO_OK) {
                    entered.push_back(chunk);
                }
                continue;
            case 4:
                if (!entered.empty()) {
                    static_cast<void>(file.ascend(entered.back()));
                    entered.pop_back();
                }
                continue;
            default:
                static_cast<void>(file.read(std::span(scratch, (step >> 3) % sizeof scratch)));
                continue;
        }
        if (file.descend(chunk, parent, 0) == PLATFORM_MMIO_OK) entered.push_back(chunk);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    load_as_the_module_does(input);
    const size_t steering = std::min<size_t>(size, 16);
    walk(input.first(steering), input.subspan(steering));
    return 0;
}
