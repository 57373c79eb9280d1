// The G meter's units, shared with the painter.
#ifndef ORVEX_GAUGES_FLIGHT_ACCELEROMETER_H
#define ORVEX_GAUGES_FLIGHT_ACCELEROMETER_H

#include "module/sim_numbers.h"

// The load-factor variable (module_var::load_factor_g_x624) counts 624 to the g.
constexpr double accelerometer_raw_per_g = module_scale::load_factor;

#endif
