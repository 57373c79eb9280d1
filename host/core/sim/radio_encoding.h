// The radios' frequencies and codes as the receivers keep them (whole kilohertz, tenths
// of a kilohertz, digits) and as the module variables carry them (binary-coded decimal),
// with the steps that the radios' key events make.
#pragma once

#include <cstdint>

namespace orvex::radio {

// Binary-coded decimal: one decimal digit per 4-bit group (1095 <-> 0x1095).
[[nodiscard]] uint32_t bcd_of(uint32_t decimal);
// A group above 9 counts as 9, so that any word reads as some decimal number.
[[nodiscard]] uint32_t decimal_of_bcd(uint32_t bcd);

// NAV receivers tune 108.00 to 117.95 MHz in 50 kHz steps; COM 118.000 to 136.975 MHz in
// 25 kHz channels. Both are carried in BCD of the frequency in tens of kilohertz without
// the hundreds digit (110.95 MHz is 0x1095, 118.025 MHz is 0x1802).
inline constexpr int32_t nav_lowest_khz = 108000;
inline constexpr int32_t nav_highest_khz = 117950;
inline constexpr int32_t com_lowest_khz = 118000;
inline constexpr int32_t com_highest_khz = 136975;
[[nodiscard]] uint32_t frequency_bcd(int32_t khz);
// The whole megahertz one up or down, wrapping within the band, the fraction kept.
[[nodiscard]] int32_t nav_whole_mhz_step(int32_t khz, int direction);
[[nodiscard]] int32_t com_whole_mhz_step(int32_t khz, int direction);
// One 50 kHz step of the fraction, wrapping within the megahertz (no carry).
[[nodiscard]] int32_t nav_fraction_step(int32_t khz, int direction);
// One 25 kHz channel, carrying into the megahertz and wrapping at the band's ends.
[[nodiscard]] int32_t com_channel_step(int32_t khz, int direction);

// The ADF tunes 200.0 to 1750.0 kHz, kept in tenths of a kilohertz. Its two module
// variables: hundreds, tens and units of kilohertz as three BCD digits; the thousands
// digit in bit 8 with the tenths digit in the low bits.
inline constexpr int32_t adf_lowest_tenths = 2000;
inline constexpr int32_t adf_highest_tenths = 17500;
[[nodiscard]] uint32_t adf_frequency_bcd(int32_t tenths_khz);
[[nodiscard]] uint32_t adf_thousands_and_tenths(int32_t tenths_khz);
// The frequency-set event's value: tenths of a kilohertz with the decimal digits written
// as hexadecimal digits (0x4100 is 410.0 kHz), kept within the band.
[[nodiscard]] int32_t adf_tenths_of_event(uint32_t value);
// Steps of whole or tenth kilohertz, carrying, held within the band.
[[nodiscard]] int32_t adf_step(int32_t tenths_khz, int32_t delta_tenths);

// The transponder's four octal digits, thousands first, one per 4-bit group (0x7000).
[[nodiscard]] uint32_t transponder_bcd(uint32_t code_digits);
// One digit (0 thousands .. 3 units) up or down, wrapping 7 <-> 0, the others kept.
[[nodiscard]] uint32_t transponder_digit_step(uint32_t code_bcd, int digit, int direction);

}  // namespace orvex::radio
