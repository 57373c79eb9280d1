// The host's platform seams on Linux: modules loaded with dlopen, their resources read
// from the directory they export, sounds routed through the platform library's device,
// an outside simulator's datagrams from a loopback UDP port, the pilot's game controllers
// from the input devices (libevdev).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/seams/interfaces/datagram_receiver.h"
#include "host/seams/interfaces/input_devices.h"
#include "host/seams/interfaces/datagram_sender.h"
#include "host/seams/interfaces/module_library.h"
#include "host/seams/interfaces/sound_router.h"

namespace orvex {

std::unique_ptr<ModuleLoader> make_dlopen_loader();
std::unique_ptr<SoundRouter> make_platform_sound_router(Audible audible);
// Listens on UDP port (0: a free one the system chooses) of a local dotted IPv4 address;
// throws HostError when the address or the port cannot be had.
std::unique_ptr<DatagramReceiver> make_udp_receiver(uint16_t port,
                                                    std::string_view address = "127.0.0.1");
// Sends to UDP port of a dotted IPv4 address; throws HostError when the address is none.
std::unique_ptr<DatagramSender> make_udp_sender(std::string_view address, uint16_t port);

// Game controllers: the event devices at those paths (/dev/input/event5,
// /dev/input/by-id/...-event-joystick), and with "auto" every device of /dev/input that has
// a joystick's or gamepad's buttons. Those named must open now (HostError says why not);
// every device is looked for again every 2 s once unplugged, and with "auto" new ones.
std::unique_ptr<InputDevices> make_evdev_devices(std::vector<std::string> paths);
// The kernel's code of an input code name (ABS_Z for an axis, BTN_TRIGGER or KEY_F1 for a
// button), as the input map names them.
std::optional<uint16_t> evdev_code_of(input::ControlKind kind, std::string_view name);

}  // namespace orvex
