// libFuzzer harness for the pilot's hardware map: any text reads as bindings and errors
// whose lines are the text's, every binding within its ranges; then the map's controls are
// reported at places taken from the input, and what they do stays within its ranges too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/core/input/input_map.h"
#include "host/seams/posix/posix_seams.h"
#include "tests/fuzz/fuzz_support.h"

using orvex::fuzz::require;
using namespace orvex::input;

// Drives one input through two stages: the reader turns the text into bindings and errors, then
// one mapper built from that map gets a report and a tick for each binding. The same bytes serve
// as map text and as control positions. A text that yields no bindings ends after the error
// checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    // Counting starts at 1, so "a\nb" has 2 lines and empty text has 1.
    for (const char c : text) lines += c == '\n';
    const ReadMap read = read_input_map(text, orvex::evdev_code_of);
    int last = 0;
    for (const MapError& error : read.errors) {
        require(error.line > last && error.line <= lines, "errors come in line order, one a line");
        require(!error.why.empty() && error.why.size() < 2048,
                "an error says why, in bounded words");
        last = error.line;
    }
    for (const Binding& binding : read.map.bindings) {
        require(binding.line >= 1 && binding.line <= lines, "a binding's line is the text's");
        if (const auto* axis = std::get_if<AxisBinding>(&binding.does)) {
            require(binding.control.kind == ControlKind::axis, "an axis use is an axis's");
            require(axis->dead >= 0 && axis->dead <= 0.95, "the dead band is within its range");
        } else {
            const auto& button = std::get<ButtonBinding>(binding.does);
            require(binding.control.kind != ControlKind::axis, "a button use is a button's");
            require(button.action.index < orvex::max_windows_by_key, "a window is 1 to 9");
            require(button.action.control != orvex::PilotControl::key_event ||
                        (button.action.event >= 0x10000 && button.action.event <= 0x1ffff),
                    "a key event is the simulator's");
        }
    }

    InputMapper mapper(read.map);
    double now = 0;
    size_t at = 0;
    for (const Binding& binding : mapper.map().bindings) {
        ControlId control = binding.control;
        if (control.kind != ControlKind::button) control.kind = ControlKind::axis;
        // The index wraps, so a short text still serves many bindings; byte 51 gives 0.2 and 255
        // gives 1. Empty input must not reach the modulo.
        const double value = size == 0 ? 0.5 : data[at++ % size] / 255.0;
        now += 0.05;
        for (const orvex::PilotAction& action : mapper.report({control, value}, now)) {
            require(action.fraction >= 0 && action.fraction <= 1, "a lever is 0 to 1");
        }
        const size_t steps = mapper.tick(now + 1).size();
        // The mapper keeps its state through the loop, so controls reported earlier may still be
        // held: the bound counts every binding, not only the current one.
        require(steps <= read.map.bindings.size() * (InputMapper::trim_steps_per_s * 2 + 2),
                "held trims step at their rate");
    }
    return 0;
}
