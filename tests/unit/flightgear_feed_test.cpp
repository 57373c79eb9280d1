// The FlightGear feed: the lines the protocol file makes FlightGear send, read field by
// field; refused and late packets counted and ignored with the last good one held; the
// protocol file and the reader agreeing on every field; datagrams through a real UDP port.
#include "host/core/sim/flightgear_feed.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "host/seams/posix/posix_seams.h"
#include "tests/unit/flightgear_lines.h"
#include "tests/unit/udp_sender.h"

namespace orvex::flightgear {
namespace {

using lines::line_of;
using lines::typical_values;

// The span points into the caller's text and copies nothing. A temporary string passed in lives
// only to the end of the full expression, so the parse has to happen in the same statement. The
// length comes from the view, so a NUL inside the text is kept.
std::span<const std::byte> bytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// The line with one field written as given.
std::string with_field(Field field, std::string_view word) {
    // The words hold the fields without the tag, counted from 0, while refusals count positions
    // from 1. Altitude is word 3 here and position 4 in a refusal.
    std::vector<std::string> words = lines::words_of(typical_values());
    words[static_cast<size_t>(field)] = std::string(word);
    return lines::join(words);
}

TEST(FlightGearPacket, ReadsEveryFieldOfALineInOrder) {
    auto values = typical_values();
    for (size_t i = 0; i < field_count; ++i) {
        const Field field = static_cast<Field>(i);
        if (fields[i].kind != FieldKind::number) continue;
        // A value of its own in each field, inside the field's range.
        values[i] = fields[i].least + (fields[i].most - fields[i].least) *
                                          static_cast<double>(i + 1) / (field_count + 2);
        if (field == Field::elapsed_s) values[i] = 1234.5;
    }
    for (const std::string_view ending : {"\n", "\r\n", ""}) {
        const std::string line = line_of(values) + std::string(ending);
        const ParseResult result = parse_packet(bytes(line));
        ASSERT_TRUE(std::holds_alternative<Packet>(result)) << line;
        EXPECT_EQ(std::get<Packet>(result).values, values) << "ending " << ending.size();
    }
    const Packet packet = std::get<Packet>(parse_packet(bytes(line_of(values))));
    EXPECT_EQ(packet.tank_gal(2), values[static_cast<size_t>(Field::tank2_gal)]);
    EXPECT_EQ(packet.tank_capacity_gal(5), values[static_cast<size_t>(Field::tank5_capacity_gal)]);
    EXPECT_EQ(packet.tank_gal(tank_count), 0);
}

// A line FlightGear 2020.3 sent with our protocol file, flying its Cessna 172 (no
// turbine: N1 and N2 are 0) near San Francisco.
TEST(FlightGearPacket, ReadsALineAsFlightGearWritesIt) {
    // The pieces are joined before parsing and some breaks fall inside a number: "68.1" and
    // "2,73.12" give 68.12 and then 73.12. Re-wrapping the text must not add or drop a character.
    const std::string line =
        "ORVEX1,99.708,37.6095963,-122.3572006,4750.64,6.209,-31.395,359.688,347.361,68.1"
        "2,73.12,0.1124,9.209,1.110,-8.456,-1.143,0.7500,0.00,0.00,1320.1,73.14,5.86,5.30"
        ",5.30,0.00,0.00,0.01,0.00,21.50,21.50,33.89,33.89,0.02,0.00,1.0000,1.0000,1.0000"
        ",0,0,0,0,1.0000,1.0000,0.0000,0.0000,0.000,28.00\n";
    const ParseResult result = parse_packet(bytes(line));
    ASSERT_TRUE(std::holds_alternative<Packet>(result));
    const Packet& packet = std::get<Packet>(result);
    // Exact equality is meant: the reader has to arrive at the same double as the compiler does
    // for the same digits.
    EXPECT_EQ(packet[Field::elapsed_s], 99.708);
    EXPECT_EQ(packet[Field::latitude_deg], 37.6095963);
    EXPECT_EQ(packet[Field::longitude_deg], -122.3572006);
    EXPECT_EQ(packet[Field::heading_true_deg], 359.688);
    EXPECT_EQ(packet[Field::heading_magnetic_deg], 347.361);
    EXPECT_EQ(packet[Field::true_airspeed_kt], 73.12);
    EXPECT_EQ(packet[Field::load_factor_g], 1.110);
    EXPECT_EQ(packet[Field::egt_degf], 1320.1);
    EXPECT_EQ(packet.tank_gal(1), 5.30);
    // The six capacities in the line are 21.50, 21.50, 33.89, 33.89, 0.02 and 0.00. Tank 2 is the
    // third of them; counting from 1 would give 21.50.
    EXPECT_EQ(packet.tank_capacity_gal(2), 33.89);
    EXPECT_EQ(packet[Field::gear_down], 0);
    EXPECT_EQ(packet[Field::left_on_ground], 0);
    EXPECT_EQ(packet[Field::bus_volts], 28);
}

// Lines FlightGear 2020.3 sent with the second layout's protocol file, starting its Cessna
// 172 at San Francisco: its first line (a start-up line: time 0, altitude -9999), and one
// a second later, with its radios (NAV1 112.00, NAV2 112.40, COM1 118.30, the ADF on 200
// kHz, nothing in range, transponder 1200, 1013.21 hPa) and its trims.
TEST(FlightGearPacket, ReadsTheSecondLayoutAsFlightGearWritesIt) {
    const std::string startup =
        "ORVEX2,0.000,37.6135406,-122.3572159,-9999.00,0.424,0.000,297.811,285.476,0.00,0.00,"
        "0.0000,0.000,1.000,0.000,0.000,0.0000,0.00,0.00,0.0,0.00,0.00,0.00,0.00,0.00,0.00,0.0"
        "0,0.00,21.50,21.50,33.89,33.89,0.02,0.00,1.0000,1.0000,1.0000,1,0,0,0,0.0000,0.0000,0"
        ".0000,0.0000,1.000,0.00,0,0.0000,0.0220,0.0200,112.000,0,0.0000,0,0,0,0,0.0000,0,0.0,1"
        "12.400,0,0.0000,0,0,0,0,0.0000,0,0.0,118.300,200.0,0,90.00,1200,1013.21\n";
    const ParseResult first = parse_packet(bytes(startup));
    ASSERT_TRUE(std::holds_alternative<Refused>(first));
    EXPECT_EQ(std::get<Refused>(first).reason, Refusal::starting);

    const std::string line =
        "ORVEX2,1.175,37.6287003,-122.3933716,1.89,8.744,-0.322,117.803,105.465,2.99,4.71,0.00"
        "45,-0.004,0.989,0.002,0.015,0.0000,0.00,0.00,59.3,0.00,0.00,5.37,5.37,0.00,0.00,0.01,0"
        ".00,21.50,21.50,33.89,33.89,0.02,0.00,1.0000,1.0000,1.0000,0,0,0,0,0.0000,0.0000,0.000"
        "0,0.0000,1.000,0.00,0,0.0000,0.0220,0.0200,112.000,0,0.0000,0,0,0,0,0.0000,0,0.0,112.4"
        "00,0,0.0000,0,0,0,0,0.0000,0,0.0,118.300,200.0,0,90.00,1200,1013.21\n";
    const ParseResult result = parse_packet(bytes(line));
    ASSERT_TRUE(std::holds_alternative<Packet>(result));
    const Packet& packet = std::get<Packet>(result);
    EXPECT_TRUE(packet.radios);
    EXPECT_EQ(packet[Field::elapsed_s], 1.175);
    EXPECT_EQ(packet[Field::paused], 0);
    EXPECT_EQ(packet[Field::aileron_trim_norm], 0.022);
    EXPECT_EQ(packet[Field::nav1_mhz], 112.0);
    EXPECT_EQ(packet[Field::nav1_in_range], 0);
    EXPECT_EQ(packet[Field::nav2_mhz], 112.4);
    EXPECT_EQ(packet[Field::com1_mhz], 118.3);
    EXPECT_EQ(packet[Field::adf_khz], 200);
    EXPECT_EQ(packet[Field::adf_bearing_deg], 90);
    EXPECT_EQ(packet[Field::transponder_code], 1200);
    EXPECT_EQ(packet[Field::altimeter_hpa], 1013.21);
}

// The position depends on the reason. For a short packet it is the number of fields that did
// arrive. For a bad field it is that field's place counted from 1, so one field too many gives
// field_count + 1. It is 0 when the tag or the whole packet is refused.
struct RefusalCase {
    const char* what;
    std::string line;
    Refusal reason;
    size_t position;
};

TEST(FlightGearPacket, RefusesWhatIsNoLineOfOurs) {
    const std::string good = line_of(typical_values());
    const size_t last = field_count;
    const RefusalCase cases[] = {
        {"empty", "", Refusal::short_packet, 0},
        {"the tag alone", "ORVEX1\n", Refusal::short_packet, 0},
        {"cut after a field", good.substr(0, good.find(',', 8)), Refusal::short_packet, 1},
        {"one field short", good.substr(0, good.rfind(',')), Refusal::short_packet, last - 1},
        {"another tag", "ORVEX3" + good.substr(6), Refusal::malformed, 0},
        {"the first layout's tag on the second's fields", "ORVEX1" + good.substr(6),
         Refusal::malformed, first_layout_field_count + 1},
        {"no tag", good.substr(7), Refusal::malformed, 0},
        {"a field more", good + ",0", Refusal::malformed, last + 1},
        {"an empty field", with_field(Field::altitude_ft, ""), Refusal::malformed, 4},
        {"a blank before a number", with_field(Field::altitude_ft, " 10"), Refusal::malformed, 4},
        {"text after a number", with_field(Field::mach, "0.9x"), Refusal::malformed, 11},
        {"a plus sign", with_field(Field::mach, "+0.9"), Refusal::malformed, 11},
        {"beyond a double", with_field(Field::mach, "1e999"), Refusal::malformed, 11},
        {"latitude beyond the pole", with_field(Field::latitude_deg, "90.5"), Refusal::malformed,
         2},
        {"negative time", with_field(Field::elapsed_s, "-1"), Refusal::malformed, 1},
        {"a code that is no whole number", with_field(Field::transponder_code, "7000.5"),
         Refusal::malformed, static_cast<size_t>(Field::transponder_code) + 1},
        {"a flag half set", with_field(Field::gear_down, "0.5"), Refusal::malformed,
         static_cast<size_t>(Field::gear_down) + 1},
        {"NaN", with_field(Field::pitch_deg, "nan"), Refusal::not_finite, 5},
        {"negative NaN", with_field(Field::altimeter_hpa, "-nan"), Refusal::not_finite, last},
        {"infinity", with_field(Field::true_airspeed_kt, "inf"), Refusal::not_finite, 10},
        {"a NUL inside", with_field(Field::n1_pct, std::string("8\0", 2)), Refusal::malformed, 17},
        {"longer than any packet", good + std::string(max_packet_bytes, ' '), Refusal::malformed,
         0},
    };
    for (const RefusalCase& c : cases) {
        const ParseResult result = parse_packet(bytes(c.line));
        ASSERT_TRUE(std::holds_alternative<Refused>(result)) << c.what;
        EXPECT_EQ(std::get<Refused>(result).reason, c.reason) << c.what;
        EXPECT_EQ(std::get<Refused>(result).position, c.position) << c.what;
    }
}

// A protocol file installed before the radios came sends the first layout: its fields are
// read, the radios' left at 0 and the packet marked as without them.
TEST(FlightGearPacket, ReadsTheFirstLayoutWithoutRadios) {
    auto words = lines::words_of(typical_values());
    words.resize(first_layout_field_count);
    std::string line = lines::join(words);
    line.replace(0, protocol_tag.size(), first_layout_tag);
    const ParseResult result = parse_packet(bytes(line + "\n"));
    ASSERT_TRUE(std::holds_alternative<Packet>(result));
    const Packet& packet = std::get<Packet>(result);
    EXPECT_FALSE(packet.radios);
    EXPECT_EQ(packet[Field::bus_volts], 28);
    EXPECT_EQ(packet[Field::nav1_mhz], 0);
    EXPECT_TRUE(std::get<Packet>(parse_packet(bytes(line_of(typical_values())))).radios);
}

// FlightGear 2020.3's first lines, before its flight model has placed the aircraft: time
// 0 and the altitude -9999 ft (seen on a ground start), or time 0 alone (an air start),
// whatever else they hold; they are no error.
TEST(FlightGearPacket, KnowsFlightGearsStartUpLines) {
    std::vector<std::string> words = lines::words_of(typical_values());
    words[static_cast<size_t>(Field::elapsed_s)] = "0.000";
    words[static_cast<size_t>(Field::altitude_ft)] = "-9999.00";
    words[static_cast<size_t>(Field::pitch_deg)] = "0.424";
    const std::string ground_start = lines::join(words);
    words[static_cast<size_t>(Field::altitude_ft)] = "8000.00";
    const std::string air_start = lines::join(words);
    words[static_cast<size_t>(Field::elapsed_s)] = "1.000";
    words[static_cast<size_t>(Field::altitude_ft)] = "-9999.00";
    const std::string not_placed = lines::join(words);
    for (const std::string& line : {ground_start, air_start, not_placed}) {
        const ParseResult result = parse_packet(bytes(line + "\n"));
        ASSERT_TRUE(std::holds_alternative<Refused>(result)) << line;
        EXPECT_EQ(std::get<Refused>(result).reason, Refusal::starting) << line;
    }
    // A start-up line that is no line of ours stays refused as such.
    EXPECT_EQ(std::get<Refused>(parse_packet(bytes(ground_start + ",1"))).reason,
              Refusal::malformed);
}

// A packet at that time, its altitude marking which one it was.
std::string packet_at(double time_s, double altitude_ft) {
    auto values = typical_values();
    values[static_cast<size_t>(Field::elapsed_s)] = time_s;
    values[static_cast<size_t>(Field::altitude_ft)] = altitude_ft;
    return line_of(values) + "\n";
}

TEST(FlightGearFeed, HoldsTheLastGoodPacketThroughRefusedAndLateOnes) {
    Feed feed;
    EXPECT_FALSE(feed.latest());
    EXPECT_TRUE(feed.take(bytes(packet_at(100, 5000))));
    EXPECT_FALSE(feed.take(bytes("")));
    EXPECT_FALSE(feed.take(bytes(with_field(Field::roll_deg, "nan"))));
    EXPECT_FALSE(feed.take(bytes("ORVEX2,1,2\n")));
    EXPECT_FALSE(feed.take(bytes("garbage\n")));
    EXPECT_FALSE(feed.take(bytes(packet_at(200, 9000)), /*truncated=*/true));
    EXPECT_FALSE(feed.take(bytes(packet_at(99.5, 6000))));  // older
    EXPECT_FALSE(feed.take(bytes(packet_at(100, 7000))));   // the same time again
    ASSERT_TRUE(feed.latest());
    EXPECT_EQ((*feed.latest())[Field::altitude_ft], 5000);
    EXPECT_EQ((*feed.latest())[Field::elapsed_s], 100);

    EXPECT_TRUE(feed.take(bytes(packet_at(100.05, 5100))));
    EXPECT_EQ((*feed.latest())[Field::altitude_ft], 5100);
    const FeedCounts counts = feed.counts();
    EXPECT_EQ(counts.taken, 2u);
    EXPECT_EQ(counts.short_packets, 2u);
    EXPECT_EQ(counts.malformed, 2u);
    EXPECT_EQ(counts.not_finite, 1u);
    EXPECT_EQ(counts.late, 2u);
    EXPECT_EQ(counts.restarts, 0u);
    EXPECT_EQ(counts.ignored(), 7u);
    EXPECT_EQ(feed.summary(), "2 taken, 2 short, 2 malformed, 1 not finite, 2 late");
}

// A jump back in time has two meanings, told apart by restart_gap_s. The first packet here is
// exactly the gap older than 3600 and is still late, so the limit belongs to the late side. The
// next, at 2.5, lies beyond it and is taken.
TEST(FlightGearFeed, ARestartedFlightGearStartsANewStream) {
    Feed feed;
    ASSERT_TRUE(feed.take(bytes(packet_at(3600, 30000))));
    // Within the gap a packet is late; beyond it FlightGear's clock has begun again.
    EXPECT_FALSE(feed.take(bytes(packet_at(3600 - restart_gap_s, 1))));
    EXPECT_TRUE(feed.take(bytes(packet_at(2.5, 350))));
    // Measured against 2.5, the new stream's time, this is an ordinary later packet. If 3600 were
    // still the reference it would count as a second restart.
    EXPECT_TRUE(feed.take(bytes(packet_at(2.55, 351))));
    EXPECT_EQ((*feed.latest())[Field::altitude_ft], 351);
    EXPECT_EQ(feed.counts().restarts, 1u);
    EXPECT_EQ(feed.counts().late, 1u);
}

// A packet at that time with FlightGear's pause flag.
std::string paused_at(double time_s, double altitude_ft) {
    auto values = typical_values();
    values[static_cast<size_t>(Field::elapsed_s)] = time_s;
    values[static_cast<size_t>(Field::altitude_ft)] = altitude_ft;
    values[static_cast<size_t>(Field::paused)] = 1;
    return line_of(values) + "\n";
}

// How the feed is told from what came when: FlightGear starting, flying, paused (its
// clock standing, its lines repeating the time), gone quiet; the counts stay throughout.
TEST(FlightGearFeed, SaysWhetherFlightGearStartsFliesIsPausedOrWentQuiet) {
    using std::chrono::milliseconds;
    const FeedClock::time_point t0{};
    const auto at = [&](int ms) { return t0 + milliseconds(ms); };
    std::vector<std::string> start = lines::words_of(typical_values());
    start[static_cast<size_t>(Field::elapsed_s)] = "0.000";
    start[static_cast<size_t>(Field::altitude_ft)] = "-9999.00";
    const std::string startup = lines::join(start) + "\n";

    Feed feed;
    EXPECT_EQ(feed.health(at(0)), FeedHealth::waiting);
    EXPECT_EQ(feed.health(at(60000)), FeedHealth::waiting);  // never had one: not stale
    for (int i = 0; i < 17; ++i) EXPECT_FALSE(feed.take(bytes(startup), false, at(50 * i)));
    EXPECT_EQ(feed.health(at(850)), FeedHealth::starting);
    EXPECT_FALSE(feed.latest());
    EXPECT_TRUE(feed.take(bytes(packet_at(1.0, 350)), false, at(900)));
    EXPECT_EQ(feed.health(at(900)), FeedHealth::live);
    // Paused: twenty lines a second of the same time, neither late nor taken as new.
    EXPECT_TRUE(feed.take(bytes(paused_at(1.0, 350)), false, at(950)));
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(feed.take(bytes(paused_at(1.0, 351)), false, at(1000 + 50 * i)));
    }
    EXPECT_EQ(feed.health(at(2000)), FeedHealth::paused);
    EXPECT_EQ((*feed.latest())[Field::altitude_ft], 351);
    // An older line in the pause is late all the same.
    EXPECT_FALSE(feed.take(bytes(paused_at(0.5, 352)), false, at(2000)));
    EXPECT_TRUE(feed.take(bytes(packet_at(1.05, 360)), false, at(2050)));
    EXPECT_EQ(feed.health(at(2050)), FeedHealth::live);
    // Refused datagrams keep it from going stale, and say nothing of FlightGear's health.
    EXPECT_FALSE(feed.take(bytes("garbage\n"), false, at(3000)));
    EXPECT_EQ(feed.health(at(4999)), FeedHealth::live);
    EXPECT_EQ(feed.health(at(5000)), FeedHealth::stale);
    EXPECT_EQ(feed.health(at(600000)), FeedHealth::stale);
    const FeedCounts& counts = feed.counts();
    EXPECT_EQ(counts.starting, 17u);
    EXPECT_EQ(counts.taken, 2u);
    EXPECT_EQ(counts.paused, 21u);
    EXPECT_EQ(counts.late, 1u);
    EXPECT_EQ(counts.malformed, 1u);
    EXPECT_EQ(counts.ignored(), 2u);
    EXPECT_EQ(feed.summary(), "2 taken, 17 starting, 21 paused, 1 malformed, 1 late");
    // A datagram again: no longer stale.
    EXPECT_TRUE(feed.take(bytes(packet_at(2, 370)), false, at(600000)));
    EXPECT_EQ(feed.health(at(600001)), FeedHealth::live);
}

// The protocol file we ship makes FlightGear send the fields in the reader's order.
TEST(FlightGearProtocolFile, SendsTheFieldsTheReaderReads) {
    std::ifstream in(ORVEX_FLIGHTGEAR_PROTOCOL);
    ASSERT_TRUE(in) << ORVEX_FLIGHTGEAR_PROTOCOL;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::regex chunk(R"(<chunk>([\s\S]*?)</chunk>)");
    const std::regex node(R"(<node>([^<]*)</node>)");
    const std::regex format(R"(<format>([^<]*)</format>)");
    const std::regex type(R"(<type>([^<]*)</type>)");
    std::vector<std::string> nodes;
    std::vector<std::string> formats;
    std::vector<std::string> types;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), chunk);
         it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[1];
        std::smatch found;
        nodes.push_back(std::regex_search(body, found, node) ? found[1].str() : "");
        formats.push_back(std::regex_search(body, found, format) ? found[1].str() : "");
        types.push_back(std::regex_search(body, found, type) ? found[1].str() : "");
    }
    ASSERT_EQ(nodes.size(), field_count + 1);
    EXPECT_EQ(nodes[0], "");
    EXPECT_EQ(formats[0], protocol_tag);
    for (size_t i = 0; i < field_count; ++i) {
        EXPECT_EQ(nodes[i + 1], fields[i].property) << "field " << i + 1;
        const FieldKind kind = fields[i].kind;
        EXPECT_EQ(types[i + 1], kind == FieldKind::flag    ? "bool"
                                : kind == FieldKind::whole ? "int"
                                                           : "float")
            << fields[i].property;
        // Fixed-point numbers (never the exponent form of %g), flags as 0 or 1.
        EXPECT_TRUE(std::regex_match(formats[i + 1],
                                     std::regex(kind == FieldKind::number ? R"(%\.[1-9]f)" : "%d")))
            << fields[i].property << ": " << formats[i + 1];
    }
    lines::expect_readable_protocol_file(text);
}

