// Taking FlightGear's packets in order.
#include "host/sim/flightgear_feed.h"

#include <array>
#include <utility>
#include <variant>

namespace orvex::flightgear {

// Each call adds to exactly one of taken, short, malformed, not finite and late; restarts counts
// on top of taken. latest_ changes only once the packet has passed both the parser and the time
// check, so a refused datagram leaves the last good state as it was.
bool Feed::take(std::span<const std::byte> datagram, bool truncated) {
    if (truncated) {
        ++counts_.malformed;
        return false;
    }
    ParseResult result = parse_packet(datagram);
    if (const Refused* refused = std::get_if<Refused>(&result)) {
        switch (refused->reason) {
            case Refusal::short_packet: ++counts_.short_packets; break;
            case Refusal::malformed: ++counts_.malformed; break;
            case Refusal::not_finite: ++counts_.not_finite; break;
        }
        return false;
    }
    Packet& packet = std::get<Packet>(result);
    if (latest_) {
        const double last_s = (*latest_)[Field::elapsed_s];
        const double time_s = packet[Field::elapsed_s];
        // An equal time counts as late, so a repeated datagram is dropped. After a packet at 100
        // s, one at 90 s is still late (the gap is not above 10), while one at 89 s counts as a
        // restart and is taken.
        if (time_s <= last_s) {
            if (last_s - time_s <= restart_gap_s) {
                ++counts_.late;
                return false;
            }
            ++counts_.restarts;
        }
    }
    latest_ = std::move(packet);
    ++counts_.taken;
    return true;
}

std::string Feed::summary() const {
    std::string text = std::to_string(counts_.taken) + " taken";
    // Zero counts are left out; the taken count is not, so a new feed reads "0 taken".
    const auto add = [&](uint64_t count, std::string_view what) {
        if (count != 0) text += ", " + std::to_string(count) + " " + std::string(what);
    };
    add(counts_.short_packets, "short");
    add(counts_.malformed, "malformed");
    add(counts_.not_finite, "not finite");
    add(counts_.late, "late");
    add(counts_.restarts, "restarts");
    return text;
}

size_t drain(DatagramReceiver& receiver, Feed& feed, size_t most) {
    // One byte more than a packet may have, so that a longer datagram shows as such.
    std::array<std::byte, max_packet_bytes + 1> buffer{};
    size_t read = 0;
    while (read < most) {
        const auto received = receiver.receive(buffer);
        if (!received) break;
        ++read;
        // A datagram of 2049 bytes still fits the buffer and parse_packet refuses it by its size.
        feed.take(std::span(buffer).first(received->size), received->truncated);
    }
    return read;
}

}  // namespace orvex::flightgear
