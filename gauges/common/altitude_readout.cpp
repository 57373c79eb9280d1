// Five-digit altitude readouts, held at their end values beyond five digits.
#include "gauges/common/altitude_readout.h"

#include "gauges/common/bounded_text.h"

void format_altitude_readout(char* text, size_t size, double altitude_ft, const char* unit) {
    if (text == nullptr || size == 0) return;
    double shown_ft = altitude_ft;
    // The clamp comes before rounding: 99999.6 would otherwise print as 100000 and take six
    // characters.
    if (shown_ft > altitude_readout_highest_ft) shown_ft = altitude_readout_highest_ft;
    if (shown_ft < altitude_readout_lowest_ft) shown_ft = altitude_readout_lowest_ft;
    // The calls below append after existing text, so the buffer must first be made an empty,
    // terminated string.
    bounded_copy(text, size, "");
    bounded_append_fixed(text, size, shown_ft, 5, 0);
    bounded_append(text, size, unit);
}
