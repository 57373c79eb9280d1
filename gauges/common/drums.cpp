// Rolling digit drums: the counter arithmetic behind every drum callback.
#include "gauges/common/drums.h"

#include <cmath>

double drum_position(double value, double place_value, double roll_span, double modulus) {
    const double held = place_value * std::floor(value / place_value);
    const double below = value - held;  // never negative
    // The last roll_span units before the carry cover the whole step; a drum declared
    // without a span simply jumps.
    double roll = 0.0;
    if (roll_span > 0.0) {
        roll = (below - place_value + roll_span) * (place_value / roll_span);
        if (roll <= 0.0) roll = 0.0;
    }
    const double shown = held + roll;
    if (!(modulus > 0.0)) return shown;
    return shown - modulus * std::floor(shown / modulus);
}

double drum_position_of(const ELEMENT_MOVING_IMAGE_REC* drum, double value) {
    const double modulus = drum->max_y > drum->min_y ? drum->max_y : drum->min_y;
    return drum_position(value, drum->min_x, drum->max_x, modulus);
}
