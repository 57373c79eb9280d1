// What the front ends' commands share: their options read by the readers the bench uses (so
// that both take and refuse the same values), the cockpit's diagnostics said, and the
// aircraft's source started on the platform's seams.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/cockpit/cockpit.h"
#include "host/core/cockpit/host_error.h"
#include "host/core/sim/flightgear_source.h"
#include "host/seams/interfaces/host_seams.h"

namespace orvex::front {

inline constexpr double min_rate_hz = 1;
inline constexpr double max_rate_hz = 1000;

// "--rate '0.5'": an option and its text, for messages.
std::string option_context(std::string_view option, const std::string& text);

// The reader's value, or its HostError with the option and its text in front.
template <class Read>
auto read_option(std::string_view option, const std::string& text, Read&& read) {
    try {
        return read(text);
    } catch (const HostError& error) {
        throw HostError(option_context(option, text) + ": " + error.what());
    }
}

// --rate: updates per second of simulated time.
double read_rate_option(const std::string& text);

// --seconds: seconds of simulated time at the update rate, as many updates as that takes.
int32_t updates_for_seconds(const std::string& text, double rate_hz);

// The cockpit's diagnostics, a line each on standard error.
void print_diagnostics(Cockpit& cockpit);

// Runs the aircraft as --sim says; FlightGear's packets come through the platform's port.
// The FlightGear source, if that is the choice (the simulation owns it).
flightgear::FlightGearSource* start_sim(Cockpit& cockpit, const SimChoice& sim,
                                        const HostSeams& seams);

}  // namespace orvex::front
