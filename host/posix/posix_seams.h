// The host's platform seams on Linux: modules loaded with dlopen, their resources read
// from the directory they export, sounds routed through the platform library's device,
// an outside simulator's datagrams from a loopback UDP port.
#pragma once

#include <cstdint>
#include <memory>

#include "host/seams/datagram_receiver.h"
#include "host/seams/module_library.h"
#include "host/seams/sound_router.h"

namespace orvex {

std::unique_ptr<ModuleLoader> make_dlopen_loader();
std::unique_ptr<SoundRouter> make_platform_sound_router(Audible audible);
// Listens on 127.0.0.1:port (0: a free port the system chooses); throws HostError when
// the port cannot be had.
std::unique_ptr<DatagramReceiver> make_udp_receiver(uint16_t port);

}  // namespace orvex
