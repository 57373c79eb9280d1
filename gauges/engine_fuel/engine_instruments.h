// The engine dials' units, shared with their pictures and the tests.
#ifndef ORVEX_GAUGES_ENGINE_FUEL_ENGINE_INSTRUMENTS_H
#define ORVEX_GAUGES_ENGINE_FUEL_ENGINE_INSTRUMENTS_H

#include "module/sim_numbers.h"

// The spool speeds come as percentages; 100 % is 11000 RPM.
constexpr double tachometer_rpm_at_100_pct = 11000.0;

// Temperatures come in degrees Rankine: 491.67 is 0 degrees Celsius, 180 degrees Rankine
// are 100 degrees Celsius.
constexpr double rankine_at_0_celsius = 491.67;
constexpr double rankine_per_celsius = 1.8;

// One bar in the pounds per square foot the host delivers pressures in, as the module
// takes it.
constexpr double psf_per_bar = module_scale::psf_per_bar;

// Revolutions per minute shown for a spool speed in percent: multiplied first, then
// divided, as the tooltips compute it.
constexpr double tachometer_rpm_from_pct(double pct) {
    return pct * tachometer_rpm_at_100_pct / 100.0;
}

#endif
