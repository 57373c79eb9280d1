// The pilot's game controllers attached to this machine (joysticks, throttles, switch boxes
// that present themselves as game controllers): on Linux its input devices. The front end
// reads what their controls report through this interface without knowing the devices.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "host/core/input/input_map.h"

namespace orvex {

class InputDevices {
public:
    InputDevices() = default;
    virtual ~InputDevices() = default;
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Waits at most that long for a control to move; what the controls reported, in order
    // (an axis's place in its travel, 0 to 1; a button's 0 or 1). Devices unplugged are
    // let go and looked for again.
    [[nodiscard]] virtual std::vector<input::ControlEvent> read(
        std::chrono::milliseconds timeout) = 0;
    // What happened to the devices since the last call, a line each ("opened /dev/input/event5
    // (Thrustmaster T.16000M)", "lost ..."), for the host to say.
    [[nodiscard]] virtual std::vector<std::string> take_notes() = 0;
    // True when a device lost its controls since the last call: what they held is let go.
    [[nodiscard]] virtual bool take_lost() = 0;
};

}  // namespace orvex
