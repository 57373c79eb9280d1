// The outputs a sound device plays through. A device takes the output selected when it is
// created; each buffer gets a voice on its device's output.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/posix/wave_format.h"

namespace orvex::platform {

// One buffer's sound on an output.
class Voice {
public:
    Voice() = default;
    virtual ~Voice() = default;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // The buffer's bytes changed; pcm is null for a format that is only recorded.
    [[nodiscard]] virtual bool load(const PcmSound* pcm) = 0;
    // Starts playing from that PCM byte, or plays on when already playing.
    [[nodiscard]] virtual bool play(uint64_t pcm_offset, bool looping) = 0;
};

class Output {
public:
    Output() = default;
    virtual ~Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    [[nodiscard]] virtual FormatAcceptance acceptance() const = 0;
    // A voice for a buffer loaded from resource_id; null when the output has none to give.
    [[nodiscard]] virtual std::unique_ptr<Voice> open_voice(uint32_t resource_id) = 0;
};

// Logs every started play with the calling gauge and the buffer's resource.
std::shared_ptr<Output> make_recorded_output(FormatAcceptance acceptance);
// The default audio output through OpenAL; null when it is missing or busy.
std::shared_ptr<Output> make_speaker_output();

}  // namespace orvex::platform
