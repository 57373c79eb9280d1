/*
 * Binds the command line to one platform at compile time: both branches of the _WIN32 test define
 * the same functions with the same signatures, so make_host_seams is written once after them. It
 * builds the module loader and the sound router at once, but hands over the datagram and input
 * entries as functions for a front end to call later. A feed or controller the Windows build lacks
 * therefore throws HostError only when it is asked for, while a refused sound setting throws
 * before there are any seams.
 */
#include "host/front/cli/platform_seams.h"

#include <optional>
#include <utility>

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
    // Only the exact text "none" is refused; "speakers" and an empty setting both get the
    // DirectSound router.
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

// The C runtime's text mode would write each "\n" as "\r\n"; binary mode passes the bytes through.
void write_output_as_is() { _setmode(_fileno(stdout), _O_BINARY); }

namespace {
std::unique_ptr<InputDevices> make_input_devices(std::vector<std::string> /*paths*/) {
    throw HostError("game controllers of this machine are the Linux build's");
}
// Has no code for any name and says so with an empty result, where make_input_devices throws.
std::optional<uint16_t> input_code_of(input::ControlKind /*kind*/, std::string_view /*name*/) {
    return std::nullopt;
}
}  // namespace

#else

std::unique_ptr<ModuleLoader> make_module_loader() { return make_dlopen_loader(); }

std::unique_ptr<SoundRouter> make_sound_router(std::string_view setting) {
    // Only the exact text "speakers" is heard: an empty setting falls to nowhere, unlike on
    // Windows, where it plays.
    return make_platform_sound_router(setting == "speakers" ? Audible::speakers : Audible::nowhere);
}

std::unique_ptr<DatagramReceiver> make_datagram_receiver(std::string_view address, uint16_t port) {
    // The port goes first here, the reverse of this function's own order and of make_udp_sender's.
    return make_udp_receiver(port, address);
}

std::unique_ptr<DatagramSender> make_datagram_sender(std::string_view address, uint16_t port) {
    return make_udp_sender(address, port);
}

void write_output_as_is() {}

namespace {
std::unique_ptr<InputDevices> make_input_devices(std::vector<std::string> paths) {
    return make_evdev_devices(std::move(paths));
}
std::optional<uint16_t> input_code_of(input::ControlKind kind, std::string_view name) {
    return evdev_code_of(kind, name);
}
}  // namespace

#endif

HostSeams make_host_seams(std::string_view sound_setting) {
    // Braced members are initialised in the order written, so a throw from the sound router
    // releases the loader already made.
    return {.loader = make_module_loader(),
            .sound = make_sound_router(sound_setting),
            .datagram_receiver = make_datagram_receiver,
            .datagram_sender = make_datagram_sender,
            .input_devices = make_input_devices,
            .input_code_of = input_code_of};
}

}  // namespace orvex::cli
