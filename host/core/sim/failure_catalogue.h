// The simulated failures a pilot can set, by key, with what each takes out: the keys the
// gauges' failure lists name. Front ends offer these; the simulation takes any key.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orvex {

struct FailureKind {
    int32_t key = 0;
    std::string_view name;
};

inline constexpr std::array<FailureKind, 16> failure_catalogue{{
    {2, "engine"},
    {3, "pitot-static system"},
    {4, "vacuum system"},
    {5, "ADF"},
    {6, "airspeed indicators"},
    {7, "altimeters"},
    {8, "attitude indicator"},
    {9, "COM radio"},
    {11, "gyromagnetic compasses"},
    {12, "whiskey compass"},
    {14, "NAV radios"},
    {17, "transponder"},
    {18, "turn coordinator"},
    {19, "vertical-speed indicators"},
    {20, "panel electrical"},
    {21, "avionics electrical"},
}};

}  // namespace orvex
