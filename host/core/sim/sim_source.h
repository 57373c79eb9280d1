// Where the aircraft's motion comes from while the model runs: the built-in flight (the
// model flies itself, a pilot's clicks taking over what they touch) or nothing (only the
// bench's and the command line's sets change variables). A source that takes an outside
// simulator's feed maps it onto the same state and leaves the systems to the model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvex {

class AircraftModel;
struct AircraftState;

class SimSource {
public:
    virtual ~SimSource() = default;
    // Sets the controls for the coming step, before the variables are derived, so that the
    // cockpit's gauges see them in the same update (a gauge that echoes a control, as the
    // systems gauge echoes the speed brake, then holds it).
    virtual void take_controls(AircraftModel& /*model*/, double /*dt_s*/) {}
    // Moves the aircraft on by dt: its flight and its systems. The engine failure is the
    // host's failure key of that name.
    virtual void advance(AircraftModel& model, double dt_s, bool engine_failure_active) = 0;
    // The pilot has moved the aircraft's state on from `before` (a key event the model
    // took, the speed brake lever). A source that flies the aircraft elsewhere passes it
    // on (FlightGear's sends it to FlightGear), so that its next packet does not undo it.
    virtual void pilot_acted(const AircraftState& /*before*/, AircraftModel& /*model*/) {}
    [[nodiscard]] virtual std::string_view name() const = 0;
};

// The built-in flight: takeoff, climb, a supersonic dash, turns, an ILS approach and a
// landing, again and again.
[[nodiscard]] std::unique_ptr<SimSource> make_builtin_flight();

// The --sim choice of the front ends: "builtin", "none" or
// "flightgear:[ADDRESS:]PORT[,[ADDRESS:]SEND_PORT]" (FlightGear's packets on that UDP port
// of that local IPv4 address, the loopback unless another is named; with SEND_PORT, the
// pilot's actions sent to FlightGear's input port there, at the loopback unless another
// address is named; the front end opens both, through the platform).
enum class SimKind { none, builtin, flightgear };
inline constexpr std::string_view loopback_address = "127.0.0.1";
struct SimChoice {
    SimKind kind = SimKind::none;
    std::string text;                            // as given
    std::string address{loopback_address};       // flightgear: dotted IPv4
    uint16_t port = 0;                           // flightgear: 1 to 65535
    std::string send_address{loopback_address};  // flightgear: dotted IPv4
    uint16_t send_port = 0;                      // flightgear: 1 to 65535; 0 sends nothing
};
// Throws HostError naming the choices for anything else.
[[nodiscard]] SimChoice parse_sim_choice(std::string_view text);
inline constexpr std::string_view sim_choice_help =
    "builtin (the built-in flight), none, or flightgear:[ADDRESS:]PORT[,[ADDRESS:]SEND_PORT] "
    "(FlightGear's packets on that UDP port of the loopback, or of that local IPv4 address; "
    "the pilot's actions sent to FlightGear's port SEND_PORT)";

}  // namespace orvex
