// Five-digit altitude readouts, held at their end values beyond five digits.
#include "gauges/common/altitude_readout.h"

#include <cstdio>

void format_altitude_readout(char* text, size_t size, double altitude_ft, const char* unit) {
    if (text == nullptr || size == 0) return;
    double shown_ft = altitude_ft;
    if (shown_ft > altitude_readout_highest_ft) shown_ft = altitude_readout_highest_ft;
    if (shown_ft < altitude_readout_lowest_ft) shown_ft = altitude_readout_lowest_ft;
    std::snprintf(text, size, "%5.0f%s", shown_ft, unit != nullptr ? unit : "");
}