// Datagrams written to a real loopback port by the test, as FlightGear writes them.
class FlightGearUdp : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // and drain_until then reports the datagram that never came.
    void send(std::string_view datagram) { ASSERT_TRUE(sender.send(datagram)); }
    // Reads until `expected` datagrams have come, waiting at most a few seconds in all.
    void drain_until(size_t expected) {
        size_t read = 0;
        // The datagrams may arrive in several batches, so the loop adds up what each drain
        // returns. Refused datagrams count as read too. A wait that ends with nothing to read
        // stops the loop, and the check below fails.
        while (read < expected && receiver->wait(std::chrono::seconds(5))) {
            read += drain(*receiver, feed);
        }
        ASSERT_EQ(read, expected);
    }

    // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
    // sender asks the receiver for that port, so the receiver has to be declared first.
    std::unique_ptr<DatagramReceiver> receiver = make_udp_receiver(0);
    testing_udp::UdpSender sender{receiver->port()};
    Feed feed;
};

TEST_F(FlightGearUdp, TakesGoodPacketsAndCountsTheRest) {
    EXPECT_NE(receiver->port(), 0);
    EXPECT_EQ(receiver->where(), "127.0.0.1:" + std::to_string(receiver->port()));
    EXPECT_FALSE(receiver->wait(std::chrono::milliseconds(0)));
    send(packet_at(10, 12000));
    send(packet_at(10.05, 12010));
    send("ORVEX2,10.1\n");                                                // short
    send(with_field(Field::heading_true_deg, "-nan"));                    // not finite
    send(packet_at(10.0, 11000));                                         // late
    send(packet_at(30, 99999) + std::string(max_packet_bytes * 2, '0'));  // longer than a packet
    drain_until(6);
    ASSERT_TRUE(feed.latest());
    EXPECT_EQ((*feed.latest())[Field::altitude_ft], 12010);
    EXPECT_EQ(feed.summary(), "2 taken, 1 short, 1 malformed, 1 not finite, 1 late");
    EXPECT_FALSE(receiver->wait(std::chrono::milliseconds(0)));
}

