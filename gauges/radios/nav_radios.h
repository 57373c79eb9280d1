// The NAV radios' frequency reading.
#ifndef ORVEX_GAUGES_RADIOS_NAV_RADIOS_H
#define ORVEX_GAUGES_RADIOS_NAV_RADIOS_H

#include <stdint.h>

// Whole megahertz (108 to 117) of a NAV frequency held in binary-coded decimal without
// its leading hundreds digit (0x1095 is 110.95 MHz).
double read_nav_whole_mhz(int32_t variable);

#endif
