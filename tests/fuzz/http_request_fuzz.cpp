// libFuzzer harness for what the live cockpit reads from a request before the cockpit sees
// it: the Host, Origin, token and cookie checks and the JSON commands of POST bodies. The
// input is five lines (path, content type, Host, Origin, Cookie) and then the body. Any
// bytes must give a refusal with a 4xx status or a command whose fields are in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "host/front/serve/request_policy.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using orvex::fuzz::require;
using namespace orvex::serve;

// Cuts the first line off input and returns it as a view into the same buffer, without its
// newline: "a\nb" gives "a" and leaves "b". With no newline left, the rest is the line and input
// becomes empty; npos + 1 would wrap to 0 and consume nothing. An exhausted input gives empty
// lines.
std::string_view next_line(std::string_view& input) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

void check_point(const WindowPoint& at) {
    require(at.window <= 4096, "a window index is small");
    require(std::isfinite(at.x) && std::isfinite(at.y) && std::abs(at.x) <= 1e6 &&
                std::abs(at.y) <= 1e6,
            "a point is finite and near");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The order of these calls is the input format, so swapping two changes what every saved input
    // means. A short input leaves the later parts empty.
    const std::string_view path = next_line(input);
    const std::string_view type = next_line(input);
    const std::string_view host = next_line(input);
    const std::string_view origin = next_line(input);
    const std::string_view cookie = next_line(input);
    const std::string_view body = input;

    // Built once and shared by all inputs, so the policies must stay const for a run to depend on
    // its input alone.
    static const AccessPolicy loopback = AccessPolicy::for_bind("127.0.0.1", 8077, "");
    static const AccessPolicy open = AccessPolicy::for_bind("0.0.0.0", 8077, "0123456789abcdef");
    for (const AccessPolicy* policy : {&loopback, &open}) {
        RequestFacts facts;
        // An empty line stands for an absent header, which is how requests without Host, Origin or
        // Cookie arise.
        if (!host.empty()) facts.host = host;
        if (!origin.empty()) facts.origin = origin;
        if (!cookie.empty()) facts.cookie = cookie;
        // The body's start doubles as the query token, cut to the length of the open policy's
        // token so that a match is possible. The body itself stays whole for read_command.
        facts.query_token = body.substr(0, 16);
        if (const auto refusal = check_access(*policy, facts)) {
            require(refusal->status == 401 || refusal->status == 403,
                    "access refusals are 401 or 403");
        } else {
            require(facts.host.has_value(), "a request without Host is refused");
        }
    }
    if (const auto token = cookie_token(cookie)) {
        require(token->data() >= cookie.data() &&
                    token->data() + token->size() <= cookie.data() + cookie.size(),
                "the cookie's token lies inside the header");
    }
    static_cast<void>(is_loopback_address(host));

    // Runs whatever check_access answered, so the command reader also sees inputs that both
    // policies refuse.
    const auto read = read_command(path, type, body);
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
        require(refusal->status == 400 || refusal->status == 404 || refusal->status == 413 ||
                    refusal->status == 415,
                "a refused body is a 4xx");
        require(!refusal->why.empty(), "a refusal says why");
        // Leaving here matters: std::get<Command> below would throw on a Refusal.
        return 0;
    }
    require(body.size() <= max_body_bytes, "only a short body is read");
    // A command type without a branch here passes unchecked, so a new one with ranges needs its
    // own.
    std::visit(
        [](const auto& command) {
            using C = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<C, MouseCommand>) {
                check_point(command.at);
                // Doubles hold every whole number up to 2^53 = 9007199254740992; 2^53 + 1 would
                // round back to it.
                require(!command.hold || *command.hold <= (uint64_t{1} << 53),
                        "a press's number is one a page's JSON holds exactly");
            } else if constexpr (std::is_same_v<C, HoverCommand>) {
                check_point(command.at);
            } else if constexpr (std::is_same_v<C, FailureCommand>) {
                require(command.key >= 1 && command.key <= 255, "a failure key is 1 to 255");
            } else if constexpr (std::is_same_v<C, KeyCommand> || std::is_same_v<C, SimCommand>) {
                // if constexpr compiles only the member the type has, and the spelled-out return
                // type avoids copying the string.
                const std::string& word = [&]() -> const std::string& {
                    if constexpr (std::is_same_v<C, KeyCommand>)
                        return command.key;
                    else
                        return command.source;
                }();
                require(word.size() <= 64, "a word is short");
            } else if constexpr (std::is_same_v<C, WindowCommand>) {
                require(command.window <= 4096, "a window index is small");
            } else if constexpr (std::is_same_v<C, ControlCommand>) {
                require(command.control.size() <= 64, "a control's name is short");
                // NaN fails both comparisons, so it is caught here too.
                require(command.value >= 0 && command.value <= 1, "a control's place is 0 to 1");
            }
        },
        std::get<Command>(read));
    return 0;
}
