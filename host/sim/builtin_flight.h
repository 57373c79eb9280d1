// The built-in flight's pilot: a sequence of phases from the runway through a climb, a
// supersonic dash and turns to an ILS approach and landing, then round again. It sets the
// controls nobody has taken over and the commands the airframe follows.
#pragma once

#include "host/sim/aircraft_model.h"

namespace orvex {

enum class FlightPhase {
    lined_up,
    takeoff_roll,
    initial_climb,
    climb,
    dash,
    turn_back,
    descent,
    intermediate,
    final_approach,
    flare,
    rollout,
    stopped,
};

class BuiltinPilot {
public:
    // Sets controls and commands for this step.
    void fly(AircraftModel& model, double dt_s);
    [[nodiscard]] FlightPhase phase() const { return phase_; }

private:
    void enter(FlightPhase phase);

    FlightPhase phase_ = FlightPhase::lined_up;
    double phase_time_s_ = 0;
    double throttle_integral_ = 0;
};

}  // namespace orvex
