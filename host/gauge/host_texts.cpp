// Host texts for the tooltip numbers and help ids gauges refer to.
#include "host/gauge/host_texts.h"

#include <array>
#include <utility>

namespace orvex {

namespace {

// Looks up fixed English texts by number with a front-to-back scan. The size must match the rows:
// too small fails to compile, too large adds entries with id 0 and empty text.
constexpr std::array<std::pair<uint32_t, std::string_view>, 22> texts{{
    {0x3002, "Airspeed indicator"},
    {0x3018, "Clock"},
    {0x3051, "Altimeter"},
    {0x3054, "Altimeter setting knob"},
    {0x3090, "Turn coordinator"},
    {0x3092, "Attitude indicator"},
    {0x3099, "Vertical speed indicator"},
    {0x30e0, "Exhaust gas temperature"},
    {0x3128, "Elevator trim switch"},
    {0x3129, "Aileron trim switch"},
    {0x312c, "Rudder trim switch"},
    {0x3131, "Landing gear lever"},
    {0x3170, "ADF receiver"},
    {0x3180, "Transponder"},
    {0x31a0, "Throttle"},
    {0x31b8, "Magnetic compass"},
    {0x3208, "Heading indicator"},
    {0xa1e1, "Machmeter"},
    {0xa527, "Accelerometer reset"},
    {0xab01, "ADF card knob"},
    {0xab31, "Landing gear lights"},
    {0xab96, "Instrument"},
}};

}  // namespace

// The first match wins, so a repeated id would hide its later row; 0x3018 returns "Clock" at the
// second. Views point at string literals and never expire.
std::string_view host_text(uint32_t id) {
    for (const auto& [number, text] : texts) {
        if (number == id) return text;
    }
    // Same text as the 0xab96 row, so callers can't tell an unknown id from that one.
    return "Instrument";
}

}  // namespace orvex
