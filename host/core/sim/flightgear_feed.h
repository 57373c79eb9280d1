// The stream of FlightGear's packets as the cockpit takes it: each datagram read, the
// newest good one kept, and a count of every one that was refused or came late. A late
// packet (its time not after the last one taken) would move the cockpit back: ignored.
// FlightGear's start-up lines and the lines of a paused FlightGear are no errors: they
// are counted apart, and say how FlightGear is (starting, paused); no datagram for
// stale_after makes the feed stale. The counts are kept for good, for diagnosis.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/seams/interfaces/datagram_receiver.h"
#include "host/core/sim/flightgear_packet.h"

namespace orvex::flightgear {

using FeedClock = std::chrono::steady_clock;

// A packet this much older than the last one taken does not come late: FlightGear has
// started again, and its clock with it. No datagram on one machine lags by seconds.
inline constexpr double restart_gap_s = 10.0;
// FlightGear sends 20 lines a second: two seconds without one is no hiccup.
inline constexpr auto stale_after = std::chrono::seconds(2);

struct FeedCounts {
    uint64_t taken = 0;
    uint64_t short_packets = 0;
    uint64_t malformed = 0;
    uint64_t not_finite = 0;
    uint64_t late = 0;
    uint64_t restarts = 0;  // taken packets that began a new stream (also in taken)
    uint64_t starting = 0;  // FlightGear's start-up lines
    uint64_t paused = 0;    // lines of a paused FlightGear (held, not in taken)
    [[nodiscard]] uint64_t ignored() const { return short_packets + malformed + not_finite + late; }
};

// How the feed is: nothing came yet; FlightGear starts (its last line a start-up line);
// it flies (live) or is paused; or nothing came for stale_after.
enum class FeedHealth { waiting, starting, live, paused, stale };
[[nodiscard]] std::string_view to_string(FeedHealth health);

class Feed {
public:
    // Reads one datagram that came at `now`; true when it is taken as the newest state. A
    // datagram that was cut short on the way in (longer than the receiver's buffer) is
    // malformed.
    bool take(std::span<const std::byte> datagram, bool truncated = false,
              FeedClock::time_point now = FeedClock::now());

    [[nodiscard]] const std::optional<Packet>& latest() const { return latest_; }
    [[nodiscard]] const FeedCounts& counts() const { return counts_; }
    [[nodiscard]] FeedHealth health(FeedClock::time_point now = FeedClock::now()) const;
    // The counts in a line for a message: "12 taken, 1 malformed, 2 late".
    [[nodiscard]] std::string summary() const;

private:
    std::optional<Packet> latest_;
    FeedCounts counts_;
    std::optional<FeedClock::time_point> last_datagram_;
    FeedHealth last_health_ = FeedHealth::waiting;  // as the last datagram that said one
};

// Takes every datagram that waits at the receiver, at most `most` of them (so that a flood
// cannot hold the cockpit up), into the feed: how many were read.
size_t drain(DatagramReceiver& receiver, Feed& feed, FeedClock::time_point now = FeedClock::now(),
             size_t most = 1024);

}  // namespace orvex::flightgear
