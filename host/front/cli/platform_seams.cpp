#include "host/front/cli/platform_seams.h"

#include "host/core/cockpit/host_error.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "host/seams/win32/win32_seams.h"
#else
#include "host/seams/posix/posix_seams.h"
#endif

namespace orvex::cli {

#if defined(_WIN32)

std::unique_ptr<ModuleLoader> make_module_loader() { return make_load_library_loader(); }

std::unique_ptr<SoundRouter> make_sound_router(std::string_view setting) {
    if (setting == "none") {
        throw HostError(
            "--sound none: on Windows the module plays through DirectSound itself, which the "
            "host cannot silence (it is heard wherever the system's sound device plays)");
    }
    return make_direct_sound_router();
}

std::unique_ptr<DatagramReceiver> make_datagram_receiver(std::string_view /*address*/,
                                                         uint16_t /*port*/) {
    throw HostError("the FlightGear feed is not in the Windows build");
}

std::unique_ptr<DatagramSender> make_datagram_sender(std::string_view /*address*/,
                                                     uint16_t /*port*/) {
    throw HostError("the FlightGear feed is not in the Windows build");
}

void write_output_as_is() { _setmode(_fileno(stdout), _O_BINARY); }

#else

std::unique_ptr<ModuleLoader> make_module_loader() { return make_dlopen_loader(); }

std::unique_ptr<SoundRouter> make_sound_router(std::string_view setting) {
    return make_platform_sound_router(setting == "speakers" ? Audible::speakers
                                                            : Audible::nowhere);
}

std::unique_ptr<DatagramReceiver> make_datagram_receiver(std::string_view address,
                                                         uint16_t port) {
    return make_udp_receiver(port, address);
}

std::unique_ptr<DatagramSender> make_datagram_sender(std::string_view address, uint16_t port) {
    return make_udp_sender(address, port);
}

void write_output_as_is() {}

#endif

}  // namespace orvex::cli
