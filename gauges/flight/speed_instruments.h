// The speed instruments' arithmetic and tables, shared with the painter and the tests.
#ifndef ORVEX_GAUGES_FLIGHT_SPEED_INSTRUMENTS_H
#define ORVEX_GAUGES_FLIGHT_SPEED_INSTRUMENTS_H

#include "module/gauge_records.h"

// Calibrated airspeed in knots from the Mach number and the static pressure in
// millibars, or -1 when the supersonic solution has not converged before step_limit
// steps (the gauge allows 1000).
double calibrated_airspeed_kt_from(double mach, double static_pressure_mbar,
                                   int step_limit = 1000);

// The airspeed dial's calibration (20 entries) and the Mach dial's (15 entries).
extern NONLINEARITY airspeed_nonlinearity[20];
extern NONLINEARITY machmeter_nonlinearity[15];

#endif