TEST(FlightGearUdpAddress, ListensOnTheAddressItIsGiven) {
    // Every local address takes the loopback's packets too.
    const auto anywhere = make_udp_receiver(0, "0.0.0.0");
    EXPECT_EQ(anywhere->where(), "0.0.0.0:" + std::to_string(anywhere->port()));
    // The sender is given only a port and writes to the loopback, which a receiver on every local
    // address also hears.
    ASSERT_TRUE(testing_udp::UdpSender(anywhere->port()).send(packet_at(1, 100)));
    ASSERT_TRUE(anywhere->wait(std::chrono::seconds(5)));
    Feed feed;
    EXPECT_EQ(drain(*anywhere, feed), 1u);
    EXPECT_EQ(feed.counts().taken, 1u);
    // An address of no interface of this machine cannot be had.
    EXPECT_THROW(make_udp_receiver(0, "192.0.2.1"), HostError);
    // Text that is no address at all gives the same error type as an address that cannot be bound.
    EXPECT_THROW(make_udp_receiver(0, "no address"), HostError);
}

TEST_F(FlightGearUdp, APortInUseIsNamedInTheError) {
    // The message is needed as well as the type, so the exception is caught by hand. The fixture's
    // receiver holds the port throughout, and FAIL is reached only if a second one could be opened
    // on it.
    try {
        make_udp_receiver(receiver->port());
        FAIL() << "a second receiver on one port";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find(receiver->where()), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace orvex::flightgear
