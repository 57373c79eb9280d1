// The G meter's units, shared with the painter.
#ifndef ORVEX_GAUGES_FLIGHT_ACCELEROMETER_H
#define ORVEX_GAUGES_FLIGHT_ACCELEROMETER_H

// Module variable 351 carries the load factor in units of 1/624 g.
constexpr double accelerometer_raw_per_g = 624.0;

#endif
