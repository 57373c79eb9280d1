// orvex-panel: the panel host's command line.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <string>

#include "host/core/cockpit/host_error.h"
#include "host/core/sim/sim_source.h"
#include "host/core/text/printable.h"
#include "host/front/bench/script_command.h"
#include "host/front/cli/info_command.h"
#include "host/front/cli/platform_seams.h"
#if !defined(_WIN32)
#include "host/front/render/render_command.h"  // Cairo drawing (render) is the Linux build's
#include "host/front/serve/serve_command.h"    // and so is the live cockpit (serve)
#endif

namespace {

#if !defined(_WIN32)
using orvex::render::RenderArguments;
using orvex::serve::ServeArguments;
#endif

// Each subcommand's options, read into its arguments.
struct ScriptArguments {
    std::string file;
    std::string module;
    // Held as text: run_script has read_rate_option turn it into a number before it opens the
    // script.
    std::string rate = "18";
};

// Binds the options to the fields of args by reference; the parse in main writes them later, so
// args must outlive it. The app owns the returned subcommand, and main tests the pointer to learn
// whether it was chosen. The other add_ functions work the same way.
CLI::App* add_script_command(CLI::App& app, ScriptArguments& args) {
    CLI::App* script = app.add_subcommand("script", "run a gauge test-bench script");
    script->add_option("FILE", args.file, "script to run (default: standard input)");
    // ExistingFile makes the parse refuse a missing module or a directory. FILE has no such check
    // because "-" is a valid value for it; run_script looks at the path itself.
    script->add_option("--module", args.module, "module loaded before the script's own")
        ->check(CLI::ExistingFile);
    script->add_option("--rate", args.rate, "updates per second of simulated time (1 to 1000)");
    return script;
}

#if !defined(_WIN32)
// Ranges such as 1 to 255 are help text here, with no check attached: the values go to run_render
// as parsed. An option left out keeps the initial value in RenderArguments.
CLI::App* add_render_command(CLI::App& app, RenderArguments& args) {
    CLI::App* render = app.add_subcommand("render", "draw a panel's windows into a PNG file");
    render->add_option("--panel", args.panel, "panel configuration")->required();
    render->add_option("--out", args.out, "PNG file to write")->required();
    render->add_option("--set", args.sets, "module variable VAR=VALUE before updating");
    render->add_option("--updates", args.updates, "updates before drawing");
    render->add_option("--sim", args.sim,
                       "what moves the aircraft: " + std::string(orvex::sim_choice_help));
    render->add_option("--seconds", args.seconds,
                       "seconds of simulated time before drawing (instead of --updates)");
    render->add_flag("--night", args.night, "night lighting");
    render->add_option("--fail", args.failures, "activate a failure key (1 to 255)");
    render->add_option(
        "--window", args.window,
        "window number, section (Window01, VCockpit01) or title; or all, open or not "
        "(default: the windows open after the updates)");
    render->add_option("--click", args.clicks,
                       "press and release WINDOW:GAUGE:X:Y[:left|right] before updating");
    render->add_option("--key", args.keys,
                       "press a key of the classic desktop simulator before updating, after the "
                       "clicks (G gear, F5 to F8 flaps, / speed brake, Shift+N window N...)");
    render->add_option("--scale", args.scale, "output pixels per design unit (0.05 to 8)");
    render->add_option("--rate", args.rate, "updates per second of simulated time (1 to 1000)");
    return render;
}

CLI::App* add_serve_command(CLI::App& app, ServeArguments& args) {
    CLI::App* serve = app.add_subcommand("serve", "run the live cockpit in a web browser");
    serve->add_option("--panel", args.panel, "panel configuration")->required();
    serve->add_option("--port", args.port, "TCP port (default 8077; 0: any free port)");
    serve->add_option("--bind", args.bind,
                      "address to listen on (default 127.0.0.1; another needs the printed token)");
    serve->add_option(
        "--sim", args.sim,
        "what moves the aircraft: " + std::string(orvex::sim_choice_help) + " (default builtin)");
    serve->add_option("--rate", args.rate, "updates per second (1 to 1000)");
    serve->add_option("--seconds", args.seconds,
                      "seconds of simulated time run before the first viewer is served");
    serve->add_flag("--instructor", args.instructor,
                    "a second address, with its own token, for an instructor: failures, pause, "
                    "night and the simulation source are set there, the pilot's addresses show "
                    "the panel only");
    serve->add_option("--input", args.input_devices,
                      "a game controller of this machine to fly with: an event device "
                      "(/dev/input/event5), or auto for every one there is (repeatable)");
    serve->add_flag("--gamepad", args.gamepad,
                    "fly with the game controllers of the browser that shows the cockpit");
    serve->add_option("--input-map", args.input_map,
                      "what each axis and button does (default: the map that ships, "
                      "share/orvex/input/default.map)");
    serve->add_option("--viewers", args.viewers,
                      "viewers at once (default " +
                          std::to_string(orvex::serve::default_max_viewers) +
                          "; the next is answered 503)");
    return serve;
}
#endif

CLI::App* add_info_command(CLI::App& app, std::string& module) {
    CLI::App* info = app.add_subcommand("info", "show a module's version, gauges and resources");
    info->add_option("MODULE", module, "gauge module file")->required();
    return info;
}

// The first word that is not an option must name a subcommand: false, having said which
// there are, when it does not.
bool names_a_subcommand(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // The app's own option with a separate value: without this skip, "--sound none script x"
        // would stop at "none" as an unknown subcommand. A new option of that kind needs the same
        // skip. "--sound=none" is one word and goes by the next test. With no value after it, the
        // loop ends and the parse reports it.
        if (word == "--sound") {
            ++i;  // its value
            continue;
        }
        if (word.starts_with("-")) continue;
        // The empty filter asks for every registered subcommand; the call without an argument
        // would give those already parsed, and there are none before the parse.
        const auto subcommands = app.get_subcommands({});
        const bool known =
            std::any_of(subcommands.begin(), subcommands.end(),
                        [&](const CLI::App* sub) { return sub->get_name() == word; });
        if (known) return true;
        // Those this build has: Windows has no render.
        std::string names;
        // Joins the names with commas and a last " and ": four give "script, render, serve and
        // info", two give "script and info".
        for (size_t k = 0; k < subcommands.size(); ++k) {
            names += k == 0 ? "" : k + 1 == subcommands.size() ? " and " : ", ";
            names += subcommands[k]->get_name();
        }
        std::cerr << "orvex-panel: unknown subcommand '" << orvex::printable(word)
                  << "' (the subcommands are " << names << ")\n";
        return false;
    }
    // Options alone, such as --help, or no words at all: the parse answers these.
    return true;
}

}  // namespace

