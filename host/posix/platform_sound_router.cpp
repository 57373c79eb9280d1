// Sound routes over the Linux platform library's device and its outputs.
#include <cstring>

#include "host/posix/posix_seams.h"
#include "platform/posix/host_platform.h"

namespace orvex {

namespace {

// Steers the platform library's sound output and hands back the plays it recorded, converted to
// the host's own type. The speaker setting given at construction decides both whether recorded
// plays are also heard and what the live route opens. These settings live in the platform library,
// not in this object, so the destructor switches the recorded sound off and withdraws the gauge
// name.
class PlatformSoundRouter final : public SoundRouter {
public:
    explicit PlatformSoundRouter(Audible audible) : audible_(audible) {
        // What the recorded routes log is also heard when the setting asks for speakers.
        platform_sound_hear_recorded(audible_ == Audible::speakers ? 1 : 0);
    }
    ~PlatformSoundRouter() override {
        platform_sound_hear_recorded(0);
        // Withdraws the pointer into calling_ before that member is destroyed.
        platform_sound_set_calling_gauge(nullptr);
    }

    bool observes_plays() const override { return true; }

    void route(SoundRoute route) override {
        switch (route) {
            case SoundRoute::recorded_pcm:
                platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_PCM);
                break;
            case SoundRoute::recorded_any:
                platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_ANY);
                break;
            case SoundRoute::no_device: platform_sound_select_output(PLATFORM_SOUND_OUTPUT_NONE); break;
            case SoundRoute::live:
                // A live route without the speaker setting gets no output at all, and nothing is
                // recorded for it.
                platform_sound_select_output(audible_ == Audible::speakers
                                                 ? PLATFORM_SOUND_OUTPUT_SPEAKERS
                                                 : PLATFORM_SOUND_OUTPUT_NONE);
                break;
        }
    }

    void set_calling_gauge(std::string_view instance_name) override {
        // A string_view need not end in a null, and the member keeps the characters in place after
        // this call returns.
        calling_.assign(instance_name);
        platform_sound_set_calling_gauge(calling_.c_str());
    }

    std::vector<RecordedPlay> take_plays() override {
        std::vector<PLATFORM_RECORDED_PLAY> plays(platform_sound_recorded_play_count());
        // Cut to the number actually taken, so no blank entries are passed on.
        plays.resize(platform_sound_take_recorded_plays(plays.data(), plays.size()));
        std::vector<RecordedPlay> taken;
        taken.reserve(plays.size());
        for (const PLATFORM_RECORDED_PLAY& play : plays) {
            // strnlen stops at the field's size, so a name that fills it needs no closing null.
            taken.push_back({std::string(play.gauge, strnlen(play.gauge, sizeof play.gauge)),
                             play.resource_id});
        }
        return taken;
    }

private:
    Audible audible_;
    std::string calling_;
};

}  // namespace

std::unique_ptr<SoundRouter> make_platform_sound_router(Audible audible) {
    return std::make_unique<PlatformSoundRouter>(audible);
}

}  // namespace orvex
