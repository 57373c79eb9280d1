// The sound device of platform.h on Linux: devices on the selected output, buffers that
// hold their bytes as the module wrote them and hand PCM to their voice on unlock.
#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/host_platform.h"
#include "platform/posix/resource_tracking.h"
#include "platform/posix/sound_output.h"

namespace {

using orvex::platform::Output;
using orvex::platform::Voice;

constexpr uint32_t minimum_buffer_bytes = 4;
constexpr uint32_t maximum_buffer_bytes = 0x0FFFFFFF;
constexpr uint32_t highest_cooperative_level = 4;

std::atomic<PLATFORM_SOUND_OUTPUT> selected_output{PLATFORM_SOUND_OUTPUT_RECORDED_ANY};
// Both counts change only through the Counted member of a device or buffer, so they also stay
// right when a constructor throws halfway.
std::atomic<size_t> live_devices{0};
std::atomic<size_t> live_buffers{0};

// Counts an object for as long as it lives.
class Counted {
public:
    explicit Counted(std::atomic<size_t>& count) : count_(count) { ++count_; }
    ~Counted() { --count_; }
    // A copy would not pass through the counting constructor but would still count down when
    // destroyed: one object and its copy would take the count from 1 past zero, and it would wrap.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    std::atomic<size_t>& count_;
};

// Null means that no device can be made, which platform_sound_create_device reports as a missing
// driver. A value outside the enum falls through to the same null.
std::shared_ptr<Output> make_output(PLATFORM_SOUND_OUTPUT output) {
    using orvex::platform::FormatAcceptance;
    switch (output) {
        case PLATFORM_SOUND_OUTPUT_RECORDED_PCM:
            return orvex::platform::make_recorded_output(FormatAcceptance::pcm_only);
        case PLATFORM_SOUND_OUTPUT_RECORDED_ANY:
            return orvex::platform::make_recorded_output(FormatAcceptance::any);
        case PLATFORM_SOUND_OUTPUT_SPEAKERS: return orvex::platform::make_speaker_output();
        case PLATFORM_SOUND_OUTPUT_NONE: break;
    }
    return nullptr;
}

// Whether a region handed back to unlock lies wholly inside the buffer. Addresses are compared as
// integers because the pointer may not belong to this array, and by subtraction so that no sum can
// wrap. In a 100-byte buffer, a region at offset 90 passes with length 10 (10 <= 100 - 90) and
// fails with 11. Null goes only with length 0, the pair lock hands out when nothing wraps.
bool holds_region(const std::vector<uint8_t>& bytes, const void* region, uint32_t length) {
    if (region == nullptr) return length == 0;
    const auto begin = reinterpret_cast<uintptr_t>(bytes.data());
    const auto at = reinterpret_cast<uintptr_t>(region);
    return at >= begin && at - begin <= bytes.size() && length <= bytes.size() - (at - begin);
}

}  // namespace

struct PLATFORM_SOUND_DEVICE {
    explicit PLATFORM_SOUND_DEVICE(std::shared_ptr<Output> output_) : output(std::move(output_)) {}

    std::shared_ptr<Output> output;
    // Set by platform_sound_set_cooperative_level; until then no buffer can be created on the
    // device. The level itself is not kept.
    bool cooperative = false;
    Counted counted{live_devices};
};

// Members are destroyed in reverse order of declaration, so output must stay declared before
// voice. The bytes are never resized after construction, which keeps the pointers handed out by
// lock valid until the buffer is released.
struct PLATFORM_SOUND_BUFFER {
    PLATFORM_SOUND_BUFFER(std::shared_ptr<Output> output_, std::unique_ptr<Voice> voice_,
                          const PLATFORM_WAVE_FORMAT& format_, uint32_t size)
        : output(std::move(output_)),
          voice(std::move(voice_)),
          format(format_),
          // Silence until written: the unsigned middle for 8 bits, zero otherwise.
          bytes(size, format_.format_tag == PLATFORM_WAVE_FORMAT_PCM && format_.bits_per_sample == 8
                          ? uint8_t{0x80}
                          : uint8_t{0}) {}

    std::shared_ptr<Output> output;  // kept past the device's release; outlives the voice
    std::unique_ptr<Voice> voice;
    PLATFORM_WAVE_FORMAT format;
    std::vector<uint8_t> bytes;
    // Where the next play starts, as a byte offset into bytes in the module's own format. It does
    // not follow a sound that is playing.
    uint32_t play_position = 0;
    bool locked = false;
    Counted counted{live_buffers};
};

