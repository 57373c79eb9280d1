// The recorded outputs: every started play is logged for the bench and the tests, put down
// to the gauge the host said was calling; heard through the speakers only when asked.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "platform/posix/host_platform.h"
#include "platform/posix/sound_output.h"

namespace orvex::platform {

namespace {

// The host may read the log from another thread than the one gauges play on.
struct PlayLog {
    std::mutex mutex;
    std::deque<PLATFORM_RECORDED_PLAY> plays;
    // The host's own string, read only when a sound plays: the host says the calling gauge
    // before every callback, far more often than gauges play.
    std::atomic<const char*> calling_gauge{nullptr};
};

// One log for the whole process, built on first use, so plays from all recorded outputs end up in
// a single order.
PlayLog& play_log() {
    static PlayLog log;
    return log;
}

void record_play(uint32_t resource_id) {
    PlayLog& log = play_log();
    const std::scoped_lock lock(log.mutex);
    PLATFORM_RECORDED_PLAY play{};
    const char* calling = log.calling_gauge.load(std::memory_order_acquire);
    const size_t length = calling != nullptr ? strnlen(calling, sizeof play.gauge - 1) : 0;
    if (length > 0) std::memcpy(play.gauge, calling, length);
    play.gauge[length] = '\0';
    play.resource_id = resource_id;
    if (log.plays.size() == PLATFORM_RECORDED_PLAYS_KEPT) log.plays.pop_front();
    log.plays.push_back(play);
}

std::atomic<bool> hear_recorded{false};

// Logs its plays; a heard voice also plays them (what it cannot play is still logged).
class RecordingVoice final : public Voice {
public:
    RecordingVoice(uint32_t resource_id, std::unique_ptr<Voice> heard)
        : resource_id_(resource_id), heard_(std::move(heard)) {}

    bool load(const PcmSound* pcm) override {
        // Speaker failures are discarded and load reports success regardless, so recording does
        // not depend on the machine's audio.
        if (heard_ && pcm != nullptr) (void)heard_->load(pcm);
        return true;
    }
    bool play(uint64_t pcm_offset, bool looping) override {
        // Logged before the speakers are tried, one entry per call, looping or not.
        record_play(resource_id_);
        if (heard_) (void)heard_->play(pcm_offset, looping);
        return true;
    }

private:
    uint32_t resource_id_;
    std::unique_ptr<Voice> heard_;
};

class RecordedOutput final : public Output {
public:
    RecordedOutput(FormatAcceptance acceptance, std::shared_ptr<Output> heard)
        : acceptance_(acceptance), heard_(std::move(heard)) {}

    FormatAcceptance acceptance() const override { return acceptance_; }
    std::unique_ptr<Voice> open_voice(uint32_t resource_id) override {
        return std::make_unique<RecordingVoice>(resource_id,
                                                heard_ ? heard_->open_voice(resource_id) : nullptr);
    }

private:
    FormatAcceptance acceptance_;
    std::shared_ptr<Output> heard_;
};

}  // namespace

std::shared_ptr<Output> make_recorded_output(FormatAcceptance acceptance) {
    return std::make_shared<RecordedOutput>(acceptance,
                                            hear_recorded.load() ? make_speaker_output() : nullptr);
}

}  // namespace orvex::platform

extern "C" void platform_sound_hear_recorded(int heard) {
    orvex::platform::hear_recorded.store(heard != 0);
}

extern "C" void platform_sound_set_calling_gauge(const char* gauge_name) {
    orvex::platform::play_log().calling_gauge.store(gauge_name, std::memory_order_release);
}

extern "C" size_t platform_sound_recorded_play_count(void) {
    auto& log = orvex::platform::play_log();
    const std::scoped_lock lock(log.mutex);
    return log.plays.size();
}

extern "C" size_t platform_sound_take_recorded_plays(PLATFORM_RECORDED_PLAY* plays,
                                                     size_t capacity) {
    if (plays == nullptr) return 0;
    auto& log = orvex::platform::play_log();
    const std::scoped_lock lock(log.mutex);
    // With 3 plays logged, a capacity of 10 moves 3, while a capacity of 2 moves the oldest 2 and
    // leaves the newest. Copying and erasing under the same lock means a play logged meanwhile is
    // neither lost nor returned twice.
    const size_t moved = std::min(capacity, log.plays.size());
    std::copy_n(log.plays.begin(), moved, plays);
    log.plays.erase(log.plays.begin(), log.plays.begin() + static_cast<std::ptrdiff_t>(moved));
    return moved;
}
