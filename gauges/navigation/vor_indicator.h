// The VOR indicator's deviation scales, shared with the painter.
#ifndef ORVEX_GAUGES_NAVIGATION_VOR_INDICATOR_H
#define ORVEX_GAUGES_NAVIGATION_VOR_INDICATOR_H

// Full deflection of the course-deviation bar (+ right, - left) and of the glide-slope bar
// (- up, + down), in the units of their deviation variables.
constexpr double vor_indicator_cdi_full_scale = 127.0;
constexpr double vor_indicator_glideslope_full_scale = 119.0;

#endif
