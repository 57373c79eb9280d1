// The recorded outputs: nothing is heard, every started play is logged for the bench and
// the tests, put down to the gauge the host said was calling.
#include <algorithm>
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
    std::string calling_gauge;
    std::deque<PLATFORM_RECORDED_PLAY> plays;
};

PlayLog& play_log() {
    static PlayLog log;
    return log;
}

void record_play(uint32_t resource_id) {
    PlayLog& log = play_log();
    const std::scoped_lock lock(log.mutex);
    PLATFORM_RECORDED_PLAY play{};
    const size_t length = std::min(log.calling_gauge.size(), sizeof play.gauge - 1);
    std::memcpy(play.gauge, log.calling_gauge.data(), length);
    play.gauge[length] = '\0';
    play.resource_id = resource_id;
    if (log.plays.size() == PLATFORM_RECORDED_PLAYS_KEPT) log.plays.pop_front();
    log.plays.push_back(play);
}

class RecordingVoice final : public Voice {
public:
    explicit RecordingVoice(uint32_t resource_id) : resource_id_(resource_id) {}

    bool load(const PcmSound*) override { return true; }
    bool play(uint64_t, bool) override {
        record_play(resource_id_);
        return true;
    }

private:
    uint32_t resource_id_;
};

class RecordedOutput final : public Output {
public:
    explicit RecordedOutput(FormatAcceptance acceptance) : acceptance_(acceptance) {}

    FormatAcceptance acceptance() const override { return acceptance_; }
    std::unique_ptr<Voice> open_voice(uint32_t resource_id) override {
        return std::make_unique<RecordingVoice>(resource_id);
    }

private:
    FormatAcceptance acceptance_;
};

}  // namespace

std::shared_ptr<Output> make_recorded_output(FormatAcceptance acceptance) {
    return std::make_shared<RecordedOutput>(acceptance);
}

}  // namespace orvex::platform

extern "C" void platform_sound_set_calling_gauge(const char* gauge_name) {
    auto& log = orvex::platform::play_log();
    const std::scoped_lock lock(log.mutex);
    log.calling_gauge = gauge_name != nullptr ? gauge_name : "";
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
    const size_t moved = std::min(capacity, log.plays.size());
    std::copy_n(log.plays.begin(), moved, plays);
    log.plays.erase(log.plays.begin(), log.plays.begin() + static_cast<std::ptrdiff_t>(moved));
    return moved;
}
