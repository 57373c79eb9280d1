// The host's platform seams on Linux: modules loaded with dlopen, their resources read
// from the directory they export, sounds routed through the platform library's device,
// an outside simulator's datagrams from a loopback UDP port.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "host/seams/datagram_receiver.h"
#include "host/seams/module_library.h"
#include "host/seams/sound_router.h"

namespace orvex {

std::unique_ptr<ModuleLoader> make_dlopen_loader();
std::unique_ptr<SoundRouter> make_platform_sound_router(Audible audible);
// Listens on UDP port (0: a free one the system chooses) of a local dotted IPv4 address;
// throws HostError when the address or the port cannot be had.
std::unique_ptr<DatagramReceiver> make_udp_receiver(uint16_t port,
                                                    std::string_view address = "127.0.0.1");

}  // namespace orvex
