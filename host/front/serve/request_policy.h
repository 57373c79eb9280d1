// Who may talk to the live cockpit, and what a request may say: the checks every request
// passes before it reaches the cockpit (Host and Origin against DNS rebinding and other
// sites' pages, the access token off loopback) and the commands POST bodies carry, read
// from JSON with every field checked. Free of the HTTP library, so that tests and the
// fuzzer drive it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvex::serve {

inline constexpr size_t max_body_bytes = 4096;
inline constexpr std::string_view token_cookie = "orvex_token";
// The instructor's seat keeps its token in a cookie of its own, so that a browser that has
// been both keeps each address what it is.
inline constexpr std::string_view instructor_cookie = "orvex_instructor";
inline constexpr std::string_view token_header = "X-Orvex-Token";

// Whether an address to bind is the machine's own loopback (127.0.0.0/8, ::1, localhost).
bool is_loopback_address(std::string_view address);

// 128 random bits in hexadecimal.
std::string make_access_token();

struct AccessPolicy {
    // The Host header values a request may carry ("127.0.0.1:8077", "localhost:8077").
    std::vector<std::string> hosts;
    std::string token;  // empty: none needed (loopback)
    // The instructor's seat: its own token (empty: no such seat). With it, the pilot's
    // addresses show the panel only and may not set what the instructor does (failures,
    // pause, night, the simulation source), and every address needs its token, loopback
    // too.
    std::string instructor_token;
    // Served on loopback only: the Host must be one of `hosts` even when a token is needed.
    bool loopback = false;

    // The policy for a server bound there: loopback names always, the bound address too,
    // and with a token when that is not loopback.
    static AccessPolicy for_bind(std::string_view bind_address, int port, std::string token);
};

// What a request shows of itself for the checks.
struct RequestFacts {
    std::optional<std::string_view> host;
    std::optional<std::string_view> origin;
    std::optional<std::string_view> query_token;
    std::optional<std::string_view> header_token;
    std::optional<std::string_view> cookie;  // the whole Cookie header
};

struct Refusal {
    int status = 403;
    std::string why;
};

// Nothing when the request may go on.
std::optional<Refusal> check_access(const AccessPolicy& policy, const RequestFacts& request);

// What the request line alone decides, before any header is read: a token in the address
// that is none of the host's (the pilot's, the instructor's) is refused at once (401); a request
// that carries none there may still bring it in a header or the cookie.
std::optional<Refusal> check_request_line(const AccessPolicy& policy,
                                          std::optional<std::string_view> query_token);

// The token a Cookie header carries for us under that name (the pilot's by default).
std::optional<std::string_view> cookie_token(std::string_view cookie_header,
                                             std::string_view name = token_cookie);

// Who a request that passed check_access comes from: the instructor (by the instructor's
// token), or a pilot, who with an instructor's seat sees the panel only.
enum class Seat { pilot, panel_only, instructor };
Seat seat_of(const AccessPolicy& policy, const RequestFacts& request);

enum class Button { left, right };
enum class Press { press, release, move };  // move: the pointer while a button is held

// A point in a panel window, in its design units.
struct WindowPoint {
    size_t window = 0;
    double x = 0;
    double y = 0;
};

// The windows one screen of the live cockpit (a station) has open, and its main view:
// lent to the cockpit for the command, so that a panel button opens or closes its window
// on the station that pressed it, and a click finds the windows that station shows.
struct StationWindows {
    std::vector<size_t> open;  // window indices
    std::optional<size_t> view;
};
inline constexpr size_t max_station_windows = 256;

struct MouseCommand {
    WindowPoint at;
    Button button = Button::left;
    Press action = Press::press;
    // A move's or release's press, by the number its reply gave (none: whichever is held),
    // so that a page does not move or let go of a button another device holds now.
    std::optional<uint64_t> hold;
    std::optional<StationWindows> station;  // none: the host's own windows
};
struct HoverCommand {
    WindowPoint at;
    std::optional<StationWindows> station;
};
// Mouse wheel steps over a knob: each one left press on the knob's area whose arrow points
// that way (see GaugeInstance::wheel_point).
inline constexpr int max_wheel_steps = 8;
struct WheelCommand {
    WindowPoint at;
    int steps = 0;  // up positive; 1 to max_wheel_steps either way
    std::optional<StationWindows> station;
};
struct KeyCommand {
    std::string key;  // a shortcut's name as the layout lists it ("G", "F5", "Shift+1")
};
enum class WindowChange { toggle, open, close };
struct WindowCommand {
    size_t window = 0;
    WindowChange change = WindowChange::toggle;
};
struct NightCommand {
    bool night = false;
};
struct PauseCommand {
    bool paused = false;
};
struct FailureCommand {
    int32_t key = 0;
    bool active = false;
};
struct SimCommand {
    std::string source;
};
// A game controller's control in the browser, as the page reports it when it moves: its
// name as the input map writes it ("gamepad.axis2", "gamepad.button0") and its place, 0 to
// 1 (a button: 0 up, 1 down).
struct ControlCommand {
    std::string control;
    double value = 0;
};

using Command =
    std::variant<MouseCommand, HoverCommand, KeyCommand, WindowCommand, NightCommand, PauseCommand,
                 FailureCommand, SimCommand, ControlCommand, WheelCommand>;

// Whether a command is the instructor's to give when there is an instructor's seat: the
// failures, pause (the P key too), night lighting and the simulation source.
bool instructors_command(const Command& command);

// The command a POST to that path carries, or the refusal: 404 for a path that takes
// none, 415 for a body that is not declared JSON, 413 for one too long, 400 for one that
// does not read or says something impossible.
std::variant<Command, Refusal> read_command(std::string_view path, std::string_view content_type,
                                            std::string_view body);

}  // namespace orvex::serve
