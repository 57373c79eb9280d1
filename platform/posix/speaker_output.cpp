// The local speakers through OpenAL. All devices share one OpenAL device and context,
// opened with the first speaker device and closed with the last, since a process has one
// current context; each buffer is one OpenAL source with one OpenAL buffer.
#include <AL/al.h>
#include <AL/alc.h>

#include <limits>
#include <mutex>

#include "platform/posix/sound_output.h"

namespace orvex::platform {

namespace {

class OpenAlSession {
public:
    // The shared session, opened when no speaker device holds one; null when the default
    // output is missing or busy.
    static std::shared_ptr<OpenAlSession> acquire() {
        static std::mutex mutex;
        static std::weak_ptr<OpenAlSession> current;
        const std::scoped_lock lock(mutex);
        if (auto session = current.lock()) return session;
        ALCdevice* device = alcOpenDevice(nullptr);
        if (device == nullptr) return nullptr;
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
            if (context != nullptr) alcDestroyContext(context);
            alcCloseDevice(device);
            return nullptr;
        }
        auto session = std::make_shared<OpenAlSession>(device, context);
        current = session;
        return session;
    }

    OpenAlSession(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    ~OpenAlSession() {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
    OpenAlSession(const OpenAlSession&) = delete;
    OpenAlSession& operator=(const OpenAlSession&) = delete;

private:
    ALCdevice* device_;
    ALCcontext* context_;
};

// Clears OpenAL's sticky error so the next check sees only the calls after it.
void clear_al_error() { static_cast<void>(alGetError()); }
bool al_ok() { return alGetError() == AL_NO_ERROR; }

ALenum al_format_of(const PcmSound& pcm) {
    if (pcm.channels == 1) return pcm.bits_per_sample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return pcm.bits_per_sample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

class SpeakerVoice final : public Voice {
public:
    // Null when OpenAL has no source or buffer left.
    [[nodiscard]] static std::unique_ptr<SpeakerVoice> open(
        std::shared_ptr<OpenAlSession> session) {
        clear_al_error();
        ALuint source = 0;
        alGenSources(1, &source);
        if (!al_ok()) return nullptr;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (!al_ok()) {
            alDeleteSources(1, &source);
            return nullptr;
        }
        return std::make_unique<SpeakerVoice>(std::move(session), source, buffer);
    }

    SpeakerVoice(std::shared_ptr<OpenAlSession> session, ALuint source, ALuint buffer)
        : session_(std::move(session)), source_(source), buffer_(buffer) {}

    ~SpeakerVoice() override {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(1, &buffer_);
    }

    bool load(const PcmSound* pcm) override {
        if (pcm == nullptr || pcm->bytes.size() > std::numeric_limits<ALsizei>::max()) {
            return false;
        }
        clear_al_error();
        // A buffer attached to a source cannot take new data.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        loaded_ = !pcm->bytes.empty();
        if (!loaded_) return al_ok();
        alBufferData(buffer_, al_format_of(*pcm), pcm->bytes.data(),
                     static_cast<ALsizei>(pcm->bytes.size()),
                     static_cast<ALsizei>(pcm->sample_rate_hz));
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
        pcm_bytes_ = pcm->bytes.size();
        return al_ok();
    }

    bool play(uint64_t pcm_offset, bool looping) override {
        if (!loaded_) return true;  // nothing to hear, nothing wrong
        clear_al_error();
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return al_ok();
        alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        // A stopped source takes the offset at its next start.
        if (pcm_offset < pcm_bytes_) {
            alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(pcm_offset));
        }
        alSourcePlay(source_);
        return al_ok();
    }

private:
    std::shared_ptr<OpenAlSession> session_;  // outlives the source and buffer below
    ALuint source_;
    ALuint buffer_;
    bool loaded_ = false;
    uint64_t pcm_bytes_ = 0;
};

class SpeakerOutput final : public Output {
public:
    explicit SpeakerOutput(std::shared_ptr<OpenAlSession> session) : session_(std::move(session)) {}

    FormatAcceptance acceptance() const override { return FormatAcceptance::pcm_and_ms_adpcm; }
    std::unique_ptr<Voice> open_voice(uint32_t) override { return SpeakerVoice::open(session_); }

private:
    std::shared_ptr<OpenAlSession> session_;
};

}  // namespace

std::shared_ptr<Output> make_speaker_output() {
    auto session = OpenAlSession::acquire();
    if (!session) return nullptr;
    return std::make_shared<SpeakerOutput>(std::move(session));
}

}  // namespace orvex::platform
