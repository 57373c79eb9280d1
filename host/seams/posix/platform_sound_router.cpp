// Sound routes over the Linux platform library's device and its outputs.
#include <cstring>

#include "host/seams/posix/posix_seams.h"
#include "platform/posix/host_platform.h"
#include "platform/posix/riff_reader.h"
#include "platform/posix/wave_format.h"

namespace orvex {

namespace {

// The platform library's sound functions take no handle, so the chosen output, the hearing of
// recorded plays and the calling gauge belong to the library rather than to this object. The
// router keeps only the host's sound setting and turns it and each route into calls to the
// library.
class PlatformSoundRouter final : public SoundRouter {
public:
    explicit PlatformSoundRouter(Audible audible) : audible_(audible) {
        // What the recorded routes log is also heard when the setting asks for speakers.
        platform_sound_hear_recorded(audible_ == Audible::speakers ? 1 : 0);
    }
    // The library's settings outlive this object, so the two it may have left behind are undone
    // here: recorded plays are no longer heard and no gauge is named as the caller. The output
    // chosen last by route() stays selected.
    ~PlatformSoundRouter() override {
        platform_sound_hear_recorded(0);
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
            case SoundRoute::no_device:
                platform_sound_select_output(PLATFORM_SOUND_OUTPUT_NONE);
                break;
            // The only route that depends on the sound setting. With Audible::nowhere it selects
            // the same output as no_device.
            case SoundRoute::live:
                platform_sound_select_output(audible_ == Audible::speakers
                                                 ? PLATFORM_SOUND_OUTPUT_SPEAKERS
                                                 : PLATFORM_SOUND_OUTPUT_NONE);
                break;
        }
    }

    void set_calling_gauge(const char* instance_name) override {
        platform_sound_set_calling_gauge(instance_name);
    }

    std::vector<RecordedPlay> take_plays() override {
        // The count only sizes the buffer; what the take returns is the number of entries that
        // hold plays. If 3 are counted and 2 taken, the vector shrinks to 2, so no blank entry is
        // handed on.
        std::vector<PLATFORM_RECORDED_PLAY> plays(platform_sound_recorded_play_count());
        plays.resize(platform_sound_take_recorded_plays(plays.data(), plays.size()));
        std::vector<RecordedPlay> taken;
        taken.reserve(plays.size());
        for (const PLATFORM_RECORDED_PLAY& play : plays) {
            // A name that fills the whole array may have no terminating zero, so the length is
            // bounded by the array's size.
            taken.push_back({std::string(play.gauge, strnlen(play.gauge, sizeof play.gauge)),
                             play.resource_id});
        }
        return taken;
    }

    // Gives nullopt for bytes that are no RIFF "WAVE" form, that lack a readable "fmt " or "data"
    // chunk, or whose format to_pcm does not convert.
    std::optional<PcmWave> wave_as_pcm(std::span<const std::byte> riff) const override {
        // The chunks the module's own loader reads: the form "WAVE", its "fmt " and "data".
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(riff.data()),
                                             riff.size());
        platform::MemoryRiffFile file(bytes);
        PLATFORM_CHUNK_INFO form{};
        form.form_type = PLATFORM_FOURCC('W', 'A', 'V', 'E');
        if (file.descend(form, nullptr, PLATFORM_MMIO_FIND_RIFF) != PLATFORM_MMIO_OK) {
            return std::nullopt;
        }
        PLATFORM_CHUNK_INFO chunk{};
        chunk.id = PLATFORM_FOURCC('f', 'm', 't', ' ');
        PLATFORM_WAVE_FORMAT format{};
        // The format is read and its chunk then left again: the search for "data" has to go on
        // from the end of "fmt ", not from somewhere inside it.
        if (file.descend(chunk, &form, PLATFORM_MMIO_FIND_CHUNK) != PLATFORM_MMIO_OK ||
            file.read(std::span(reinterpret_cast<uint8_t*>(&format), sizeof format)) !=
                static_cast<int32_t>(sizeof format) ||
            file.ascend(chunk) != PLATFORM_MMIO_OK) {
            return std::nullopt;
        }
        chunk = {};
        chunk.id = PLATFORM_FOURCC('d', 'a', 't', 'a');
        // The size comes from the file, so it is checked before subspan, which has undefined
        // behaviour past the end. The sum is made in 64 bits: in 32 bits an offset of 44 and a
        // size of 4294967280 would wrap round to 28 and pass.
        if (file.descend(chunk, &form, PLATFORM_MMIO_FIND_CHUNK) != PLATFORM_MMIO_OK ||
            uint64_t{chunk.data_offset} + chunk.size > bytes.size()) {
            return std::nullopt;
        }
        auto pcm = platform::to_pcm(format, bytes.subspan(chunk.data_offset, chunk.size));
        if (!pcm) return std::nullopt;
        return PcmWave{pcm->channels, pcm->bits_per_sample, pcm->sample_rate_hz,
                       std::move(pcm->bytes)};
    }

private:
    Audible audible_;
};

}  // namespace

std::unique_ptr<SoundRouter> make_platform_sound_router(Audible audible) {
    return std::make_unique<PlatformSoundRouter>(audible);
}

}  // namespace orvex
