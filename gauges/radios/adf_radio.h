// The ADF receiver's frequency reading and the digit rewriting of its set-frequency event.
#ifndef ORVEX_GAUGES_RADIOS_ADF_RADIO_H
#define ORVEX_GAUGES_RADIOS_ADF_RADIO_H

#include <stdint.h>

// Whole kilohertz of the ADF frequency (344 for 0x0344 with 0x005).
double read_adf_whole_khz();
// Tenths of a kilohertz of the ADF frequency, 0 to 9.
double read_adf_tenths();

// n's digits in base from, written as digits in base to: rebase_digits(4100, 10, 16) is
// 0x4100.
uint32_t rebase_digits(uint32_t n, uint32_t from, uint32_t to);

#endif
