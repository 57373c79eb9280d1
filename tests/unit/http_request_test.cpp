// The live cockpit's request reader: requests come whole and in order however the bytes
// are cut, and a head is refused as soon as it passes a limit, before it ends; the lines
// the host prints point where it listens; an update that throws does not end the host.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/front/serve/http_front.h"
#include "host/front/serve/http_request.h"
#include "host/core/sim/sim_source.h"
#include "tests/support/test_cockpit.h"

namespace orvex::serve {
namespace {

struct Read {
    std::vector<HttpRequest> requests;
    std::optional<Refusal> refusal;
    bool in_request = false;
};

// Feeds the bytes `step` at a time (0: all at once), taking every request as it comes.
Read read_all(std::string_view bytes, size_t step = 0, RequestReader::EarlyCheck early = {}) {
    RequestReader reader({}, std::move(early));
    Read read;
    size_t at = 0;
    while (!read.refusal) {
        const size_t n =
            std::min({step == 0 ? bytes.size() : step, bytes.size() - at, reader.room()});
        reader.feed(bytes.substr(at, n));
        at += n;
        for (;;) {
            const auto status = reader.next();
            if (status == RequestReader::Status::request) {
                read.requests.push_back(reader.take());
                continue;
            }
            if (status == RequestReader::Status::refused) read.refusal = reader.refusal();
            break;
        }
        if (at == bytes.size() || (n == 0 && reader.room() == 0)) break;
    }
    read.in_request = reader.in_request();
    return read;
}

TEST(HttpRequests, PipelinedRequestsComeWholeAndInOrderHoweverTheBytesAreCut) {
    const std::string bytes =
        "GET /layout?token=abc&x HTTP/1.1\r\nHost: 127.0.0.1:8077\r\nX-Orvex-Token:  t1 \r\n\r\n"
        "POST /night HTTP/1.1\r\nhost: a\r\nContent-Type: application/json\r\nContent-Length: "
        "14\r\n"
        "\r\n{\"night\":true}"
        "\r\n"  // a stray line end between requests is forgiven
        "POST /pause HTTP/1.1\nHost: a\nTransfer-Encoding: chunked\n\n4\r\n{\"pa\r\n"
        "b;ext=1\r\nused\":true}\r\n0\r\nX-Trailer: y\r\n\r\n"
        "HEAD / HTTP/1.0\r\nHost: a\r\n\r\n";
    for (const size_t step : {size_t{0}, size_t{1}, size_t{7}}) {
        const Read read = read_all(bytes, step);
        ASSERT_FALSE(read.refusal) << step << ": " << read.refusal->why;
        ASSERT_EQ(read.requests.size(), 4u) << step;
        const HttpRequest& first = read.requests[0];
        EXPECT_EQ(first.path, "/layout");
        EXPECT_EQ(first.query_value("token"), "abc");
        EXPECT_EQ(first.query_value("x"), "");
        EXPECT_EQ(first.header("x-orvex-token"), "t1");
        EXPECT_EQ(request_facts(first).header_token, "t1");
        EXPECT_TRUE(first.keep_alive);
        EXPECT_EQ(read.requests[1].body, "{\"night\":true}");
        EXPECT_EQ(read.requests[2].body, "{\"paused\":true}");
        EXPECT_EQ(read.requests[2].header("x-trailer"), std::nullopt);  // trailers are not taken
        EXPECT_EQ(read.requests[3].method, Method::head);
        EXPECT_FALSE(read.requests[3].keep_alive);
        EXPECT_FALSE(read.in_request);
    }
}

TEST(HttpRequests, AHeadIsRefusedAsSoonAsItPassesALimitBeforeItEnds) {
    const std::string start = "GET /layout HTTP/1.1\r\nHost: a\r\n";
    struct Case {
        std::string bytes;  // never a whole head: the refusal cannot wait for its end
        int status;
    };
    const std::vector<Case> cases{
        {start + std::string(64, 'X') + "\r\n", 400},  // no colon
        {start +
             [] {
                 std::string lines;
                 for (int i = 0; i < 64; ++i) lines += "X-" + std::to_string(i) + ": 1\r\n";
                 return lines;
             }(),
         431},                                                // the 65th line
        {start + "X-Long: " + std::string(17000, 'a'), 431},  // one line past the head
        {"GET /" + std::string(9000, 'a'), 414},              // an endless path
        {"GET /layout HTTP/1.1\r\n X-Folded: 1\r\n", 400},
        {"GET /layout HTTP/1.1\r\nX-A: 1\r2\r\n", 400},
        {"GET /layout HTTP/1.1\r\nX-A: \x01\r\n", 400},
        {"GET  /layout HTTP/1.1\r\n", 400},
        {"GET layout HTTP/1.1\r\n", 400},
        {"GET /layout HTTP/2.0\r\n", 505},
        {"GET /layout HTTP/1.1 x\r\n", 400},
        {"PUT /layout HTTP/1.1\r\n", 405},
        {"\r\n\r\n\r\n\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        const Read read = read_all(c.bytes, 1);
        ASSERT_TRUE(read.refusal) << c.bytes.substr(0, 40);
        EXPECT_EQ(read.refusal->status, c.status)
            << c.bytes.substr(0, 40) << ": " << read.refusal->why;
    }
    // An endless stream of header lines is cut at the limit, whatever follows.
    std::string flood = start;
    while (flood.size() < 1'000'000) flood += "X-Filler: aaaaaaaa\r\n";
    const Read read = read_all(flood, 4096);
    ASSERT_TRUE(read.refusal);
    EXPECT_EQ(read.refusal->status, 431);
}

TEST(HttpRequests, BodiesAreFramedOneWayAndBounded) {
    const std::string post = "POST /night HTTP/1.1\r\nHost: a\r\n";
    struct Case {
        std::string bytes;
        int status;
    };
    const std::vector<Case> cases{
        {post + "\r\n", 411},
        {post + "Content-Length: 4097\r\n\r\n", 413},
        {post + "Content-Length: 1x\r\n\r\n", 400},
        {post + "Content-Length: 1\r\nContent-Length: 1\r\n\r\n", 400},
        {post + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {post + "Transfer-Encoding: gzip\r\n\r\n", 501},
        {post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {post + "Transfer-Encoding: chunked\r\n\r\n1001\r\n", 413},
        {post + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", 400},
        {post + "Expect: something\r\nContent-Length: 1\r\n\r\n", 417},
    };
    for (const Case& c : cases) {
        const Read read = read_all(c.bytes, 3);
        ASSERT_TRUE(read.refusal) << c.bytes;
        EXPECT_EQ(read.refusal->status, c.status) << c.bytes << ": " << read.refusal->why;
    }
    // Many small chunks up to the limit fit, though their framing is larger than the room.
    std::string chunks = post + "Transfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 4096; ++i) chunks += "1\r\nx\r\n";
    const Read whole = read_all(chunks + "0\r\n\r\n", 1000);
    ASSERT_FALSE(whole.refusal) << whole.refusal->why;
    ASSERT_EQ(whole.requests.size(), 1u);
    EXPECT_EQ(whole.requests[0].body, std::string(4096, 'x'));
    const Read over = read_all(chunks + "1\r\nx\r\n0\r\n\r\n", 1000);
    ASSERT_TRUE(over.refusal);
    EXPECT_EQ(over.refusal->status, 413);
    // A request cut short is still in progress; blank lines alone are none.
    EXPECT_TRUE(read_all(post + "Content-Length: 5\r\n\r\nab").in_request);
    EXPECT_FALSE(read_all("\r\n").in_request);
}

TEST(HttpRequests, AWrongTokenInTheRequestLineIsRefusedBeforeAnyHeader) {
    const AccessPolicy policy = AccessPolicy::for_bind("0.0.0.0", 8077, "0123456789abcdef");
    const auto early = [&](const HttpRequest& r) {
        return check_request_line(policy, r.query_value("token"));
    };
    const Read wrong = read_all("GET /layout?token=0123456789abcdee HTTP/1.1\r\n", 0, early);
    ASSERT_TRUE(wrong.refusal);
    EXPECT_EQ(wrong.refusal->status, 401);
    // None there, or the right one: the headers are read.
    EXPECT_FALSE(read_all("GET /layout HTTP/1.1\r\n", 0, early).refusal);
    EXPECT_FALSE(read_all("GET /?token=0123456789abcdef HTTP/1.1\r\n", 0, early).refusal);
    EXPECT_FALSE(check_request_line(AccessPolicy::for_bind("127.0.0.1", 8077, ""), "x"));
}

TEST(HttpRequests, ARepeatedHostOrTokenMatchesNothing) {
    const Read read = read_all("GET / HTTP/1.1\r\nHost: a\r\nHost: a\r\nOrigin: http://a\r\n\r\n");
    ASSERT_EQ(read.requests.size(), 1u);
    const RequestFacts facts = request_facts(read.requests[0]);
    EXPECT_EQ(facts.host, "\n");
    EXPECT_EQ(facts.origin, "http://a");
    EXPECT_EQ(facts.cookie, std::nullopt);
}

TEST(ListeningLines, TheFirstAddressIsOneTheHostListensOn) {
    using Lines = std::vector<std::string>;
    const std::string p = "orvex-panel: the live cockpit is at http://";
    EXPECT_EQ(listening_lines("127.0.0.1", 8077, "", {}), Lines{p + "127.0.0.1:8077/"});
    EXPECT_EQ(listening_lines("localhost", 8077, "", {}), Lines{p + "127.0.0.1:8077/"});
    EXPECT_EQ(listening_lines("127.0.0.2", 9000, "", {}), Lines{p + "127.0.0.2:9000/"});
    // Bound to one network address, loopback does not reach it: that address alone.
    EXPECT_EQ(listening_lines("192.168.1.20", 8077, "tok", {"10.0.0.1"}),
              Lines{p + "192.168.1.20:8077/?token=tok"});
    EXPECT_EQ(listening_lines("fe80::1", 8077, "tok", {}), Lines{p + "[fe80::1]:8077/?token=tok"});
    // Bound to all: loopback first, then each network address.
    EXPECT_EQ(listening_lines("0.0.0.0", 8077, "tok", {"192.168.1.20", "10.0.0.1"}),
              (Lines{p + "127.0.0.1:8077/?token=tok",
                     "orvex-panel: on the network: http://192.168.1.20:8077/?token=tok",
                     "orvex-panel: on the network: http://10.0.0.1:8077/?token=tok"}));
}

// A source whose every step throws, as a feed's socket whose receive fails.
class FailingSource final : public SimSource {
public:
    void advance(AircraftModel&, double, bool) override {
        ++steps;
        throw std::runtime_error("cannot receive on the feed's socket");
    }
    [[nodiscard]] std::string_view name() const override { return "failing"; }
    std::atomic<int> steps = 0;
};

TEST(LiveCockpitLoop, AnUpdateThatThrowsIsReportedAndTheCockpitGoesOn) {
    TestCockpit test;
    test.cockpit.connect();
    auto source = std::make_unique<FailingSource>();
    FailingSource& failing = *source;
    test.cockpit.sim().set_source(std::move(source));
    test.cockpit.sim().set_running(true);
    LiveCockpit live(test.cockpit);
    std::mutex reports_mutex;
    std::vector<std::string> reports;
    live.set_reporter([&](const std::string& what) {
        const std::lock_guard lock(reports_mutex);
        reports.push_back(what);
    });
    live.start();
    // Updates go on being attempted after the first failure, for up to 5 s.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (failing.steps < 5 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(failing.steps, 5);
    live.stop();
    EXPECT_TRUE(live.stopping());
    const std::lock_guard lock(reports_mutex);
    ASSERT_FALSE(reports.empty());
    // Told once, not at the update rate.
    EXPECT_LE(reports.size(), 2u);
    EXPECT_NE(reports[0].find("cannot receive on the feed's socket"), std::string::npos)
        << reports[0];
}

}  // namespace
}  // namespace orvex::serve
