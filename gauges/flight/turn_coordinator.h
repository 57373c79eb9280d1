// The turn coordinator's ball travel, shared with the painter.
#ifndef ORVEX_GAUGES_FLIGHT_TURN_COORDINATOR_H
#define ORVEX_GAUGES_FLIGHT_TURN_COORDINATOR_H

// The ball moves this many pixels sideways per unit of its deflection variable
// (module_var::sideslip_ball_deflection) and rises by the square of that variable times
// the rise (1/3276.8) pixels: a parabolic tube.
constexpr double turn_coordinator_ball_px_per_unit = 0.515625;
constexpr double turn_coordinator_ball_rise_px_per_unit_sq = 0.00030517578125;

#endif