// Exit status: 2 for an unknown subcommand or a HostError, CLI11's own code when the parse ends
// the run, otherwise what the subcommand returns.
int main(int argc, char** argv) {
    orvex::cli::write_output_as_is();
    CLI::App app{"orvex-panel: loads gauge modules, runs and shows their gauges"};
    app.require_subcommand(1);
    // A path such as /work/x.script stays a path on Windows too: options begin with '-'.
    app.allow_windows_style_options(false);

    // Whether the gauges' sounds are heard. Unset, the bench and snapshots are silent (the
    // bench still records every play for `sounds`), so that tests and pictures do not
    // depend on the machine's speakers; set, it holds for every subcommand.
    std::string sound_setting;
    // Belongs to the app, not to a subcommand, so it goes before the subcommand's name. IsMember
    // tests a value that is given; left out, the string stays empty and reaches make_host_seams
    // that way.
    app.add_option("--sound", sound_setting,
                   "speakers or none: whether sounds are heard (default: none for script and "
                   "render)")
        ->check(CLI::IsMember({"speakers", "none"}));

    ScriptArguments script_args;
    const CLI::App* script = add_script_command(app, script_args);
#if !defined(_WIN32)
    RenderArguments render_args;
    const CLI::App* render = add_render_command(app, render_args);
    ServeArguments serve_args;
    const CLI::App* serve = add_serve_command(app, serve_args);
#endif
    std::string info_module;
    const CLI::App* info = add_info_command(app, info_module);

    // Comes after the add_ calls, since it compares with the registered names, and before the
    // parse, which would otherwise meet the unknown word first.
    if (!names_a_subcommand(app, argc, argv)) return 2;
    // On a parse error or a help request the macro prints the text and returns from main, so no
    // seams are made for those.
    CLI11_PARSE(app, argc, argv);

    try {
        orvex::HostSeams seams = orvex::cli::make_host_seams(sound_setting);
        if (*script) {
            return orvex::run_script(seams, script_args.file, script_args.module, script_args.rate);
        }
#if !defined(_WIN32)
        if (*render) {
            // The value alone cannot tell an --updates equal to the default from one left out; the
            // count can.
            render_args.updates_given = render->count("--updates") > 0;
            return orvex::render::run_render(seams, render_args);
        }
        if (*serve) return orvex::serve::run_serve(seams, serve_args);
#endif
        if (*info) return orvex::cli::run_info(seams, info_module);
    } catch (const orvex::HostError& error) {
        std::cerr << "orvex-panel: " << error.what() << '\n';
        return 2;
    }
    // Each subcommand registered above has returned by now. A new one needs its own branch, or it
    // would end here with 0 and do nothing.
    return 0;
}
