// The VOR indicator's calibration tables, shared with the painter.
#ifndef ORVEX_GAUGES_NAVIGATION_VOR_INDICATOR_H
#define ORVEX_GAUGES_NAVIGATION_VOR_INDICATOR_H

#include "module/gauge_records.h"

// Course arrow: straight up at course 0, down at 180, carried on beyond.
extern NONLINEARITY vor_indicator_course_nonlinearity[2];
// Course-deviation bar, +127 full right to -127 full left.
extern NONLINEARITY vor_indicator_cdi_nonlinearity[3];
// Glide-slope bar, -119 full up to +119 full down.
extern NONLINEARITY vor_indicator_glideslope_nonlinearity[3];

#endif
