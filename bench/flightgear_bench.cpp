// FlightGear's packets: reading one line, and one datagram through the loopback port into
// the feed and onto the aircraft's state, as every update of a cockpit on the feed does.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "host/posix/posix_seams.h"
#include "host/sim/flightgear_source.h"
#include "tests/unit/flightgear_lines.h"
#include "tests/unit/udp_sender.h"

namespace {

namespace fg = orvex::flightgear;

std::string line_at(double time_s) {
    auto values = fg::lines::typical_values();
    values[static_cast<size_t>(fg::Field::elapsed_s)] = time_s;
    return fg::lines::line_of(values) + "\n";
}

void BM_ParsePacket(benchmark::State& state) {
    const std::string line = line_at(100);
    const auto bytes = std::as_bytes(std::span(line.data(), line.size()));
    for (auto _ : state) {
        const fg::ParseResult result = fg::parse_packet(bytes);
        benchmark::DoNotOptimize(std::get_if<fg::Packet>(&result));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_ParsePacket);

// Send, receive, read, take and put onto the state: what one packet costs the host (the
// send is the test's, FlightGear's in flight).
void BM_PacketThroughThePort(benchmark::State& state) {
    auto receiver = orvex::make_udp_receiver(0);
    const orvex::testing_udp::UdpSender sender(receiver->port());
    fg::Feed feed;
    orvex::AircraftState aircraft;
    double time_s = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string line = line_at(time_s += 0.05);
        state.ResumeTiming();
        sender.send(line);
        fg::drain(*receiver, feed);
        if (feed.latest()) fg::apply_packet(*feed.latest(), aircraft);
        benchmark::DoNotOptimize(aircraft.altitude_ft);
    }
    if (feed.counts().taken != static_cast<uint64_t>(state.iterations())) {
        state.SkipWithError("a packet was not taken");
    }
}
BENCHMARK(BM_PacketThroughThePort);

}  // namespace

BENCHMARK_MAIN();
