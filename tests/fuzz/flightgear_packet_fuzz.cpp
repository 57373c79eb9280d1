// libFuzzer harness for FlightGear's packets: any datagram gives either a packet whose
// every field is finite and inside its range, or a refusal; a packet put onto the
// aircraft's state gives finite values in every variable the cockpit reads; the feed holds
// the last packet it took, whatever comes after it (a paused FlightGear's line of the same
// time replaces it), and counts every datagram once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "host/core/sim/flightgear_feed.h"
#include "host/core/sim/flightgear_source.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using orvex::fuzz::require;
namespace fg = orvex::flightgear;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto datagram = std::as_bytes(std::span(data, size));
    const fg::ParseResult result = fg::parse_packet(datagram);
    if (const auto* packet = std::get_if<fg::Packet>(&result)) {
        require(size <= fg::max_packet_bytes, "a packet fits the largest datagram");
        for (size_t i = 0; i < fg::field_count; ++i) {
            const double value = packet->values[i];
            const fg::FieldSpec& spec = fg::fields[i];
            require(std::isfinite(value), "every field is finite");
            require(value >= spec.least && value <= spec.most, "every field is in its range");
            require(!spec.flag() || value == 0 || value == 1, "a flag is 0 or 1");
            require(spec.kind != fg::FieldKind::whole || value == std::trunc(value),
                    "a whole field is a whole number");
        }
        // As a step of the cockpit on the feed does: onto the state, the systems, again.
        orvex::AircraftModel model;
        fg::apply_packet(*packet, model.state());
        model.run_systems(1.0 / 18.0, false);
        fg::apply_packet(*packet, model.state());
        model.set_receivers(fg::nav1_indication(*packet), fg::adf_indication(*packet));
        orvex::VariableSink sink;
        sink.module_var = [](int32_t, double value) {
            require(std::isfinite(value), "every module variable is finite");
        };
        sink.a_var = [](std::string_view, double value) {
            require(std::isfinite(value), "every A: variable is finite");
        };
        model.publish(sink);
    } else {
        const fg::Refused refused = std::get<fg::Refused>(result);
        require(refused.position <= fg::field_count + 1, "a refusal names a field of the line");
    }

    // The same datagram twice, and cut at its middle: the feed takes at most the first.
    fg::Feed feed;
    const bool first = feed.take(datagram);
    require(first == std::holds_alternative<fg::Packet>(result), "the feed takes what parses");
    const auto held = feed.latest();
    // The same time again is late, unless FlightGear says it is paused.
    const bool paused = held && (*held)[fg::Field::paused] == 1;
    require(feed.take(datagram) == paused, "the same time again is late, or a pause");
    feed.take(datagram.first(size / 2));
    if (held && feed.latest() &&
        (*feed.latest())[fg::Field::elapsed_s] <= (*held)[fg::Field::elapsed_s]) {
        require(feed.latest()->values == held->values, "the last packet taken is held");
    }
    const fg::FeedCounts& counts = feed.counts();
    require(counts.taken + counts.paused + counts.starting + counts.ignored() == 3,
            "every datagram is counted once");
    return 0;
}
