/*
 * Turns option text into bounded numbers and attaches the chosen aircraft source to a cockpit.
 * Both number readers go through read_option, so a HostError names the option and its text. The
 * rate has to be read first, because updates_for_seconds uses it both to bound the seconds and to
 * convert them.
 */
#include "host/front/common/command_options.h"

#include <cmath>
#include <iostream>
#include <memory>

#include "host/core/sim/sim_source.h"
#include "host/core/panel/panel_config.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"

namespace orvex::front {

std::string option_context(std::string_view option, const std::string& text) {
    return std::string(option) + " '" + printable(text) + "'";
}

double read_rate_option(const std::string& text) {
    return read_option("--rate", text, [](std::string_view t) {
        return read_number_within(t, min_rate_hz, max_rate_hz, "the rate");
    });
}

int32_t updates_for_seconds(const std::string& text, double rate_hz) {
    const double seconds = read_option("--seconds", text, [&](std::string_view t) {
        // The bound depends on the rate, so that seconds times rate stays within
        // max_updates_per_command and the cast below cannot overflow. The rate must not be zero.
        return read_number_within(t, 0, max_updates_per_command / rate_hz, "the seconds");
    });
    // Part of an update counts as a whole one: 0.25 s at 10 Hz is 2.5, so 3. The small subtraction
    // absorbs rounding: 0.07 * 100 comes out just above 7 and would otherwise give 8.
    return static_cast<int32_t>(std::ceil(seconds * rate_hz - 1e-9));
}

void print_diagnostics(Cockpit& cockpit) {
    for (const auto& diagnostic : cockpit.take_diagnostics()) {
        std::cerr << panel::to_string(diagnostic) << '\n';
    }
}

flightgear::FlightGearSource* start_sim(Cockpit& cockpit, const SimChoice& sim,
                                        const HostSeams& seams) {
    flightgear::FlightGearSource* feed = nullptr;
    if (sim.kind == SimKind::flightgear) {
        auto source = std::make_unique<flightgear::FlightGearSource>(
            seams.datagram_receiver(sim.address, sim.port),
            sim.send_port == 0 ? nullptr : seams.datagram_sender(sim.send_address, sim.send_port));
        // Taken before the move empties source; the pointer is good only while the simulation
        // keeps that source.
        feed = source.get();
        cockpit.sim().set_source(std::move(source));
    }
    // Started last, once a FlightGear source is in place. Other kinds return null.
    cockpit.start_source(sim);
    return feed;
}

}  // namespace orvex::front
