// The COM radio's frequency reading.
#ifndef ORVEX_GAUGES_RADIOS_COM_RADIO_H
#define ORVEX_GAUGES_RADIOS_COM_RADIO_H

#include <stdint.h>

// Whole megahertz (118 to 136) of a COM frequency held in binary-coded decimal without its
// leading hundreds digit and with two decimals (0x1802 is 118.02 MHz).
double read_com_whole_mhz(int32_t variable);

#endif
