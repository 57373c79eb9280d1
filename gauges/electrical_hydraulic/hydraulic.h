// The hydraulic gauge's units, shared with the painter.
#ifndef ORVEX_GAUGES_ELECTRICAL_HYDRAULIC_HYDRAULIC_H
#define ORVEX_GAUGES_ELECTRICAL_HYDRAULIC_HYDRAULIC_H

#include "module/sim_numbers.h"

// Pressures come in pounds per square foot; the module takes one bar as this many.
constexpr double hydraulic_psf_per_bar = module_scale::psf_per_bar;
// The servo circuit reads this share of the one pressure the host reports.
constexpr double hydraulic_servo_share = 0.6;

#endif
