// The built-in flight's pilot: a sequence of phases from the runway through a climb, a
// supersonic dash and turns to an ILS approach and landing, then round again. It sets the
// controls nobody has taken over and the commands the airframe follows.
#pragma once

#include "host/core/sim/aircraft_model.h"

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

class PilotHands;  // the controls as the pilot sets them in one step

class BuiltinPilot {
public:
    // Sets controls and commands for this step.
    void fly(AircraftModel& model, double dt_s);
    [[nodiscard]] FlightPhase phase() const { return phase_; }

private:
    void enter(FlightPhase phase);
    // What the pilot does in each phase, and when the next begins.
    void line_up(PilotHands& hands);
    void roll_for_takeoff(PilotHands& hands);
    void climb_out(PilotHands& hands);
    void climb(PilotHands& hands);
    void dash(PilotHands& hands);
    void turn_back(PilotHands& hands);
    void descend(PilotHands& hands);
    void intercept(PilotHands& hands);
    void approach(PilotHands& hands);
    void flare(PilotHands& hands);
    void roll_out(PilotHands& hands);
    void stand(PilotHands& hands);

    FlightPhase phase_ = FlightPhase::lined_up;
    double phase_time_s_ = 0;
    double throttle_integral_ = 0;
};

}  // namespace orvex
