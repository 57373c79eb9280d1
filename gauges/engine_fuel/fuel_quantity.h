// The fuel gauges' arithmetic, shared with their pictures and the tests.
#ifndef ORVEX_GAUGES_ENGINE_FUEL_FUEL_QUANTITY_H
#define ORVEX_GAUGES_ENGINE_FUEL_FUEL_QUANTITY_H

#include "module/sim_numbers.h"

// A tank level is the fraction of its capacity times this: 8388608 is full.
constexpr double fuel_level_full = module_scale::tank_level_full;

// The kilograms in a tank: capacity times level, then divided by a full level.
constexpr double fuel_tank_kg(double capacity_kg, double level) {
    return capacity_kg * level / fuel_level_full;
}

// US gallons of fuel in kilograms: 6.7 lb per gallon, then 0.4536 kg per pound, multiplied
// in that order (the tank capacities and the newer host's gauge both convert so).
constexpr double fuel_kg_from_gallons(double gallons) {
    return gallons * module_scale::fuel_lb_per_gallon * module_scale::kg_per_lb;
}

#endif
