/*
 * Turns one set of options into one picture: the option strings are parsed into a plan, a cockpit
 * loads the panel, the plan and the clicks are applied to it, it runs its updates, and its windows
 * are written out. The cockpit carries all state between these steps, so their order decides what
 * the picture shows. Refused input leaves as a HostError. Notes go to standard error, and standard
 * output gets the picture's path once it is written.
 */
#include "host/front/render/render_command.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

#include "host/core/cockpit/cockpit.h"
#include "host/core/cockpit/pilot_controls.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"
#include "host/front/common/command_options.h"
#include "host/front/draw/snapshot.h"

namespace orvex::render {

using namespace front;

namespace {

constexpr double min_scale = 0.05;
constexpr double max_scale = 8;

// VAR=VALUE: a module variable by number.
std::pair<int32_t, double> parse_set(const std::string& text) {
    // Splits at the first equals sign: "12=3.5" gives "12" and "3.5", and a further sign would
    // stay in the value part.
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        throw HostError(option_context("--set", text) + ": expected VAR=VALUE");
    }
    // The callback ignores the view it is handed and cuts both halves from this one, which points
    // into the caller's string and copies nothing.
    const std::string_view whole(text);
    return read_option("--set", text, [&](std::string_view) {
        return std::pair{read_variable_number(whole.substr(0, equals)),
                         read_number(whole.substr(equals + 1))};
    });
}

// A click for --click: WINDOW:GAUGE:X:Y[:left|right], read from the right so that a
// window's title may hold colons.
struct RenderClick {
    std::string window;
    std::string gauge;
    int32_t x = 0;
    int32_t y = 0;
    MouseButton button = MouseButton::left;
};

RenderClick parse_click(const std::string& text) {
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        const size_t colon = text.find(':', from);
        // For the last field colon is npos, and the huge count this gives is cut by substr to the
        // end of the text. Empty text yields one empty field.
        fields.push_back(text.substr(from, colon - from));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    RenderClick click;
    // A button is looked for only from five fields up, so in "A:B:3:left" the last field is still
    // read as Y.
    if (fields.size() >= 5 && (fields.back() == "left" || fields.back() == "right")) {
        click.button = fields.back() == "left" ? MouseButton::left : MouseButton::right;
        fields.pop_back();
    }
    if (fields.size() < 4) {
        throw HostError(option_context("--click", text) +
                        ": expected WINDOW:GAUGE:X:Y[:left|right]");
    }
    // Index of the gauge, with X and Y behind it. "Left:main:ALT:10:20:right" has five fields once
    // the button is popped, so gauge is 2, the window is rejoined as "Left:main" and the gauge is
    // "ALT". At least four fields remain here, so the window has at least one.
    const size_t gauge = fields.size() - 3;
    for (size_t i = 0; i < gauge; ++i) click.window += (i == 0 ? "" : ":") + fields[i];
    click.gauge = fields[gauge];
    if (click.window.empty() || click.gauge.empty()) {
        throw HostError(option_context("--click", text) +
                        ": expected WINDOW:GAUGE:X:Y[:left|right]");
    }
    // The coordinates are stored through the capture; the returned 0 only gives read_option a
    // result and is dropped.
    read_option("--click", text, [&](std::string_view) {
        click.x = read_whole_number(fields[gauge + 1]);
        click.y = read_whole_number(fields[gauge + 2]);
        return 0;
    });
    return click;
}

// Presses and releases the mouse on a gauge of a window, found by its instance name
// ("Toggle#2") or its gauge name (the window's first of that gauge).
void deliver_click(Cockpit& cockpit, const RenderClick& click) {
    const CockpitWindow& window = *choose_windows(cockpit, click.window).front();
    GaugeInstance* target = nullptr;
    for (const WindowGauge& gauge : window.gauges) {
        GaugeInstance* instance = cockpit.instance(gauge.instance);
        // A listed gauge may have no instance; it is passed over.
        if (instance == nullptr) continue;
        const std::string& name = instance->name();
        if (name == click.gauge) {
            target = instance;
            break;
        }
        // Remembers the first gauge whose name before '#' matches, but goes on looking, since a
        // later exact match replaces it. Without a '#', find gives npos and the whole name is
        // compared.
        if (target == nullptr && name.substr(0, name.find('#')) == click.gauge) {
            target = instance;
        }
    }
    if (target == nullptr) {
        throw HostError("--click: " + window_label(window) + " has no gauge '" +
                        printable(click.gauge) + "'");
    }
    // Press and release follow each other with no update between them.
    cockpit.mouse_press(*target, click.x, click.y, click.button);
    cockpit.mouse_release();
}

// The pilot's keys, for messages.
std::string key_list() {
    std::string names;
    for (const PilotKey& key : pilot_keys()) {
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    }
    return names;
}

// A command of the core's set that cannot be refused as render gives it.
void apply(Cockpit& cockpit, const PilotAction& action) {
    // The refusal text is thrown as it is, with no option named; keys from the command line bypass
    // this helper so that their message can name --key.
    if (const PilotOutcome done = apply_pilot_action(cockpit, action); !done) {
        throw HostError(done.refused);
    }
}

// How long render waits for FlightGear's first packet.
constexpr auto flightgear_wait = std::chrono::seconds(10);

// What render's options say, read and checked before anything loads.
struct RenderPlan {
    double rate_hz = 0;
    int32_t updates = 0;
    SimChoice sim;
    double scale = 1;
    std::vector<int32_t> failures;
    std::vector<std::pair<int32_t, double>> sets;
    // Same order and length as the --key arguments, which set_up_render relies on to quote the one
    // refused.
    std::vector<PilotAction> keys;
};

RenderPlan read_render_plan(const RenderArguments& args) {
    RenderPlan plan;
    // The rate comes first because turning --seconds into updates needs it.
    plan.rate_hz = read_rate_option(args.rate);
    plan.updates = read_option("--updates", args.updates, read_update_count);
    plan.sim = read_option("--sim", args.sim, parse_sim_choice);
    if (!args.seconds.empty()) {
        // The updates text has a default of "1", so only this flag tells whether the option was
        // given.
        if (args.updates_given) {
            throw HostError("--seconds and --updates: give one of them");
        }
        plan.updates = updates_for_seconds(args.seconds, plan.rate_hz);
    }
    plan.scale = read_option("--scale", args.scale, [](std::string_view text) {
        return read_number_within(text, min_scale, max_scale, "the scale");
    });
    for (const std::string& key : args.failures) {
        plan.failures.push_back(read_option("--fail", key, read_failure_key));
    }
    for (const std::string& set : args.sets) plan.sets.push_back(parse_set(set));
    for (const std::string& key : args.keys) {
        const std::optional<PilotAction> action = pilot_key(key);
        if (!action) {
            throw HostError(option_context("--key", key) + ": no such key (the keys are " +
                            key_list() + ")");
        }
        plan.keys.push_back(*action);
    }
    return plan;
}

// The variables, failures, lighting, source, clicks and keys render is given, in that
// order; the FlightGear source, if that is the choice.
flightgear::FlightGearSource* set_up_render(Cockpit& cockpit, const RenderArguments& args,
                                            const RenderPlan& plan, const HostSeams& seams) {
    std::vector<RenderClick> clicks;
    // Every click is parsed before the first setting is applied, so a malformed one throws with
    // the cockpit still as loaded.
    for (const std::string& click : args.clicks) clicks.push_back(parse_click(click));
    for (const auto& [var, value] : plan.sets) cockpit.sim().set_module_var(var, value);
    for (const int32_t key : plan.failures) {
        apply(cockpit, {.control = PilotControl::failure, .on = true, .failure_key = key});
    }
    apply(cockpit, {.control = PilotControl::night, .on = args.night});
    // Null unless FlightGear is the source, which run_render_updates tests before waiting.
    flightgear::FlightGearSource* feed = start_sim(cockpit, plan.sim, seams);
    cockpit.connect();
    // Clicks and keys come after the connection and before the first update that
    // run_render_updates asks for.
    for (const RenderClick& click : clicks) deliver_click(cockpit, click);
    for (size_t k = 0; k < plan.keys.size(); ++k) {
        if (const PilotOutcome done = apply_pilot_action(cockpit, plan.keys[k]); !done) {
            throw HostError(option_context("--key", args.keys[k]) + ": " + done.refused);
        }
    }
    return feed;
}

// The updates, and what came of them that the picture does not show.
void run_render_updates(Cockpit& cockpit, flightgear::FlightGearSource* feed, int32_t updates) {
    // The picture is of FlightGear's aircraft: its first packet, then whatever comes
    // during the updates.
    if (feed != nullptr && !feed->wait_for_packet(flightgear_wait)) {
        throw HostError("no good packet from FlightGear came to " + feed->where() + " in " +
                        std::to_string(flightgear_wait.count()) + " s (" + feed->feed().summary() +
                        ")");
    }
    cockpit.update(updates);
    if (feed != nullptr) {
        // Said after the updates, so the summary can take in packets that came during them.
        std::cerr << "orvex-panel: FlightGear on " << feed->where() << ": "
                  << feed->feed().summary() << '\n';
    }
    // Each event the aircraft model has no effect for is said once.
    for (const uint32_t id : cockpit.sim().ignored_events()) {
        // The stream keeps its number base, so std::dec is needed or later integers would print in
        // hexadecimal.
        std::cerr << "orvex-panel: the aircraft model ignored key event 0x" << std::hex << id
                  << std::dec << '\n';
    }
}

void write_render_picture(Cockpit& cockpit, const RenderArguments& args, double scale) {
    SnapshotOptions options;
    options.scale = scale;
    // Lighting is asked of the cockpit, not taken from the night option, because clicks, keys and
    // updates have run since that was applied.
    options.draw = panel_draw_options(cockpit.night() ? Lighting::night : Lighting::day,
                                      cockpit.panel_colours());
    // "all" is a reserved word here, not a title; an empty value leaves both options at their
    // defaults.
    if (args.window == "all") {
        options.closed_too = true;
    } else if (!args.window.empty()) {
        options.window = args.window;
    }
    for (const std::string& note : write_snapshot(cockpit, options, args.out)) {
        std::cerr << "orvex-panel: " << note << '\n';
    }
}

}  // namespace

int run_render(HostSeams& seams, const RenderArguments& args) {
    // Comes before the cockpit, whose constructor needs the rate; a bad option in the plan thus
    // stops the run before the panel is loaded.
    const RenderPlan plan = read_render_plan(args);
    Cockpit cockpit(*seams.loader, *seams.sound, plan.rate_hz);
    cockpit.sound().route(SoundRoute::live);
    const auto gauges = cockpit.load_panel(args.panel, default_module_path().parent_path());
    // Printed before the check below, whose message refers back to these lines.
    print_diagnostics(cockpit);
    // A picture of bare windows would pass for the cockpit.
    if (gauges.lines > 0 && gauges.placed == 0) {
        throw HostError("none of the panel's " + std::to_string(gauges.lines) +
                        " gauges could be placed (as said above): nothing drawn");
    }
    flightgear::FlightGearSource* feed = set_up_render(cockpit, args, plan, seams);
    run_render_updates(cockpit, feed, plan.updates);
    write_render_picture(cockpit, args, plan.scale);
    // A second time, for what setting up, updating and drawing may have added.
    print_diagnostics(cockpit);
    std::cout << args.out << '\n';
    return 0;
}

}  // namespace orvex::render
