// The live cockpit's request checks and command reading, without a server.
#include "host/front/serve/request_policy.h"

#include <gtest/gtest.h>

namespace orvex::serve {
namespace {

TEST(ServeAccess, LoopbackAddressesAreTheMachinesOwnOnly) {
    for (const char* address : {"127.0.0.1", "127.1.2.3", "localhost", "LOCALHOST", "::1"}) {
        EXPECT_TRUE(is_loopback_address(address)) << address;
    }
    for (const char* address :
         {"0.0.0.0", "::", "192.168.1.10", "127.0.0.1.example.com", "127.0.0", "128.0.0.1", ""}) {
        EXPECT_FALSE(is_loopback_address(address)) << address;
    }
}

TEST(ServeAccess, HostOriginAndTokenDecide) {
    // An empty token means none is asked for: the rows for this policy that pass carry no token,
    // so Host and Origin alone decide.
    const AccessPolicy loopback = AccessPolicy::for_bind("127.0.0.1", 8077, "");
    // Bound to every interface, the policy accepts a LAN address as Host, and the token then
    // decides between 401 and 0.
    const AccessPolicy open = AccessPolicy::for_bind("0.0.0.0", 8077, "secret");
    struct Case {
        const AccessPolicy* policy;
        // Filled by position: Host, Origin, two places for a bare token, then the Cookie header.
        // An empty brace means the request did not carry that field. Reordering the members would
        // quietly change what the rows test.
        RequestFacts facts;
        int status;  // 0: let through
    };
    // Host and Origin are judged before the token: the last row has the right token and still gets
    // 403, not 401. A missing Origin passes, but one that is present must match in scheme as well
    // as host and port, so https is refused and so is the literal "null". Tokens are compared
    // whole and by case: "secreT" and "secrets" both fail against "secret".
    const Case cases[] = {
        {&loopback, {"127.0.0.1:8077", {}, {}, {}, {}}, 0},
        {&loopback, {"LOCALHOST:8077", "http://localhost:8077", {}, {}, {}}, 0},
        {&loopback, {"[::1]:8077", {}, {}, {}, {}}, 0},
        {&loopback, {{}, {}, {}, {}, {}}, 403},                       // no Host at all
        {&loopback, {"127.0.0.1:8078", {}, {}, {}, {}}, 403},         // another port
        {&loopback, {"attacker.example:8077", {}, {}, {}, {}}, 403},  // a rebound name
        {&loopback, {"127.0.0.1:8077", "http://attacker.example", {}, {}, {}}, 403},
        {&loopback, {"127.0.0.1:8077", "https://127.0.0.1:8077", {}, {}, {}}, 403},
        {&loopback, {"127.0.0.1:8077", "null", {}, {}, {}}, 403},
        {&open, {"192.168.1.10:8077", {}, {}, {}, {}}, 401},
        {&open, {"192.168.1.10:8077", {}, "secreT", {}, {}}, 401},
        {&open, {"192.168.1.10:8077", {}, "secret", {}, {}}, 0},
        {&open, {"192.168.1.10:8077", {}, {}, "secret", {}}, 0},
        {&open, {"192.168.1.10:8077", {}, {}, {}, "x=1; orvex_token=secret"}, 0},
        {&open, {"192.168.1.10:8077", {}, {}, {}, "orvex_token=secrets"}, 401},
        {&open, {"192.168.1.10:8077", "http://attacker.example", "secret", {}, {}}, 403},
    };
    for (const Case& c : cases) {
        // check_access returns nothing for a request it lets through, which the comparison turns
        // into the table's 0.
        const auto refusal = check_access(*c.policy, c.facts);
        EXPECT_EQ(refusal ? refusal->status : 0, c.status)
            << (c.facts.host ? *c.facts.host : "(no host)") << " "
            << (c.facts.origin ? *c.facts.origin : "");
    }
}

TEST(ServeAccess, TheInstructorsSeatHasItsOwnTokenAndTheCommandsOfItsStrip) {
    // On loopback with an instructor's seat: both addresses need their tokens, and the Host
    // is still checked (a rebound name gets nothing).
    AccessPolicy seats = AccessPolicy::for_bind("127.0.0.1", 8077, "pilot");
    // Setting this token is what creates the second seat. It is set on the finished policy because
    // for_bind takes only the one token.
    seats.instructor_token = "teacher";
    struct Case {
        RequestFacts facts;
        int status;
        Seat seat;
    };
    // With both cookies present and right, the instructor's wins. A request without a valid
    // instructor's token falls to panel_only, even when it is refused.
    const Case cases[] = {
        {{"127.0.0.1:8077", {}, {}, {}, {}}, 401, Seat::panel_only},
        {{"127.0.0.1:8077", {}, "pilot", {}, {}}, 0, Seat::panel_only},
        {{"127.0.0.1:8077", {}, "teacher", {}, {}}, 0, Seat::instructor},
        {{"127.0.0.1:8077", {}, {}, "teacher", {}}, 0, Seat::instructor},
        {{"127.0.0.1:8077", {}, {}, {}, "orvex_instructor=teacher"}, 0, Seat::instructor},
        // The instructor's token in the pilot's cookie, or the pilot's in the instructor's:
        // each cookie holds its own.
        {{"127.0.0.1:8077", {}, {}, {}, "orvex_token=teacher"}, 401, Seat::panel_only},
        {{"127.0.0.1:8077", {}, {}, {}, "orvex_instructor=pilot"}, 401, Seat::panel_only},
        {{"127.0.0.1:8077", {}, {}, {}, "orvex_token=pilot; orvex_instructor=teacher"},
         0,
         Seat::instructor},
        {{"attacker.example:8077", {}, "teacher", {}, {}}, 403, Seat::instructor},
    };
    for (const Case& c : cases) {
        const auto refusal = check_access(seats, c.facts);
        EXPECT_EQ(refusal ? refusal->status : 0, c.status)
            << (c.facts.query_token ? *c.facts.query_token : "") << " "
            << (c.facts.cookie ? *c.facts.cookie : "");
        // The seat is compared for refused requests too. The row with a foreign Host gets 403 and
        // still reads as instructor, because seat_of looks at the tokens and not at the Host. Its
        // answer therefore counts only after check_access has let the request through.
        EXPECT_EQ(seat_of(seats, c.facts), c.seat);
    }
    // Without the seat everyone is the pilot, with the whole strip.
    const AccessPolicy plain = AccessPolicy::for_bind("0.0.0.0", 8077, "pilot");
    // The same token gave panel_only above; it gives the full pilot's seat here because no
    // instructor's token is set.
    EXPECT_EQ(seat_of(plain, {"10.0.0.2:8077", {}, "pilot", {}, {}}), Seat::pilot);

    // The command's type alone does not settle whose it is: the key "P" belongs to the instructor,
    // while the key "G" in the next list does not.
    const Command instructors[] = {FailureCommand{20, false}, PauseCommand{true},
                                   NightCommand{true}, SimCommand{"none"}, KeyCommand{"P"}};
    for (const Command& c : instructors) EXPECT_TRUE(instructors_command(c)) << c.index();
    const Command pilots[] = {KeyCommand{"G"}, WindowCommand{2, WindowChange::toggle},
                              MouseCommand{}, HoverCommand{}, WheelCommand{{}, 1, {}}};
    for (const Command& c : pilots) EXPECT_FALSE(instructors_command(c)) << c.index();
}

// 32 hexadecimal digits can carry 128 bits, so two equal tokens in a row would point to a broken
// generator rather than to chance.
TEST(ServeAccess, TokensAreRandomAndLong) {
    const std::string a = make_access_token();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, make_access_token());
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(ServeCommands, WellFormedBodiesReadAsCommands) {
    // A charset parameter after the media type is accepted. A negative y is valid too, although a
    // negative window number is refused in the next test.
    const auto mouse =
        read_command("/mouse", "application/json; charset=utf-8",
                     R"({"window":1,"x":12.5,"y":-3,"button":"right","action":"release"})");
    ASSERT_TRUE(std::holds_alternative<Command>(mouse));
    // Two gets are needed because the result holds either a Command or a Refusal, and Command is
    // itself a variant. This reference points into the result above, which must stay alive until
    // the station check further down.
    const auto& m = std::get<MouseCommand>(std::get<Command>(mouse));
    EXPECT_EQ(m.at.window, 1u);
    EXPECT_DOUBLE_EQ(m.at.x, 12.5);
    EXPECT_EQ(m.button, Button::right);
    EXPECT_EQ(m.action, Press::release);
    const auto move = read_command("/mouse", "application/json",
                                   R"({"window":0,"x":1,"y":2,"button":"left","action":"move"})");
    ASSERT_TRUE(std::holds_alternative<Command>(move));
    EXPECT_EQ(std::get<MouseCommand>(std::get<Command>(move)).action, Press::move);
    // A body without "hold" reads as no value, which stays distinct from a hold of 0.
    EXPECT_EQ(std::get<MouseCommand>(std::get<Command>(move)).hold, std::nullopt);
    const auto held = read_command(
        "/mouse", "application/json",
        R"({"window":0,"x":1,"y":2,"button":"left","action":"release","hold":9007199254740992})");
    ASSERT_TRUE(std::holds_alternative<Command>(held));
    // 2^53 is the largest hold these tests accept; 9007199254740993, one more, is refused below. A
    // double cannot represent that number and rounds it to 2^53, so a limit checked after
    // conversion to double would let it through.
    EXPECT_EQ(std::get<MouseCommand>(std::get<Command>(held)).hold, uint64_t{1} << 53);

    const auto failure =
        read_command("/failure", "application/json", R"({"key":20,"active":true})");
    ASSERT_TRUE(std::holds_alternative<Command>(failure));
    EXPECT_EQ(std::get<FailureCommand>(std::get<Command>(failure)).key, 20);

    const auto window =
        read_command("/window", "application/json", R"({"window":2,"action":"close"})");
    ASSERT_TRUE(std::holds_alternative<Command>(window));
    EXPECT_EQ(std::get<WindowCommand>(std::get<Command>(window)).change, WindowChange::close);

    const auto control =
        read_command("/control", "application/json", R"({"control":"gamepad.axis2","value":0.25})");
    ASSERT_TRUE(std::holds_alternative<Command>(control));
    EXPECT_EQ(std::get<ControlCommand>(std::get<Command>(control)).control, "gamepad.axis2");
    EXPECT_DOUBLE_EQ(std::get<ControlCommand>(std::get<Command>(control)).value, 0.25);
    EXPECT_FALSE(m.station) << "no open list: the host's own windows";

    // A station's windows ride along with a press, a hover and a wheel step.
    const auto pressed = read_command(
        "/mouse", "application/json",
        R"({"window":0,"x":1,"y":2,"button":"left","action":"press","open":[0,3],"view":0})");
    // No variant check comes first here: had the body been refused, std::get would throw and the
    // test would fail on the exception.
    const auto& p = std::get<MouseCommand>(std::get<Command>(pressed));
    ASSERT_TRUE(p.station);
    EXPECT_EQ(p.station->open, (std::vector<size_t>{0, 3}));
    EXPECT_EQ(p.station->view, 0u);
    const auto wheel = read_command("/wheel", "application/json",
                                    R"({"window":2,"x":1,"y":2,"steps":-1,"open":[],"view":null})");
    const auto& w = std::get<WheelCommand>(std::get<Command>(wheel));
    EXPECT_EQ(w.steps, -1);
    // An empty open list is not the same as a missing one: it still makes a station, one with no
    // windows open. A null view reads as no view.
    ASSERT_TRUE(w.station);
    EXPECT_TRUE(w.station->open.empty());
    EXPECT_FALSE(w.station->view);
}

// The statuses separate the causes: 404 for an unknown path, 415 for a wrong or missing content
// type, 413 for a body over the limit, and 400 for content that does not read as the path's
// command.
TEST(ServeCommands, AnythingElseIsRefusedWithItsStatus) {
    struct Case {
        const char* path;
        const char* type;
        std::string body;
        int status;
    };
    // The oversized body is all spaces, which is not valid JSON either, so its 413 shows that size
    // is judged before parsing. Values are not converted between types: 1 is no boolean and "0" no
    // number. A view needs an open list beside it, and wheel steps must be whole and not zero,
    // with 9 already too many.
    const Case cases[] = {
        {"/launch", "application/json", "{}", 404},
        {"/night", "text/plain", R"({"night":true})", 415},
        {"/night", "", R"({"night":true})", 415},
        {"/night", "application/json", std::string(max_body_bytes + 1, ' '), 413},
        {"/night", "application/json", "", 400},
        {"/night", "application/json", "{\"night\":tru", 400},
        {"/night", "application/json", "true", 400},
        {"/night", "application/json", R"({"night":1})", 400},
        {"/night", "application/json", R"({})", 400},
        {"/mouse", "application/json",
         R"({"window":-1,"x":0,"y":0,"button":"left","action":"press"})", 400},
        {"/mouse", "application/json",
         R"({"window":0,"x":"0","y":0,"button":"left","action":"press"})", 400},
        {"/mouse", "application/json",
         R"({"window":0,"x":0,"y":0,"button":"left","action":"hold"})", 400},
        {"/mouse", "application/json",
         R"({"window":0,"x":0,"y":0,"button":"left","action":"move","hold":-1})", 400},
        {"/mouse", "application/json",
         R"({"window":0,"x":0,"y":0,"button":"left","action":"move","hold":"1"})", 400},
        {"/mouse", "application/json",
         R"({"window":0,"x":0,"y":0,"button":"left","action":"move","hold":9007199254740993})",
         400},
        {"/failure", "application/json", R"({"key":256,"active":true})", 400},
        {"/key", "application/json", R"({"key":")" + std::string(100, 'G') + "\"}", 400},
        {"/window", "application/json", R"({"window":1.5,"action":"open"})", 400},
        {"/control", "application/json", R"({"control":"gamepad.axis2","value":1.01})", 400},
        {"/control", "application/json", R"({"control":"gamepad.axis2","value":-0.5})", 400},
        {"/control", "application/json", R"({"control":"gamepad.axis2"})", 400},
        {"/control", "application/json", R"({"control":2,"value":0})", 400},
        {"/hover", "application/json", R"({"window":0,"x":0,"y":0,"open":[-1]})", 400},
        {"/hover", "application/json", R"({"window":0,"x":0,"y":0,"open":0})", 400},
        {"/hover", "application/json", R"({"window":0,"x":0,"y":0,"view":0})", 400},
        {"/hover", "application/json", R"({"window":0,"x":0,"y":0,"open":[0],"view":"0"})", 400},
        {"/wheel", "application/json", R"({"window":0,"x":0,"y":0,"steps":0})", 400},
        {"/wheel", "application/json", R"({"window":0,"x":0,"y":0,"steps":0.5})", 400},
        {"/wheel", "application/json", R"({"window":0,"x":0,"y":0,"steps":9})", 400},
    };
    for (const Case& c : cases) {
        const auto read = read_command(c.path, c.type, c.body);
        // Stops at the first body wrongly accepted, since the get below would throw. The message
        // shows just 40 characters of the body, which keeps the oversized one out of the log.
        ASSERT_TRUE(std::holds_alternative<Refusal>(read)) << c.path << " " << c.body.substr(0, 40);
        EXPECT_EQ(std::get<Refusal>(read).status, c.status)
            << c.path << " " << c.body.substr(0, 40);
    }
}

}  // namespace
}  // namespace orvex::serve
