// Needle geometry for calibration tables.
#include "geometry/needle.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace orvex {

double normalized_deg(double angle_deg) {
    // What fmod gives for an angle already in range, without its cost.
    if (angle_deg >= 0.0 && angle_deg < 360.0) return angle_deg;
    // Within a turn of the range fmod gives what one subtraction does, exactly: below 0
    // it returns the angle itself, and from 360 to 720 the difference is exact (the two
    // lie within a factor of two of each other).
    if (angle_deg < 0.0 && angle_deg > -360.0) {
        const double reduced = angle_deg + 360.0;
        return reduced >= 360.0 ? 0.0 : reduced;
    }
    if (angle_deg >= 360.0 && angle_deg < 720.0) return angle_deg - 360.0;
    double reduced = std::fmod(angle_deg, 360.0);
    if (reduced < 0) reduced += 360.0;
    return reduced >= 360.0 ? 0.0 : reduced;
}

double direction_deg(double pivot_x, double pivot_y, double x, double y) {
    // Screen y grows downward, so "up" is -y and clockwise is from up toward +x.
    return normalized_deg(std::atan2(x - pivot_x, pivot_y - y) * 180.0 / std::numbers::pi);
}

double clockwise_turn_deg(double from_deg, double to_deg) {
    return normalized_deg(to_deg - from_deg);
}

std::vector<double> needle_table_angles(std::span<const NONLINEARITY> table, PIXPOINT pivot) {
    std::vector<double> angles(table.size());
    const auto direction = [&](const NONLINEARITY& entry) {
        if (entry.x == pivot.x && entry.y == pivot.y) return 0.0;
        return direction_deg(pivot.x, pivot.y, entry.x, entry.y);
    };
    for (size_t i = 0; i < table.size(); ++i) {
        if (i == 0) {
            angles[0] = direction(table[0]);
            continue;
        }
        const bool same_point = table[i].x == table[i - 1].x && table[i].y == table[i - 1].y;
        angles[i] =
            angles[i - 1] +
            (same_point ? 0.0 : clockwise_turn_deg(direction(table[i - 1]), direction(table[i])));
    }
    return angles;
}

double needle_angle_deg(std::span<const NONLINEARITY> table, std::span<const double> angles,
                        double value) {
    if (table.empty() || angles.size() != table.size()) return 90.0 + value;
    if (table.size() == 1) return angles[0];
    const auto along = [&](size_t i, double v) {
        const double span = table[i + 1].value - table[i].value;
        if (span == 0.0) return angles[i];
        return angles[i] + (v - table[i].value) / span * (angles[i + 1] - angles[i]);
    };
    // fmin and fmax as they are (a NaN end gives way to the other) but inline: this runs
    // for every needle at every update.
    const auto least = [](double a, double b) { return std::isnan(a) ? b : (b < a ? b : a); };
    const auto most = [](double a, double b) { return std::isnan(a) ? b : (b > a ? b : a); };
    for (size_t i = 0; i + 1 < table.size(); ++i) {
        const double lo = least(table[i].value, table[i + 1].value);
        const double hi = most(table[i].value, table[i + 1].value);
        if (value >= lo && value <= hi) return along(i, value);
    }
    // Beyond the table: carry on along the end segment on the value's side.
    const bool ascending = table.back().value >= table.front().value;
    const bool before_first = ascending ? value < table.front().value : value > table.front().value;
    return before_first ? along(0, value) : along(table.size() - 2, value);
}

double needle_angle_deg(std::span<const NONLINEARITY> table, PIXPOINT pivot, double value) {
    if (table.empty()) return 90.0 + value;
    return needle_angle_deg(table, needle_table_angles(table, pivot), value);
}

}  // namespace orvex
