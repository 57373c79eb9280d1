// Radio frequencies and codes in the receivers' units and in their module variables.
#include "host/core/sim/radio_encoding.h"

#include <algorithm>

namespace orvex::radio {

namespace {

int32_t wrap(int32_t value, int32_t lowest, int32_t highest, int32_t step) {
    // The extra step makes both ends reachable: for 0 to 950 by 50 the span is 1000, so 1000 goes
    // to 0 and -50 to 950.
    const int32_t span = highest - lowest + step;
    int32_t offset = (value - lowest) % span;
    if (offset < 0) offset += span;
    return lowest + offset;
}

}  // namespace

uint32_t bcd_of(uint32_t decimal) {
    uint32_t bcd = 0;
    // One decimal digit goes into each four bits, and digits past the eighth are dropped.
    for (int shift = 0; shift < 32 && decimal != 0; shift += 4) {
        bcd |= (decimal % 10) << shift;
        decimal /= 10;
    }
    return bcd;
}

uint32_t decimal_of_bcd(uint32_t bcd) {
    uint32_t decimal = 0;
    uint32_t place = 1;
    for (int shift = 0; shift < 32; shift += 4) {
        // A nibble from A to F is no decimal digit and counts as 9.
        decimal += std::min<uint32_t>((bcd >> shift) & 0xf, 9) * place;
        place *= 10;
    }
    return decimal;
}

uint32_t frequency_bcd(int32_t khz) {
    // Keeps four digits and drops the hundreds of MHz: 113600 becomes 11360, then 1360, then
    // 0x1360. A last 5 kHz is cut off too.
    return bcd_of(static_cast<uint32_t>(std::max(khz, 0) / 10 % 10000));
}

int32_t nav_whole_mhz_step(int32_t khz, int direction) {
    const int32_t fraction = khz % 1000;
    const int32_t mhz =
        wrap(khz / 1000 + direction, nav_lowest_khz / 1000, nav_highest_khz / 1000, 1);
    return mhz * 1000 + fraction;
}

int32_t com_whole_mhz_step(int32_t khz, int direction) {
    const int32_t fraction = khz % 1000;
    const int32_t mhz =
        wrap(khz / 1000 + direction, com_lowest_khz / 1000, com_highest_khz / 1000, 1);
    return mhz * 1000 + fraction;
}

int32_t nav_fraction_step(int32_t khz, int direction) {
    const int32_t mhz = khz / 1000;
    // Snaps down to the 50 kHz grid first and never carries into the MHz: 113950 stepped up gives
    // 113000.
    const int32_t fraction = wrap(khz % 1000 / 50 * 50 + 50 * direction, 0, 950, 50);
    return mhz * 1000 + fraction;
}

int32_t com_channel_step(int32_t khz, int direction) {
    // Unlike the NAV fraction, this carries into the MHz and wraps only at the ends of the band.
    return wrap(khz / 25 * 25 + 25 * direction, com_lowest_khz, com_highest_khz, 25);
}

uint32_t adf_frequency_bcd(int32_t tenths_khz) {
    // Only the three middle digits: 3440 gives 0x344. adf_thousands_and_tenths holds the rest, so
    // 12345 splits into 0x234 and 0x105.
    return bcd_of(static_cast<uint32_t>(std::max(tenths_khz, 0) / 10 % 1000));
}

uint32_t adf_thousands_and_tenths(int32_t tenths_khz) {
    const int32_t tenths = std::max(tenths_khz, 0);
    return (tenths >= 10000 ? 0x100u : 0u) + static_cast<uint32_t>(tenths % 10);
}

int32_t adf_tenths_of_event(uint32_t value) {
    return std::clamp(static_cast<int32_t>(decimal_of_bcd(value) % 100000), adf_lowest_tenths,
                      adf_highest_tenths);
}

int32_t adf_step(int32_t tenths_khz, int32_t delta_tenths) {
    // Stops at the ends of the band instead of wrapping.
    return std::clamp(tenths_khz + delta_tenths, adf_lowest_tenths, adf_highest_tenths);
}

uint32_t transponder_bcd(uint32_t code_digits) {
    uint32_t bcd = 0;
    for (int shift = 0; shift < 16; shift += 4) {
        // Transponder digits are octal, so 8 and 9 become 7: 1289 gives 0x1277.
        bcd |= std::min<uint32_t>(code_digits % 10, 7) << shift;
        code_digits /= 10;
    }
    return bcd;
}

uint32_t transponder_digit_step(uint32_t code_bcd, int digit, int direction) {
    if (digit < 0 || digit > 3) return code_bcd;
    const int shift = (3 - digit) * 4;
    const uint32_t value = std::min<uint32_t>((code_bcd >> shift) & 0xf, 7);
    // Adding 7 modulo 8 steps down by one without going below zero, so 0 turns to 7. Digit 0 is
    // the leftmost, and no carry reaches its neighbours.
    const uint32_t stepped = (value + (direction > 0 ? 1u : 7u)) % 8;
    return (code_bcd & ~(0xfu << shift) & 0xffffu) | (stepped << shift);
}

}  // namespace orvex::radio
