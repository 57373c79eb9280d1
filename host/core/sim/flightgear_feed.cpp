// Taking FlightGear's packets in order.
#include "host/core/sim/flightgear_feed.h"

#include <array>
#include <utility>
#include <variant>

namespace orvex::flightgear {

// Turns a stream of datagrams into one current packet, a set of counts and a health. The drain
// loop pulls datagrams from the receiver into take, which parses each one, weighs its elapsed time
// against the held packet's, and replaces that packet or leaves it alone. The health joins what
// the last telling datagram said with how long ago any datagram came, so the times passed to both
// must come from the same clock.
std::string_view to_string(FeedHealth health) {
    switch (health) {
        case FeedHealth::waiting: return "waiting";
        case FeedHealth::starting: return "starting";
        case FeedHealth::live: return "live";
        case FeedHealth::paused: return "paused";
        case FeedHealth::stale: return "stale";
    }
    return "waiting";
}

bool Feed::take(std::span<const std::byte> datagram, bool truncated, FeedClock::time_point now) {
    // Noted before any check, so a refused datagram also holds off stale: stale means silence, not
    // bad data.
    last_datagram_ = now;
    if (truncated) {
        ++counts_.malformed;
        return false;
    }
    ParseResult result = parse_packet(datagram);
    if (const Refused* refused = std::get_if<Refused>(&result)) {
        // Whatever the reason, the packet held before stays. Only a start-up line changes the
        // health; the other refusals leave it as it was.
        switch (refused->reason) {
            case Refusal::short_packet: ++counts_.short_packets; break;
            case Refusal::malformed: ++counts_.malformed; break;
            case Refusal::not_finite: ++counts_.not_finite; break;
            case Refusal::starting:
                ++counts_.starting;
                last_health_ = FeedHealth::starting;
                break;
        }
        return false;
    }
    Packet& packet = std::get<Packet>(result);
    const bool paused = packet[Field::paused] == 1;
    if (latest_) {
        const double last_s = (*latest_)[Field::elapsed_s];
        const double time_s = packet[Field::elapsed_s];
        // A paused FlightGear repeats its time: its line holds the state (a radio tuned in
        // the pause) without counting as late.
        if (paused && time_s == last_s) {
            latest_ = std::move(packet);
            ++counts_.paused;
            last_health_ = FeedHealth::paused;
            return true;
        }
        if (time_s <= last_s) {
            // With 100 s held, a packet at 95 s is late and dropped, while one at 80 s is a
            // restart and goes on to be stored. A gap of exactly restart_gap_s still counts as
            // late, as does an unpaused packet that repeats the time.
            if (last_s - time_s <= restart_gap_s) {
                ++counts_.late;
                return false;
            }
            ++counts_.restarts;
        }
    }
    latest_ = std::move(packet);
    if (paused) {
        ++counts_.paused;
    } else {
        ++counts_.taken;
    }
    last_health_ = paused ? FeedHealth::paused : FeedHealth::live;
    return true;
}

FeedHealth Feed::health(FeedClock::time_point now) const {
    if (!last_datagram_) return FeedHealth::waiting;
    // A gap of exactly stale_after is already stale.
    if (now - *last_datagram_ >= stale_after) return FeedHealth::stale;
    return last_health_;
}

std::string Feed::summary() const {
    std::string text = std::to_string(counts_.taken) + " taken";
    const auto add = [&](uint64_t count, std::string_view what) {
        if (count != 0) text += ", " + std::to_string(count) + " " + std::string(what);
    };
    add(counts_.starting, "starting");
    add(counts_.paused, "paused");
    add(counts_.short_packets, "short");
    add(counts_.malformed, "malformed");
    add(counts_.not_finite, "not finite");
    add(counts_.late, "late");
    add(counts_.restarts, "restarts");
    return text;
}

size_t drain(DatagramReceiver& receiver, Feed& feed, FeedClock::time_point now, size_t most) {
    // One byte more than a packet may have, so that a longer datagram shows as such.
    std::array<std::byte, max_packet_bytes + 1> buffer{};
    size_t read = 0;
    while (read < most) {
        const auto received = receiver.receive(buffer);
        if (!received) break;
        ++read;
        // Refused datagrams count towards the limit too, so a run of bad ones cannot prolong the
        // loop.
        feed.take(std::span(buffer).first(received->size), received->truncated, now);
    }
    return read;
}

}  // namespace orvex::flightgear
