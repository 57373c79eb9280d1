// Every key of the pilot's set under every source of the aircraft's motion, on the shipped
// cockpit: with none the key's event is recorded and nothing flies (only a lever the key
// sets moves its variable); with the built-in flight in its climb the key's variable moves
// and stays, the flight having given that control up; with FlightGear's source the
// variable moves too and FlightGear is sent the property the key changes. The keys that are
// the cockpit's own (pause, the windows) act alike under all three and send nothing. The
// table of what each did is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/cockpit/pilot_controls.h"
#include "host/core/sim/flightgear_source.h"
#include "module/sim_numbers.h"
#include "tests/support/test_cockpit.h"
#include "tests/unit/flightgear_fakes.h"
#include "tests/unit/flightgear_lines.h"

namespace orvex {
namespace {

using flightgear::InputField;
namespace mv = module_var;
namespace ke = key_event;

enum class Way { changes, rises, falls };

// What a key must do: the module variable it moves and which way (none: the cockpit's own
// state), the key event it sends (none: a lever it sets), the FlightGear property it sends
// (none: FlightGear is told nothing), and a key pressed before it so that it has something
// to do (flaps up from fully down).
struct KeyCase {
    std::string_view key;
    int32_t var = mv::none;
    Way way = Way::changes;
    uint32_t event = 0;
    std::optional<InputField> field;
    std::string_view first;
    // FlightGear's elevator trim is positive nose down, the cockpit's nose up.
    bool flightgear_opposite = false;
};

const std::vector<KeyCase>& key_cases() {
    using enum Way;
    using F = InputField;
    static const std::vector<KeyCase> cases = {
        {"G", mv::gear_handle_position, changes, ke::toggle_gear_handle, F::gear_toggle},
        {"F5", mv::flap_handle_position, falls, ke::flaps_up_one_step, F::flaps_change, "F8"},
        {"F6", mv::flap_handle_position, falls, ke::flaps_up_one_step, F::flaps_change, "F8"},
        {"F7", mv::flap_handle_position, rises, ke::flaps_down_one_step, F::flaps_change},
        {"F8", mv::flap_handle_position, rises, ke::flaps_down_one_step, F::flaps_change},
        {"/", mv::speed_brake_control_position, rises, 0, F::speed_brake_change},
        {"Ctrl+.", mv::parking_brake_position, changes, ke::toggle_parking_brake,
         F::parking_brake_change},
        {"F1", mv::throttle_lever_fraction, falls, ke::set_throttle_lever, F::throttle_change,
         "F4"},
        {"F2", mv::throttle_lever_fraction, falls, ke::set_throttle_lever, F::throttle_change,
         "F4"},
        {"F3", mv::throttle_lever_fraction, rises, ke::set_throttle_lever, F::throttle_change,
         "F1"},
        {"F4", mv::throttle_lever_fraction, rises, ke::set_throttle_lever, F::throttle_change,
         "F1"},
        {"Numpad7", mv::pitch_trim_rad, falls, ke::pitch_trim_down_one_step,
         F::elevator_trim_change, "", true},
        {"Home", mv::pitch_trim_rad, falls, ke::pitch_trim_down_one_step, F::elevator_trim_change,
         "", true},
        {"Numpad1", mv::pitch_trim_rad, rises, ke::pitch_trim_up_one_step, F::elevator_trim_change,
         "", true},
        {"End", mv::pitch_trim_rad, rises, ke::pitch_trim_up_one_step, F::elevator_trim_change, "",
         true},
        {"Ctrl+Numpad4", mv::roll_trim_rad, falls, ke::roll_trim_left_one_step,
         F::aileron_trim_change},
        {"Ctrl+Numpad6", mv::roll_trim_rad, rises, ke::roll_trim_right_one_step,
         F::aileron_trim_change},
        {"Ctrl+Numpad0", mv::rudder_trim_rad, falls, ke::rudder_trim_left_one_step,
         F::rudder_trim_change},
        {"Ctrl+NumpadEnter", mv::rudder_trim_rad, rises, ke::rudder_trim_right_one_step,
         F::rudder_trim_change},
        // The autopilot's panel is the cockpit's: FlightGear hears of its modes, not of
        // the main switch alone.
        {"Z", mv::autopilot_master, changes, ke::autopilot_master_toggle, std::nullopt},
        {"P"},
        {"Shift+1"},
        {"Shift+2"},
        {"Shift+3"},
        {"Shift+4"},
        {"Shift+5"},
        {"Shift+6"},
        {"Shift+7"},
        {"Shift+8"},
        {"Shift+9"},
    };
    return cases;
}

// The shipped cockpit with one source running, FlightGear's side kept.
struct Rig {
    // Run for `seconds` from the start, or, by default, into the built-in flight's climb.
    explicit Rig(SimKind kind, std::optional<double> seconds = std::nullopt) {
        const std::filesystem::path module(ORVEX_MODULE_PATH);
        cockpit().load_panel(std::filesystem::path(ORVEX_PANELS_DIR) / "default/panel.cfg",
                             module.parent_path());
        switch (kind) {
            case SimKind::none: cockpit().start_source(parse_sim_choice("none")); break;
            case SimKind::builtin: cockpit().start_source(parse_sim_choice("builtin")); break;
            case SimKind::flightgear: {
                auto receiver = std::make_unique<flightgear::fakes::QueuedReceiver>();
                fg = receiver.get();
                cockpit().sim().set_source(std::make_unique<flightgear::FlightGearSource>(
                    std::move(receiver), std::make_unique<flightgear::fakes::KeptSender>(sent),
                    [] { return flightgear::FeedClock::time_point{}; }));
                cockpit().start_source(parse_sim_choice("flightgear:5505,5506"));
                break;
            }
        }
        cockpit().connect();
        if (fg != nullptr) {
            // FlightGear's jet at 12,000 ft, gear up, throttle at 0.8, trimmed a little.
            fg->waiting.push_back(flightgear::lines::line_of(flightgear::lines::typical_values()) +
                                  "\n");
        }
        // The built-in flight into its climb, gear and flaps up, at full power.
        update_s(seconds.value_or(kind == SimKind::builtin ? 60 : 1));
    }
    Cockpit& cockpit() { return test.cockpit; }
    void update_s(double seconds) {
        cockpit().update(static_cast<int>(std::lround(seconds * cockpit().update_rate_hz())));
    }
    bool press(std::string_view key) {
        const std::optional<PilotAction> action = pilot_key(key);
        return action && apply_pilot_action(cockpit(), *action);
    }

