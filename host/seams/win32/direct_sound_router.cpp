// Sounds on Windows: the module opens DirectSound itself and plays through it, so there is
// nothing for the host to route and no play it could see.
#include "host/seams/win32/win32_seams.h"

namespace orvex {

namespace {

class DirectSoundRouter final : public SoundRouter {
public:
    bool observes_plays() const override { return false; }
    void route(SoundRoute) override {}
    void set_calling_gauge(const char*) override {}
    std::vector<RecordedPlay> take_plays() override { return {}; }
    std::optional<PcmWave> wave_as_pcm(std::span<const std::byte>) const override {
        return std::nullopt;
    }
};

}  // namespace

std::unique_ptr<SoundRouter> make_direct_sound_router() {
    return std::make_unique<DirectSoundRouter>();
}

}  // namespace orvex
