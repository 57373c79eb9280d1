// The aircraft as FlightGear flies it: a source that takes FlightGear's packets from a
// port of the platform's and puts the newest onto the model's state at every step. What
// FlightGear sends (where and how the aircraft flies, its engine, fuel, gear, flaps, speed
// brake, parking brake, trims, bus, and with the second layout its radios and what its
// receivers indicate) is FlightGear's; the rest (autopilot panel, clocks, hydraulics,
// gyros) the model keeps. Until the first packet, and between packets, the cockpit holds
// the last state it had.
//
// With a sender, the pilot's actions go to FlightGear as lines of the input protocol: a
// control the pilot moved holds what the pilot made of it until FlightGear's packets show
// it (or hold_for has passed: FlightGear refused it), so that a packet sent before
// FlightGear took the line does not move it back.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/seams/interfaces/datagram_receiver.h"
#include "host/seams/interfaces/datagram_sender.h"
#include "host/core/sim/aircraft_model.h"
#include "host/core/sim/flightgear_feed.h"
#include "host/core/sim/flightgear_input.h"
#include "host/core/sim/sim_source.h"

namespace orvex::flightgear {

// The state the model derives the cockpit's variables from, as the packet has it. The
// model derives air data from the standard atmosphere at the altitude and a true airspeed,
// and the magnetic heading from the true one with its own variation: so that the
// Machmeter, the airspeed indicator (in standard air) and the compasses show what
// FlightGear's do, the true airspeed is the one FlightGear's Mach makes in the standard
// atmosphere, and the true heading the one that gives FlightGear's magnetic heading.
void apply_packet(const Packet& packet, AircraftState& state);
// What FlightGear's receivers indicate, in the cockpit's units (second layout only).
[[nodiscard]] nav::NavIndication nav1_indication(const Packet& packet);
[[nodiscard]] nav::AdfIndication adf_indication(const Packet& packet);

// How long a control the pilot moved holds against FlightGear's packets at most.
inline constexpr auto hold_for = std::chrono::milliseconds(1500);

struct SendCounts {
    uint64_t sent = 0;
    uint64_t failed = 0;  // the system did not take the datagram
};

class FlightGearSource final : public SimSource {
public:
    using Clock = std::function<FeedClock::time_point()>;
    explicit FlightGearSource(std::unique_ptr<DatagramReceiver> receiver,
                              std::unique_ptr<DatagramSender> sender = nullptr,
                              Clock clock = FeedClock::now);

    // The newest packet goes onto the state before the variables are derived.
    void take_controls(AircraftModel& model, double dt_s) override;
    void advance(AircraftModel& model, double dt_s, bool engine_failure_active) override;
    void pilot_acted(const AircraftState& before, AircraftModel& model) override;
    [[nodiscard]] std::string_view name() const override { return "flightgear"; }

    // Takes what comes for at most that long, until a good packet has come: whether one has.
    bool wait_for_packet(std::chrono::milliseconds timeout);
    // Waits at most that long for a datagram, then takes every one that waits.
    void take_waiting(std::chrono::milliseconds timeout);
    [[nodiscard]] const Feed& feed() const { return feed_; }
    [[nodiscard]] FeedHealth health() const { return feed_.health(clock_()); }
    [[nodiscard]] uint16_t port() const { return receiver_->port(); }
    [[nodiscard]] std::string where() const { return receiver_->where(); }
    // Where the pilot's actions go ("127.0.0.1:5506"), empty without a sender.
    [[nodiscard]] std::string send_where() const { return sender_ ? sender_->where() : ""; }
    [[nodiscard]] const SendCounts& sent() const { return sent_; }

    // The controls a pilot's action can hold against the packets.
    enum class Held : size_t {
        gear,
        flaps,
        speed_brake,
        parking_brake,
        throttle,
        pitch_trim,
        roll_trim,
        rudder_trim,
        nav1,
        nav2,
        com1,
        adf,
        transponder,
        barometer,
        count
    };

private:
    // The newest packet onto the state, the held controls over it.
    void apply_latest(AircraftModel& model);
    void send(const InputLine& line);
    [[nodiscard]] bool glide_slope_received() const;

    std::unique_ptr<DatagramReceiver> receiver_;
    std::unique_ptr<DatagramSender> sender_;
    Clock clock_;
    Feed feed_;
    SendCounts sent_;
    struct Hold {
        double value = 0;
        FeedClock::time_point until;
    };
    std::array<std::optional<Hold>, static_cast<size_t>(Held::count)> holds_;
    // The autopilot's modes as last sent: a change the pilot did not make (the glide
    // slope captured) is sent as it comes.
    std::optional<AutopilotModes> modes_sent_;
    // The stream (restarts so far) whose FlightGear has had the values the cockpit owns.
    std::optional<uint64_t> stream_told_;
};

}  // namespace orvex::flightgear
