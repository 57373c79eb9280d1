// Host texts for the tooltip numbers and help ids gauges refer to.
#include "host/core/instance/host_texts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvex {

namespace {

// Looks up the host's texts by number in one constant table, scanned from the front. host_text
// falls back to a neutral text, so a caller that must tell a real entry from the fallback asks
// has_host_text. The array size is written out and must follow the entries: with too few, the rest
// would be filled with number 0 and an empty text, and 0 would then count as known.
constexpr std::array<std::pair<uint32_t, std::string_view>, 31> texts{{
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
    // The panel buttons': what the button shows or hides.
    {0xab86, "Show or hide the radio stack"},
    {0xab87, "Show or hide the GPS"},
    {0xab88, "Show or hide the throttle console"},
    {0xab89, "Show or hide the compass"},
    {0xab8a, "Show or hide the fuel panel"},
    {0xab8b, "Show or hide the collective"},
    {0xab8f, "Show or hide the map"},
    {0xab93, "Show or hide the kneeboard"},
    {0xab94, "Show or hide the ATC window"},
    {0xab96, "Show or hide the clock"},
}};

}  // namespace

bool has_host_text(uint32_t id) {
    return std::any_of(texts.begin(), texts.end(), [id](const auto& t) { return t.first == id; });
}

std::string_view host_text(uint32_t id) {
    // The first match wins, so a repeated number would hide the later entry. 0x3018 gives "Clock";
    // 0x3019 matches nothing and falls through.
    for (const auto& [number, text] : texts) {
        if (number == id) return text;
    }
    return "Instrument";
}

}  // namespace orvex
