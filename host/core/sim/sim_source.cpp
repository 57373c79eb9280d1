// The --sim choice the front ends share.
#include "host/core/sim/sim_source.h"

#include <optional>
#include <tuple>
#include <utility>

#include "host/core/cockpit/host_error.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"

namespace orvex {

namespace {

// Four decimal numbers of 0 to 255 between dots, without leading zeros (which some read
// as octal).
bool is_dotted_ipv4(std::string_view text) {
    for (int part = 0; part < 4; ++part) {
        const size_t dot = text.find('.');
        // The first three parts must end in a dot and the fourth must not: "1.2.3" fails at its
        // third part, which has no dot, and "1.2.3.4.5" at its fourth, which still has one.
        if ((dot == std::string_view::npos) != (part == 3)) return false;
        const std::string_view digits = text.substr(0, dot);
        const auto value = digits_value(digits);
        if (!value || digits.size() > 3 || *value > 255) return false;
        if (digits.size() > 1 && digits.front() == '0') return false;
        if (dot != std::string_view::npos) text.remove_prefix(dot + 1);
    }
    return true;
}

// How a part of the choice is named in messages.
struct PartNames {
    std::string_view port;             // "flightgear:PORT"
    std::string_view address;          // "flightgear:ADDRESS:PORT"
    std::string_view address_example;  // "a local IPv4 address such as 127.0.0.1 or 0.0.0.0"
};

// "[ADDRESS:]PORT": the address (the loopback when none is named) and the port.
std::pair<std::string, uint16_t> address_and_port(std::string_view text, const PartNames& names) {
    // The last colon splits the text, so everything before it has to pass as one address. With a
    // colon but nothing before it (":5500") the empty address is refused; only a text without a
    // colon gets the loopback.
    const size_t colon = text.rfind(':');
    std::string address(loopback_address);
    if (colon != std::string_view::npos) {
        const std::string_view named = text.substr(0, colon);
        if (!is_dotted_ipv4(named)) {
            throw HostError(std::string(names.address) + " takes " +
                            std::string(names.address_example) + ", got '" + printable(named) +
                            "'");
        }
        address = std::string(named);
    }
    const std::string_view digits = colon == std::string_view::npos ? text : text.substr(colon + 1);
    const auto port = digits_value(digits);
    // The range is checked before the cast to 16 bits, which would turn 65536 into 0. Refusing 0
    // also keeps a send_port of 0 to mean that no send port was given.
    if (!port || *port < 1 || *port > 65535) {
        throw HostError(std::string(names.port) + " takes a UDP port from 1 to 65535, got '" +
                        printable(digits) + "'");
    }
    return {address, static_cast<uint16_t>(*port)};
}

}  // namespace

SimChoice parse_sim_choice(std::string_view text) {
    if (text == "builtin") return {SimKind::builtin, std::string(text)};
    if (text == "none") return {SimKind::none, std::string(text)};
    constexpr std::string_view flightgear = "flightgear:";
    if (text.starts_with(flightgear)) {
        const std::string_view rest = text.substr(flightgear.size());
        const size_t comma = rest.find(',');
        // Without a comma the send fields keep their defaults, the loopback and port 0.
        SimChoice choice{SimKind::flightgear, std::string(text)};
        // Without a comma, substr runs to the end of the text. "flightgear:5500,5501" gives port
        // 5500 here and send_port 5501 below, both with the loopback address.
        std::tie(choice.address, choice.port) = address_and_port(
            rest.substr(0, comma), {"flightgear:PORT", "flightgear:ADDRESS:PORT",
                                    "a local IPv4 address such as 127.0.0.1 or 0.0.0.0"});
        if (comma != std::string_view::npos) {
            // The same parser reads the second half; the other names make its error point to the
            // half that is wrong.
            std::tie(choice.send_address, choice.send_port) =
                address_and_port(rest.substr(comma + 1),
                                 {"flightgear:PORT,SEND_PORT", "flightgear:PORT,ADDRESS:SEND_PORT",
                                  "the IPv4 address of FlightGear's machine such as 127.0.0.1"});
        }
        return choice;
    }
    // The comparisons are exact, so "Builtin" and "flightgear" without its colon end here too.
    throw HostError("expected " + std::string(sim_choice_help) + ", got '" + printable(text) + "'");
}

}  // namespace orvex
