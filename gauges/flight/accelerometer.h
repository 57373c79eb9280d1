// The G meter's units, shared with the painter.
#ifndef ORVEX_GAUGES_FLIGHT_ACCELEROMETER_H
#define ORVEX_GAUGES_FLIGHT_ACCELEROMETER_H

// The load-factor variable (module_var::load_factor_g_x624) counts 624 to the g.
constexpr double accelerometer_raw_per_g = 624.0;

#endif
