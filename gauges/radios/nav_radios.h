// The NAV radios' frequency reading and knob calibration, shared with the painter and the
// tests.
#ifndef ORVEX_GAUGES_RADIOS_NAV_RADIOS_H
#define ORVEX_GAUGES_RADIOS_NAV_RADIOS_H

#include "module/gauge_records.h"

// Whole megahertz (108 to 117) of a NAV frequency held in binary-coded decimal without
// its leading hundreds digit (0x1095 is 110.95 MHz).
double read_nav_whole_mhz(int32_t variable);

// The knobs of both sets: whole megahertz straight up at 108 and down at 112; the
// fraction knob, with the same two points, at 50 and 0 hundredths.
extern NONLINEARITY radio_nav_whole_mhz_nonlinearity[2];
extern NONLINEARITY radio_nav_fraction_nonlinearity[2];

#endif