    TestCockpit test;
    std::vector<std::string> sent;
    flightgear::fakes::QueuedReceiver* fg = nullptr;
};

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string hex_text(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// What the lines sent moved of FlightGear's controls, field by field.
std::vector<std::pair<InputField, double>> relative_moves(const std::vector<std::string>& lines) {
    std::vector<std::pair<InputField, double>> moves;
    for (const flightgear::InputFieldSpec& spec : flightgear::input_fields) {
        if (!spec.relative) continue;
        double sum = 0;
        for (const std::string& line : lines) {
            sum += flightgear::fakes::field(flightgear::fakes::words_of(line), spec.field);
        }
        if (sum != 0) moves.emplace_back(spec.field, sum);
    }
    return moves;
}

bool moved(Way way, double before, double after) {
    switch (way) {
        case Way::changes: return after != before;
        case Way::rises: return after > before;
        case Way::falls: return after < before;
    }
    return false;
}

// What one key did under one source, as the table shows it, and whether it was what it must.
struct Cell {
    std::string text;
    bool right = false;
};

Cell try_key(SimKind kind, const KeyCase& c) {
    Rig rig(kind);
    Cockpit& cockpit = rig.cockpit();
    if (!c.first.empty()) {
        EXPECT_TRUE(rig.press(c.first));
        rig.update_s(10);  // flaps run 9 s end to end
    }
    const std::optional<PilotAction> action = pilot_key(c.key);
    const bool window = action->control == PilotControl::window;
    const auto own_state = [&] {
        return window ? cockpit.windows().at(action->index).open : cockpit.paused();
    };
    const double before = cockpit.sim().module_var(c.var);
    const bool own_before = own_state();
    (void)cockpit.sim().take_key_events();
    rig.sent.clear();
    if (!rig.press(c.key)) return {"refused", false};
    rig.update_s(1);
    const double after = cockpit.sim().module_var(c.var);
    const auto events = cockpit.sim().take_key_events().entries;
    const bool sent_event = std::any_of(events.begin(), events.end(),
                                        [&](const KeyEvent& e) { return e.id == c.event; });

    Cell cell;
    if (c.var == mv::none) {
        // The cockpit's own: the same under every source, and FlightGear is told nothing.
        const bool own_after = own_state();
        cell.text = window ? "window " + std::to_string(action->index + 1) +
                                 (own_after ? " opened" : " closed")
                           : (own_after ? "paused" : "resumed");
        cell.right = own_after != own_before && relative_moves(rig.sent).empty();
        return cell;
    }
    const std::string change =
        "var " + std::to_string(c.var) + " " + number_text(before) + " -> " + number_text(after);
    if (kind == SimKind::none) {
        // Nothing flies: the event is recorded for whoever watches, and only a lever the
        // key sets itself moves.
        if (c.event != 0) {
            cell.text = "sends " + hex_text(c.event) + ", " +
                        (after == before ? "var " + std::to_string(c.var) + " stays" : change);
            cell.right = sent_event && after == before;
        } else {
            cell.text = change;
            cell.right = moved(c.way, before, after);
        }
        return cell;
    }
    cell.text = change;
    cell.right = moved(c.way, before, after) && (c.event == 0 || sent_event);
    if (kind != SimKind::flightgear) return cell;
    const auto moves = relative_moves(rig.sent);
    if (!c.field) {
        cell.text +=
            moves.empty() ? ", moves none of FlightGear's controls" : ", moves FlightGear's";
        cell.right = cell.right && moves.empty();
        return cell;
    }
    const auto& spec = flightgear::input_fields[static_cast<size_t>(*c.field)];
    if (moves.size() != 1 || moves.front().first != *c.field) {
        cell.text += ", sends " + std::to_string(moves.size()) + " controls' changes";
        cell.right = false;
        return cell;
    }
    const double value = moves.front().second;
    cell.text +=
        ", sends " + std::string(spec.property) + " " + (value > 0 ? "+" : "") + number_text(value);
    const double toward = c.flightgear_opposite ? -value : value;
    cell.right = cell.right && moved(c.way, 0, toward);
    return cell;
}

TEST(PilotKeys, EveryKeyHasItsCaseAndEveryCaseItsKey) {
    std::vector<std::string_view> listed;
    for (const PilotKey& key : pilot_keys()) listed.push_back(key.name);
    std::vector<std::string_view> cased;
    for (const KeyCase& c : key_cases()) cased.push_back(c.key);
    EXPECT_EQ(listed, cased);
}

TEST(PilotKeys, EveryKeyUnderEverySourceDoesWhatItMust) {
    constexpr SimKind sources[] = {SimKind::none, SimKind::builtin, SimKind::flightgear};
    // A Markdown table, for the notes.
    std::string table = "| key | does | none | builtin | flightgear |\n|---|---|---|---|---|\n";
    for (const KeyCase& c : key_cases()) {
        const auto entry = std::find_if(pilot_keys().begin(), pilot_keys().end(),
                                        [&](const PilotKey& k) { return k.name == c.key; });
        ASSERT_NE(entry, pilot_keys().end()) << c.key;
        table += "| `" + std::string(c.key) + "` | " + std::string(entry->does);
        for (const SimKind kind : sources) {
            const Cell cell = try_key(kind, c);
            EXPECT_TRUE(cell.right)
                << c.key << " under " << static_cast<int>(kind) << ": " << cell.text;
            table += " | " + cell.text + (cell.right ? "" : " **(wrong)**");
        }
        table += " |\n";
    }
    std::cout << table;
}

TEST(PilotKeys, TheSpeedBrakeKeyTakesTheLeverFromTheBuiltInFlight) {
    // Lined up on the runway the flight holds the speed brake in at every step; the key
    // puts it out, and out it stays, as a click on the gear handle keeps the gear.
    Rig rig(SimKind::builtin, 1);
    constexpr double out_above = 8190;
    ASSERT_LT(rig.cockpit().sim().module_var(mv::speed_brake_control_position), out_above);
    ASSERT_TRUE(rig.press("/"));
    rig.update_s(5);
    EXPECT_GT(rig.cockpit().sim().module_var(mv::speed_brake_control_position), out_above);
    EXPECT_GT(rig.cockpit().sim().module_var(mv::speed_brake_position), out_above);
    ASSERT_TRUE(rig.press("/"));
    rig.update_s(5);
    EXPECT_LT(rig.cockpit().sim().module_var(mv::speed_brake_control_position), out_above);
}

TEST(PilotKeys, ACockpitIsOfferedTheWindowKeysOfTheWindowsItHas) {
    const std::vector<std::string_view> names = pilot_key_names(3);
    EXPECT_NE(std::find(names.begin(), names.end(), "Shift+3"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Shift+4"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "G"), names.end());
}

}  // namespace
}  // namespace orvex
