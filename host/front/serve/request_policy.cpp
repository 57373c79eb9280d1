// The live cockpit's request checks and commands.
#include "host/front/serve/request_policy.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "host/core/cockpit/pilot_controls.h"
#include "host/core/text/ascii.h"

namespace orvex::serve {

namespace {

using nlohmann::json;

// Fields and the command readers throw this, and read_command turns it back into a return value.
// Status 400 covers a body that reads as JSON but says something impossible, as well as one that
// does not read.
Refusal bad_request(std::string why) { return {400, std::move(why)}; }

// Equal without saying where they first differ.
bool same_secret(std::string_view a, std::string_view b) {
    // Only the length is given away early. For equal lengths the loop below runs to the end
    // wherever the bytes differ.
    if (a.size() != b.size()) return false;
    unsigned difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Each differing byte leaves at least one bit set for good: 'a' (0x61) against 'b' (0x62)
        // leaves 3. The casts keep the sign of a char out of the result.
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    }
    return difference == 0;
}

// Reads the body's fields; every reader throws Refusal for a field missing or wrong.
class Fields {
public:
    // Keeps a reference, so the body must outlive this object. It must also be a JSON object,
    // which read_command checks before command_for builds one.
    explicit Fields(const json& body) : body_(body) {}

    const json& at(const char* name) const {
        const auto found = body_.find(name);
        if (found == body_.end()) throw bad_request(std::string("no \"") + name + "\"");
        return *found;
    }
    double number(const char* name, double low, double high) const {
        const json& value = at(name);
        if (!value.is_number()) throw bad_request(std::string("\"") + name + "\" is no number");
        const double number = value.get<double>();
        // Both bounds are themselves allowed. The finite test is needed because NaN compares false
        // with either bound and would pass them.
        if (!std::isfinite(number) || number < low || number > high) {
            throw bad_request(std::string("\"") + name + "\" is out of range");
        }
        return number;
    }
    size_t index(const char* name) const {
        const json& value = at(name);
        // The parser stores a whole number without a sign as unsigned, so -1, 2.5 and 2.0 are all
        // refused here. The limit only bounds the value; whether the panel has such a window is
        // not checked here.
        if (!value.is_number_unsigned() || value.get<uint64_t>() > 4096) {
            throw bad_request(std::string("\"") + name + "\" is no window index");
        }
        return static_cast<size_t>(value.get<uint64_t>());
    }
    [[nodiscard]] bool has(const char* name) const { return body_.contains(name); }
    // A whole number a double holds exactly (what a page's JSON can carry).
    uint64_t serial(const char* name) const {
        const json& value = at(name);
        // Above 2^53 neighbouring whole numbers share one double: 2^53 + 1 would arrive as 2^53
        // and name another press.
        if (!value.is_number_unsigned() || value.get<uint64_t>() > (uint64_t{1} << 53)) {
            throw bad_request(std::string("\"") + name + "\" is no serial number");
        }
        return value.get<uint64_t>();
    }
    bool flag(const char* name) const {
        const json& value = at(name);
        if (!value.is_boolean()) throw bad_request(std::string("\"") + name + "\" is no boolean");
        return value.get<bool>();
    }
    std::string word(const char* name) const {
        const json& value = at(name);
        // The length is read by reference, so a long text is refused before it is copied. It
        // counts bytes, and an empty text passes.
        if (!value.is_string() || value.get_ref<const std::string&>().size() > 64) {
            throw bad_request(std::string("\"") + name + "\" is no short text");
        }
        return value.get<std::string>();
    }
    template <size_t N>
    size_t choice(const char* name, const std::array<std::string_view, N>& choices) const {
        // The result is the position in the list, which callers cast to an enum. A list must
        // therefore keep the order of its enum's values.
        const std::string given = word(name);
        for (size_t i = 0; i < N; ++i) {
            if (given == choices[i]) return i;
        }
        throw bad_request(std::string("\"") + name + "\" is none of the choices");
    }

private:
    const json& body_;
};

// Design units are small: a window's extent is far below this.
constexpr double max_coordinate = 1e6;

// Braces evaluate left to right, so with several bad fields the refusal names the window first,
// then x, then y.
WindowPoint window_point(const Fields& fields) {
    return {fields.index("window"), fields.number("x", -max_coordinate, max_coordinate),
            fields.number("y", -max_coordinate, max_coordinate)};
}

// "open": [window indices], "view": index or null; none of them: no station.
std::optional<StationWindows> station_windows(const json& body) {
    const auto open = body.find("open");
    if (open == body.end()) {
        // A view means nothing without its list of windows, so it is refused rather than dropped.
        if (body.contains("view")) throw bad_request("\"view\" without \"open\"");
        return std::nullopt;
    }
    // The count is checked before anything is copied. An empty list is valid and gives a station
    // with no window open, which is not the same as no station.
    if (!open->is_array() || open->size() > max_station_windows) {
        throw bad_request("\"open\" is no list of window indices");
    }
    StationWindows station;
    for (const json& index : *open) {
        if (!index.is_number_unsigned() || index.get<uint64_t>() > 4096) {
            throw bad_request("\"open\" is no list of window indices");
        }
        station.open.push_back(static_cast<size_t>(index.get<uint64_t>()));
    }
    const auto view = body.find("view");
    // A missing view and a null one both leave station.view empty. A view that is given need not
    // be among the open windows.
    if (view != body.end() && !view->is_null()) {
        if (!view->is_number_unsigned() || view->get<uint64_t>() > 4096) {
            throw bad_request("\"view\" is no window index");
        }
        station.view = static_cast<size_t>(view->get<uint64_t>());
    }
    return station;
}

// The path must be one of those read_command lists, since whatever matches no branch is read as
// "/sim" at the end. A new path needs its branch here as well as its entry there.
Command command_for(std::string_view path, const json& body) {
    const Fields fields(body);
    if (path == "/mouse") {
        constexpr std::array<std::string_view, 2> buttons{"left", "right"};
        // In the order of Press: "release" is found at 1, which is Press::release.
        constexpr std::array<std::string_view, 3> actions{"press", "release", "move"};
        MouseCommand command{window_point(fields),
                             fields.choice("button", buttons) == 0 ? Button::left : Button::right,
                             static_cast<Press>(fields.choice("action", actions)), std::nullopt,
                             station_windows(body)};
        // Left out, hold stays empty; a null is refused, as it is no serial number.
        if (fields.has("hold")) command.hold = fields.serial("hold");
        return command;
    }
    if (path == "/hover") return HoverCommand{window_point(fields), station_windows(body)};
    if (path == "/wheel") {
        const double steps = fields.number("steps", -max_wheel_steps, max_wheel_steps);
        // The number is read as a double, so 3.0 passes as 3 while 2.5 differs from its floor and
        // is refused. After this the cast to int is exact.
        if (steps == 0 || steps != std::floor(steps)) {
            throw bad_request("\"steps\" is a whole number of steps, not 0");
        }
        return WheelCommand{window_point(fields), static_cast<int>(steps), station_windows(body)};
    }
    if (path == "/key") return KeyCommand{fields.word("key")};
    if (path == "/window") {
        // In the order of WindowChange, for the cast below.
        constexpr std::array<std::string_view, 3> changes{"toggle", "open", "close"};
        return WindowCommand{fields.index("window"),
                             static_cast<WindowChange>(fields.choice("action", changes))};
    }
    if (path == "/night") return NightCommand{fields.flag("night")};
    if (path == "/pause") return PauseCommand{fields.flag("paused")};
    if (path == "/failure") {
        return FailureCommand{static_cast<int32_t>(fields.number("key", 1, 255)),
                              fields.flag("active")};
    }
    if (path == "/control")
        return ControlCommand{fields.word("control"), fields.number("value", 0, 1)};
    return SimCommand{fields.word("source")};
}

}  // namespace

