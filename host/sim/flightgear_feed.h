// The stream of FlightGear's packets as the cockpit takes it: each datagram read, the
// newest good one kept, and a count of every one that was refused or came late. A late
// packet (its time not after the last one taken) would move the cockpit back: ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/seams/datagram_receiver.h"
#include "host/sim/flightgear_packet.h"

namespace orvex::flightgear {

// A packet this much older than the last one taken does not come late: FlightGear has
// started again, and its clock with it. No datagram on one machine lags by seconds.
inline constexpr double restart_gap_s = 10.0;

struct FeedCounts {
    uint64_t taken = 0;
    uint64_t short_packets = 0;
    uint64_t malformed = 0;
    uint64_t not_finite = 0;
    uint64_t late = 0;
    uint64_t restarts = 0;  // taken packets that began a new stream (also in taken)
    [[nodiscard]] uint64_t ignored() const { return short_packets + malformed + not_finite + late; }
};

class Feed {
public:
    // Reads one datagram; true when it is taken as the newest state. A datagram that was
    // cut short on the way in (longer than the receiver's buffer) is malformed.
    bool take(std::span<const std::byte> datagram, bool truncated = false);

    [[nodiscard]] const std::optional<Packet>& latest() const { return latest_; }
    [[nodiscard]] const FeedCounts& counts() const { return counts_; }
    // The counts in a line for a message: "12 taken, 1 malformed, 2 late".
    [[nodiscard]] std::string summary() const;

private:
    std::optional<Packet> latest_;
    FeedCounts counts_;
};

// Takes every datagram that waits at the receiver, at most `most` of them (so that a flood
// cannot hold the cockpit up), into the feed: how many were read.
size_t drain(DatagramReceiver& receiver, Feed& feed, size_t most = 1024);

}  // namespace orvex::flightgear