extern "C" int32_t platform_sound_create_device(PLATFORM_SOUND_DEVICE** device) {
    if (device == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    *device = nullptr;
    try {
        auto output = make_output(selected_output.load());
        if (!output) return PLATFORM_SOUND_ERROR_NO_DRIVER;
        *device = std::make_unique<PLATFORM_SOUND_DEVICE>(std::move(output)).release();
        return PLATFORM_SOUND_OK;
    } catch (const std::bad_alloc&) {
        return PLATFORM_SOUND_ERROR_OUT_OF_MEMORY;
    }
}

extern "C" int32_t platform_sound_set_cooperative_level(PLATFORM_SOUND_DEVICE* device, void* window,
                                                        uint32_t level) {
    // The window must be given, but nothing else is done with it here.
    if (device == nullptr || window == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    if (level < PLATFORM_SOUND_COOPERATIVE_NORMAL || level > highest_cooperative_level) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    device->cooperative = true;
    return PLATFORM_SOUND_OK;
}

extern "C" int32_t platform_sound_create_buffer(
    PLATFORM_SOUND_DEVICE* device, const PLATFORM_SOUND_BUFFER_DESCRIPTION* description,
    PLATFORM_SOUND_BUFFER** buffer) {
    if (buffer == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    *buffer = nullptr;
    if (device == nullptr || description == nullptr) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    // Two sizes are accepted, the fixed constant and this build's sizeof, since the structure
    // holds a pointer whose width depends on the build.
    if (description->size != PLATFORM_SOUND_BUFFER_DESCRIPTION_SIZE &&
        description->size != sizeof(PLATFORM_SOUND_BUFFER_DESCRIPTION)) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    // As on Windows, a device is of use only once it knows how it shares the output.
    if (!device->cooperative) return PLATFORM_SOUND_ERROR_GENERIC;
    if (description->buffer_bytes < minimum_buffer_bytes ||
        description->buffer_bytes > maximum_buffer_bytes) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    if (description->format == nullptr) return PLATFORM_SOUND_ERROR_BAD_FORMAT;
    // Copied, so the caller's format need not outlive this call; unlock and play read the copy.
    const PLATFORM_WAVE_FORMAT format = *description->format;
    if (!orvex::platform::accepts(device->output->acceptance(), format)) {
        return PLATFORM_SOUND_ERROR_BAD_FORMAT;
    }
    try {
        // The id is kept per thread, so the buffer must be created on the thread that found its
        // resource. Without a new find the last id is used again: find 101, create two buffers,
        // and both are put down to 101.
        auto voice = device->output->open_voice(orvex::platform::last_found_resource_id());
        if (!voice) return PLATFORM_SOUND_ERROR_OUT_OF_MEMORY;
        *buffer = std::make_unique<PLATFORM_SOUND_BUFFER>(device->output, std::move(voice), format,
                                                          description->buffer_bytes)
                      .release();
        return PLATFORM_SOUND_OK;
    } catch (const std::bad_alloc&) {
        return PLATFORM_SOUND_ERROR_OUT_OF_MEMORY;
    }
}

extern "C" int32_t platform_sound_buffer_lock(PLATFORM_SOUND_BUFFER* buffer, uint32_t offset,
                                              uint32_t bytes, void** region_1,
                                              uint32_t* region_1_bytes, void** region_2,
                                              uint32_t* region_2_bytes, uint32_t flags) {
    if (buffer == nullptr || region_1 == nullptr || region_1_bytes == nullptr || flags != 0) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    const uint64_t size = buffer->bytes.size();
    // With bytes no larger than the buffer, the two regions can never overlap: at most, the second
    // ends exactly where the first begins.
    if (offset >= size || bytes == 0 || bytes > size) return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    // The buffer is a ring: what passes its end continues at its start.
    const auto first = static_cast<uint32_t>(std::min<uint64_t>(bytes, size - offset));
    const uint32_t wrapped = bytes - first;
    if (wrapped != 0 && (region_2 == nullptr || region_2_bytes == nullptr)) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    // Checked after the parameters and before any result is written, so a refused lock changes
    // nothing.
    if (buffer->locked) return PLATFORM_SOUND_ERROR_GENERIC;
    buffer->locked = true;
    *region_1 = buffer->bytes.data() + offset;
    *region_1_bytes = first;
    if (region_2 != nullptr) *region_2 = wrapped != 0 ? buffer->bytes.data() : nullptr;
    if (region_2_bytes != nullptr) *region_2_bytes = wrapped;
    return PLATFORM_SOUND_OK;
}

extern "C" int32_t platform_sound_buffer_unlock(PLATFORM_SOUND_BUFFER* buffer, void* region_1,
                                                uint32_t region_1_bytes, void* region_2,
                                                uint32_t region_2_bytes) {
    // Checked before the lock is given up: after a wrong region the buffer is still locked and can
    // be unlocked with the right ones. The lengths serve this check only, as the whole buffer is
    // converted below.
    if (buffer == nullptr || !holds_region(buffer->bytes, region_1, region_1_bytes) ||
        !holds_region(buffer->bytes, region_2, region_2_bytes)) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    if (!buffer->locked) return PLATFORM_SOUND_ERROR_GENERIC;
    // Cleared before the conversion, so the buffer is unlocked even when a later step fails.
    buffer->locked = false;
    try {
        const PLATFORM_WAVE_FORMAT& format = buffer->format;
        const bool decodes = format.format_tag == PLATFORM_WAVE_FORMAT_PCM ||
                             format.format_tag == PLATFORM_WAVE_FORMAT_MS_ADPCM;
        const auto pcm = orvex::platform::to_pcm(format, buffer->bytes);
        // No PCM is an error only for the two formats that can be converted. For any other format
        // the voice is given null, which a recorded output accepts.
        if (decodes && !pcm) return PLATFORM_SOUND_ERROR_BAD_FORMAT;
        // The PCM lives only until this function returns, so a voice must take what it needs
        // during load.
        if (!buffer->voice->load(pcm ? &*pcm : nullptr)) return PLATFORM_SOUND_ERROR_GENERIC;
        return PLATFORM_SOUND_OK;
    } catch (const std::bad_alloc&) {
        return PLATFORM_SOUND_ERROR_OUT_OF_MEMORY;
    }
}

extern "C" int32_t platform_sound_buffer_set_position(PLATFORM_SOUND_BUFFER* buffer,
                                                      uint32_t position) {
    if (buffer == nullptr || position >= buffer->bytes.size()) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    // Only remembered here; the voice learns of it at the next play.
    buffer->play_position = position;
    return PLATFORM_SOUND_OK;
}

extern "C" int32_t platform_sound_buffer_play(PLATFORM_SOUND_BUFFER* buffer, uint32_t priority,
                                              uint32_t flags) {
    if (buffer == nullptr || priority != 0 || (flags & ~PLATFORM_SOUND_PLAY_LOOPING) != 0) {
        return PLATFORM_SOUND_ERROR_INVALID_PARAM;
    }
    // The position counts bytes as the module wrote them, while the voice holds converted PCM, so
    // it is translated first.
    const uint64_t from = orvex::platform::pcm_offset_of(buffer->format, buffer->play_position);
    // On failure the position is kept, so another try starts from the same place.
    if (!buffer->voice->play(from, (flags & PLATFORM_SOUND_PLAY_LOOPING) != 0)) {
        return PLATFORM_SOUND_ERROR_GENERIC;
    }
    // A play that runs to its end leaves the position at the start, as on Windows.
    buffer->play_position = 0;
    return PLATFORM_SOUND_OK;
}

extern "C" void platform_sound_buffer_release(PLATFORM_SOUND_BUFFER* buffer) {
    // Null does nothing. Otherwise the voice goes first, then this buffer's share of the output,
    // even if the device was released earlier.
    const std::unique_ptr<PLATFORM_SOUND_BUFFER> owned(buffer);
}

// Buffers hold their own share of the output, so a device may be released before or after them.
extern "C" void platform_sound_device_release(PLATFORM_SOUND_DEVICE* device) {
    const std::unique_ptr<PLATFORM_SOUND_DEVICE> owned(device);
}

extern "C" void platform_sound_select_output(PLATFORM_SOUND_OUTPUT output) {
    selected_output.store(output);
}

extern "C" PLATFORM_SOUND_OUTPUT platform_sound_selected_output(void) {
    return selected_output.load();
}

extern "C" PLATFORM_SOUND_OBJECT_COUNTS platform_sound_object_counts(void) {
    // The counts are read one after the other, so they may not match each other while another
    // thread creates or releases objects.
    return PLATFORM_SOUND_OBJECT_COUNTS{live_devices.load(), live_buffers.load()};
}
