// The --sim choice the front ends share.
#include "host/sim/sim_source.h"

#include <charconv>
#include <system_error>

#include "host/core/host_error.h"
#include "host/text/printable.h"

namespace orvex {

// The words match exactly, case included, and the whole text goes back in the result. A bare
// "flightgear" lacks the colon, so it ends at the last throw.
SimChoice parse_sim_choice(std::string_view text) {
    if (text == "builtin") return {SimKind::builtin, std::string(text)};
    if (text == "none") return {SimKind::none, std::string(text)};
    constexpr std::string_view flightgear = "flightgear:";
    if (text.starts_with(flightgear)) {
        const std::string_view digits = text.substr(flightgear.size());
        uint32_t port = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // from_chars stops at the first character that is no digit, so "5500x" reads as 5500 and
        // only the end check refuses it. A number too big for 32 bits comes back as an error.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            port < 1 || port > 65535) {
            throw HostError("flightgear:PORT takes a UDP port from 1 to 65535, got '" +
                            printable(digits) + "'");
        }
        return {SimKind::flightgear, std::string(text), static_cast<uint16_t>(port)};
    }
    throw HostError("expected " + std::string(sim_choice_help) + ", got '" + printable(text) + "'");
}

}  // namespace orvex
