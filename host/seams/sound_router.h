// Where the sounds gauges play go: recorded for the bench, the machine's speakers for a
// live cockpit, nowhere for a snapshot (the browser's viewers later). The platform's
// sound device sits behind it; the cockpit core only says which gauge is calling.
#pragma once

#include <cstdint>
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

class SoundRouter {
public:
    SoundRouter() = default;
    virtual ~SoundRouter() = default;
    SoundRouter(const SoundRouter&) = delete;
    SoundRouter& operator=(const SoundRouter&) = delete;

    virtual void route(SoundRoute route) = 0;
    // The gauge instance whose callback runs next, so that what it plays is put down to it.
    virtual void set_calling_gauge(std::string_view instance_name) = 0;
    // Plays the recorded routes logged since the last call, oldest first.
    [[nodiscard]] virtual std::vector<RecordedPlay> take_plays() = 0;
};

}  // namespace orvex