bool is_loopback_address(std::string_view address) {
    if (ascii_iequals(address, "localhost") || address == "::1" || address == "[::1]") return true;
    // 127.x.y.z, written as a dotted quad.
    if (!address.starts_with("127.")) return false;
    // Counting dots among digits only keeps out names that merely begin alike: "127.example" fails
    // on its letters and "127.1" has too few dots.
    int dots = 0;
    for (const char c : address) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

std::string make_access_token() {
    std::random_device random;
    std::string token;
    constexpr std::string_view digits = "0123456789abcdef";
    // Each digit takes the low four bits of a fresh draw, so 32 digits make 128 bits and the index
    // stays within 0 to 15.
    for (int i = 0; i < 32; ++i) token += digits[random() & 0xf];
    return token;
}

// The instructor's token is left empty, so the policy has no instructor's seat until the caller
// sets one.
AccessPolicy AccessPolicy::for_bind(std::string_view bind_address, int port, std::string token) {
    AccessPolicy policy;
    const std::string suffix = ":" + std::to_string(port);
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"})
        policy.hosts.push_back(name + suffix);
    const std::string bound(bind_address);
    // The two wildcard addresses are no name to match a Host with, and the other two are listed
    // already. An IPv6 address gets brackets, as a Host header writes it: "fe80::1" on port 8077
    // becomes "[fe80::1]:8077".
    if (bound != "0.0.0.0" && bound != "::" && bound != "127.0.0.1" && bound != "localhost") {
        policy.hosts.push_back((bound.find(':') != std::string::npos ? "[" + bound + "]" : bound) +
                               suffix);
    }
    policy.token = std::move(token);
    policy.loopback = is_loopback_address(bind_address);
    return policy;
}

// The result points into cookie_header, so it is good only as long as that text is. The first
// cookie of the name wins.
std::optional<std::string_view> cookie_token(std::string_view cookie_header,
                                             std::string_view name) {
    while (!cookie_header.empty()) {
        // Without a semicolon find gives npos, and the minimum turns that into the end of the
        // header.
        const size_t end = std::min(cookie_header.find(';'), cookie_header.size());
        std::string_view pair = cookie_header.substr(0, end);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        // The '=' must follow the name directly, so "orvex_token2=x" is not taken for
        // "orvex_token". The size test comes first to keep the index in range.
        if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=') {
            return pair.substr(name.size() + 1);
        }
        // Steps over the semicolon too; after the last pair there is none, and the minimum stops
        // at the end, which ends the loop.
        cookie_header.remove_prefix(std::min(end + 1, cookie_header.size()));
    }
    return std::nullopt;
}

