// The speed instruments' arithmetic, shared with the tests and the benchmarks.
#ifndef ORVEX_GAUGES_FLIGHT_SPEED_INSTRUMENTS_H
#define ORVEX_GAUGES_FLIGHT_SPEED_INSTRUMENTS_H

// Calibrated airspeed in knots from the Mach number and the static pressure in
// millibars, or -1 when the supersonic solution has not converged before step_limit
// steps (the gauge allows 1000).
double calibrated_airspeed_kt_from(double mach, double static_pressure_mbar, int step_limit = 1000);

#endif
