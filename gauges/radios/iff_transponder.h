// The transponder's code reading.
#ifndef ORVEX_GAUGES_RADIOS_IFF_TRANSPONDER_H
#define ORVEX_GAUGES_RADIOS_IFF_TRANSPONDER_H

#include <stdint.h>

// The code held one digit per 4-bit group, as a decimal number (0x1200 gives 1200).
double read_transponder_code(int32_t variable);

#endif
