// Where the sounds gauges play go: recorded for the bench, the machine's speakers for a
// live cockpit, nowhere for a snapshot (the browser's viewers later). The platform's
// sound device sits behind it; the cockpit core only says which gauge is calling. On
// Windows the module plays through DirectSound itself, and the router only says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

// What devices made from now on play through.
enum class SoundRoute {
    recorded_pcm,  // logged; PCM only, as the Windows device takes
    recorded_any,  // logged; any coherent format
    no_device,     // no device can be made
    live,          // heard where the host's sound setting says (speakers or nowhere)
};

// The host's sound setting: whether live sounds are heard.
enum class Audible { nowhere, speakers };

struct RecordedPlay {
    std::string gauge;
    uint32_t resource_id = 0;
};

// A sound as interleaved little-endian PCM samples (8-bit unsigned or 16-bit signed).
struct PcmWave {
    uint16_t channels = 0;
    uint16_t bits_per_sample = 0;
    uint32_t sample_rate_hz = 0;
    std::vector<uint8_t> samples;
};

class SoundRouter {
public:
    SoundRouter() = default;
    virtual ~SoundRouter() = default;
    SoundRouter(const SoundRouter&) = delete;
    SoundRouter& operator=(const SoundRouter&) = delete;

    // Whether the plays can be watched: routed to a recorded device and taken back with
    // take_plays. False where the system's own sound device sits inside the module, as
    // DirectSound does on Windows: no host can swap it or see what it plays, so route()
    // and set_calling_gauge() change nothing and take_plays() has nothing to give.
    [[nodiscard]] virtual bool observes_plays() const = 0;

    virtual void route(SoundRoute route) = 0;
    // The gauge instance whose callback runs next, so that what it plays is put down to it.
    // Not copied (it is said before every callback): the name must stay as it is until the
    // next call; null for none.
    virtual void set_calling_gauge(const char* instance_name) = 0;
    // Plays the recorded routes logged since the last call, oldest first.
    [[nodiscard]] virtual std::vector<RecordedPlay> take_plays() = 0;

    // A WAVE file's sound as PCM, decoded as the platform's device decodes it, for outputs
    // beyond it (the browser). Nullopt for a file it cannot read or a format it does not
    // decode, and where the device is the system's own.
    [[nodiscard]] virtual std::optional<PcmWave> wave_as_pcm(
        std::span<const std::byte> riff) const = 0;
};

}  // namespace orvex