namespace {

// Whether the request carries that token: in the address, the header or its cookie.
bool carries(const RequestFacts& request, std::string_view token, std::string_view cookie) {
    // Without this an empty token in a request would equal an unset one. check_access relies on it
    // when there is no instructor's seat.
    if (token.empty()) return false;
    const auto matches = [&](const std::optional<std::string_view>& given) {
        return given && same_secret(*given, token);
    };
    const std::optional<std::string_view> from_cookie =
        request.cookie ? cookie_token(*request.cookie, cookie) : std::nullopt;
    return matches(request.query_token) || matches(request.header_token) || matches(from_cookie);
}

}  // namespace

Seat seat_of(const AccessPolicy& policy, const RequestFacts& request) {
    // With no instructor's seat nobody is limited, whatever token the request carries.
    if (policy.instructor_token.empty()) return Seat::pilot;
    return carries(request, policy.instructor_token, instructor_cookie) ? Seat::instructor
                                                                        : Seat::panel_only;
}

bool instructors_command(const Command& command) {
    // A key is judged by what it does, not by its type, so it is decided here alone. A key with no
    // action is not the instructor's.
    if (const auto* key = std::get_if<KeyCommand>(&command)) {
        // The keys that pause, as the core's key table has them.
        const std::optional<PilotAction> action = pilot_key(key->key);
        return action && (action->control == PilotControl::pause ||
                          action->control == PilotControl::pause_set);
    }
    return std::holds_alternative<FailureCommand>(command) ||
           std::holds_alternative<PauseCommand>(command) ||
           std::holds_alternative<NightCommand>(command) ||
           std::holds_alternative<SimCommand>(command);
}

constexpr std::string_view token_missing =
    "open the address with its token, as the host printed it";

std::optional<Refusal> check_request_line(const AccessPolicy& policy,
                                          std::optional<std::string_view> query_token) {
    // An unset instructor's token must be skipped, since an empty token in the address would equal
    // it.
    if (policy.token.empty() || !query_token || same_secret(*query_token, policy.token) ||
        (!policy.instructor_token.empty() && same_secret(*query_token, policy.instructor_token))) {
        return std::nullopt;
    }
    return Refusal{401, std::string(token_missing)};
}

std::optional<Refusal> check_access(const AccessPolicy& policy, const RequestFacts& request) {
    const auto known_host = [&](std::string_view host) {
        for (const std::string& allowed : policy.hosts) {
            if (ascii_iequals(host, allowed)) return true;
        }
        return false;
    };
    // Bound to all addresses, the machine's other names reach it too: a token guards it.
    const bool any_host = !policy.token.empty() && !policy.loopback;
    // A request without a Host is refused under every policy. A token on loopback does not lift
    // the check of names.
    if (!request.host || (!any_host && !known_host(*request.host))) {
        return Refusal{403, "this cockpit answers only to its own address"};
    }
    if (request.origin) {
        constexpr std::string_view scheme = "http://";
        const std::string_view origin = *request.origin;
        if (!origin.starts_with(scheme) ||
            !ascii_iequals(origin.substr(scheme.size()), *request.host)) {
            return Refusal{403, "requests from other sites are refused"};
        }
    }
    // Either token opens the door; seat_of tells afterwards which one it was.
    if (!policy.token.empty() && !carries(request, policy.token, token_cookie) &&
        !carries(request, policy.instructor_token, instructor_cookie)) {
        return Refusal{401, std::string(token_missing)};
    }
    return std::nullopt;
}

std::variant<Command, Refusal> read_command(std::string_view path, std::string_view content_type,
                                            std::string_view body) {
    constexpr std::array<std::string_view, 10> paths{"/mouse",   "/hover", "/key",     "/window",
                                                     "/night",   "/pause", "/failure", "/sim",
                                                     "/control", "/wheel"};
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        return Refusal{404, "no such command"};
    }
    // Parameters are cut off, so "application/json; charset=utf-8" passes. With no semicolon
    // substr takes the whole text.
    const std::string_view media = content_type.substr(0, content_type.find(';'));
    if (!ascii_iequals(media, "application/json")) {
        return Refusal{415, "the body must be JSON (Content-Type: application/json)"};
    }
    // Checked before parsing, so the parser's work is bounded.
    if (body.size() > max_body_bytes) return Refusal{413, "the body is too long"};
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    const json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return bad_request("the body is no JSON object");
    }
    try {
        return command_for(path, parsed);
    } catch (const Refusal& refusal) {
        return refusal;
    }
}

}  // namespace orvex::serve
