// The throttle lever's click arithmetic, shared with the tests.
#ifndef ORVEX_GAUGES_CONTROLS_THROTTLE_H
#define ORVEX_GAUGES_CONTROLS_THROTTLE_H

// The throttle setting for a click y pixels down a slot h pixels tall: 1 at the top,
// 0 at the bottom and below it, never outside 0 to 1.
double throttle_quadrant_fraction(double y, double h);

#endif
