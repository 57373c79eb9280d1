// Needle geometry: from a calibration table and a value to the direction a needle points.
#pragma once

#include <span>
#include <vector>

#include "module/gauge_records.h"

namespace orvex {

// Direction from pivot toward (x, y), degrees clockwise from straight up, in [0, 360).
double direction_deg(double pivot_x, double pivot_y, double x, double y);

// The clockwise turn from one direction to the next, in [0, 360).
double clockwise_turn_deg(double from_deg, double to_deg);

// The needle's direction for value, degrees clockwise from up, continuous across turns
// (not reduced to [0, 360)): from entry to entry the needle turns clockwise, linear in
// the value between entries, carrying on at the end segments' rates beyond the table.
// Without a table the needle turns value degrees clockwise from pointing right.
double needle_angle_deg(std::span<const NONLINEARITY> table, PIXPOINT pivot, double value);

// The same in two steps, for a host that turns one needle many times: the entries'
// directions once (unwrapped so that each step turns clockwise), then any value.
std::vector<double> needle_table_angles(std::span<const NONLINEARITY> table, PIXPOINT pivot);
double needle_angle_deg(std::span<const NONLINEARITY> table, std::span<const double> angles,
                        double value);

// An angle reduced to [0, 360).
double normalized_deg(double angle_deg);

}  // namespace orvex
