// The aircraft as FlightGear flies it: a source that takes FlightGear's packets from a
// port of the platform's and puts the newest onto the model's state at every step. What
// FlightGear sends (where and how the aircraft flies, its engine, fuel, gear, flaps, speed
// brake, parking brake and bus) is FlightGear's; the rest (radios, autopilot panel,
// clocks, hydraulics, gyros, receivers) the model keeps. Until the first packet, and
// between packets, the cockpit holds the last state it had.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "host/seams/datagram_receiver.h"
#include "host/sim/aircraft_model.h"
#include "host/sim/flightgear_feed.h"
#include "host/sim/sim_source.h"

namespace orvex::flightgear {

// The state the model derives the cockpit's variables from, as the packet has it. The
// model derives air data from the standard atmosphere at the altitude and a true airspeed,
// and the magnetic heading from the true one with its own variation: so that the
// Machmeter, the airspeed indicator (in standard air) and the compasses show what
// FlightGear's do, the true airspeed is the one FlightGear's Mach makes in the standard
// atmosphere, and the true heading the one that gives FlightGear's magnetic heading.
void apply_packet(const Packet& packet, AircraftState& state);

class FlightGearSource final : public SimSource {
public:
    explicit FlightGearSource(std::unique_ptr<DatagramReceiver> receiver);

    // The newest packet goes onto the state before the variables are derived.
    void take_controls(AircraftModel& model, double dt_s) override;
    void advance(AircraftModel& model, double dt_s, bool engine_failure_active) override;
    [[nodiscard]] std::string_view name() const override { return "flightgear"; }

    // Takes what comes for at most that long, until a good packet has come: whether one has.
    bool wait_for_packet(std::chrono::milliseconds timeout);
    // Waits at most that long for a datagram, then takes every one that waits.
    void take_waiting(std::chrono::milliseconds timeout);
    [[nodiscard]] const Feed& feed() const { return feed_; }
    [[nodiscard]] uint16_t port() const { return receiver_->port(); }
    [[nodiscard]] std::string where() const { return receiver_->where(); }

private:
    std::unique_ptr<DatagramReceiver> receiver_;
    Feed feed_;
};

}  // namespace orvex::flightgear
