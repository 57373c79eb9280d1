// Rolling digit drums, shared by every gauge that shows a number on counter drums.
#ifndef ORVEX_GAUGES_COMMON_DRUMS_H
#define ORVEX_GAUGES_COMMON_DRUMS_H

#include "module/gauge_records.h"

// Position of one drum on its 0..modulus scale for the value shown. Like a mechanical
// counter, the drum holds its digit (a multiple of place_value) and turns on to the next
// one only while the places below run through their last roll_span units.
double drum_position(double value, double place_value, double roll_span, double modulus);

// The same with the drum's parameters read from its element: the x minimum is the place
// value, the x maximum the roll span, and the larger y bound the modulus (the drums' x
// axis never moves, so those fields are free).
double drum_position_of(const ELEMENT_MOVING_IMAGE_REC* drum, double value);

#endif
