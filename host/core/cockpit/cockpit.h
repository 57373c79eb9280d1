// The cockpit: everything the host runs, in one place. It owns the loaded modules, the
// placed gauge instances, the simulation with its failures, the clock and the panel
// windows, and steps them. The bench, snapshots and the live cockpit are front ends that
// act on it and read its view of each element; only the cockpit reads the module records.
//
// The panel-service table the modules call has no argument to say which cockpit is
// meant, so one cockpit per process is bound to it at a time (the latest made).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "host/core/instance/gauge_instance.h"
#include "host/core/loader/host_window.h"
#include "host/core/loader/module_loader.h"
#include "host/core/loader/panel_services.h"
#include "host/core/panel/panel_config.h"
#include "host/core/module_file/module_bitmaps.h"
#include "host/seams/interfaces/module_library.h"
#include "host/seams/interfaces/sound_router.h"
#include "host/core/sim/simulation.h"

namespace orvex {

inline constexpr double default_update_rate_hz = 18.0;

// A held mouse button repeats as a desktop's keys do: first this long after the press,
// then this often, on the cockpit's clock.
inline constexpr double mouse_repeat_delay_s = 0.5;
inline constexpr double mouse_repeat_interval_s = 0.05;

// How many down repeats fall due while a button held since its press goes from
// held_before_s to held_now_s (the first at the delay, then one each interval).
[[nodiscard]] int64_t mouse_repeats_due(double held_before_s, double held_now_s);

// One module file, loaded once however many gauges it gives.
struct LoadedModule {
    GaugeModule module;
    ModuleBitmaps bitmaps;
};

// A placed instance's number in its cockpit, never given again while the cockpit lives:
// what a window or a front end keeps of an instance it does not own, resolved through
// Cockpit::instance, which answers null once the instance is removed.
enum class InstanceId : uint64_t {};

// A gauge in a panel window: its box in the window's design units.
struct WindowGauge {
    InstanceId instance{};
    LoadedModule* module = nullptr;
    panel::GaugeBox box;
};

// Every background bitmap of a panel, decoded, together: beyond this many pixels (256 MiB
// of RGBA) a further one is refused, so resolution variants cannot add up without bound.
inline constexpr uint64_t max_panel_background_pixels = uint64_t{64} << 20;

// A resolution variant of a window's background, decoded.
struct BackgroundPicture {
    int screen_width_px = 0;  // the N of its file_N key
    RgbaImage image;
};

// A panel window or a virtual-cockpit panel, loaded.
//
// Its design frame: a window with a background is designed in the pixels of its file=
// bitmap (or, without one, of its widest resolution variant); without, in millimetres,
// size_mm being its extent. A virtual cockpit's frame is its size_mm (a missing height
// follows pixel_size's aspect, else equals the width), else pixel_size, else its
// background's pixels. Where nothing gives a side, the gauges' extent does. Background
// pictures are drawn stretched over the frame.
struct CockpitWindow {
    panel::PanelWindow config;
    double design_width = 0;  // the window's extent in design units
    double design_height = 0;
    std::optional<RgbaImage> background;      // the picture the frame comes from
    std::vector<BackgroundPicture> variants;  // the others, in order of screen width
    std::vector<WindowGauge> gauges;
    // Shown: a window starts as its visible= says; a virtual cockpit is always shown.
    bool open = true;
};

// Whether a panel window is a view, one the main view steps go through: a main panel, its
// ident MAIN_PANEL or IFR_MAIN_PANEL, or none at all (a panel's plain windows). A window of
// any other ident is a sub-panel a button opens (the radio stack, the gunsight).
bool is_view(const panel::PanelWindow& window);

struct PanelLoad;  // what loading one panel file carries from window to window
struct PlacedBox;  // a gauge a panel line placed, and its box

class Cockpit {
public:
    Cockpit(ModuleLoader& loader, SoundRouter& sound,
            double update_rate_hz = default_update_rate_hz);
    // Removes every gauge (service 12, last placed first) while its module is loaded.
    ~Cockpit();
    Cockpit(const Cockpit&) = delete;
    Cockpit& operator=(const Cockpit&) = delete;

    [[nodiscard]] Simulation& sim() { return sim_; }
    [[nodiscard]] SoundRouter& sound() { return sound_; }
    [[nodiscard]] double update_rate_hz() const { return update_rate_hz_; }

    // The module at that path, loaded on first use. Throws HostError; a module that fails
    // to load is remembered as failed and throws the same error again, without a second try.
    LoadedModule& module(const std::filesystem::path& path);

    // Places a gauge of a loaded module (service 2) under the first free name: "GAUGE",
    // then "GAUGE#2" and so on. Throws HostError when the module has no such gauge.
    GaugeInstance& place(LoadedModule& module, std::string_view gauge, std::string parameters);
    // Removes that instance (service 12). Throws HostError when there is none.
    void destroy(std::string_view instance_name);
    // Removes every instance and window and unloads every module.
    void clear();
    [[nodiscard]] GaugeInstance* find(std::string_view instance_name) const;
    // The instance of that id; null when it was removed (or never placed here).
    [[nodiscard]] GaugeInstance* instance(InstanceId id) const;
    [[nodiscard]] std::optional<InstanceId> id_of(std::string_view instance_name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<GaugeInstance>>& instances() const {
        return instances_;
    }

    // Service 14 to every instance, in placing order.
    void connect();
    // Steps the clock and the simulation, then updates every instance in placing order.
    void update(int count = 1);
    // While paused, update() leaves the clock and the simulation where they are.
    void set_paused(bool paused) { paused_ = paused; }
    [[nodiscard]] bool paused() const { return paused_; }
    // Night lighting: the front ends draw the panel lit as the panel's night colours say.
    void set_night(bool night) { night_ = night; }
    [[nodiscard]] bool night() const { return night_; }

    // What moves the aircraft: the front end sets FlightGear's source on the simulation
    // first when that is the choice (it opens the platform's ports). Runs the choice and
    // keeps it as what the host was started with. Throws HostError as Simulation::choose.
    void start_source(const SimChoice& choice);
    // What the host was started with, and what runs now (both none until started).
    [[nodiscard]] const SimChoice& started_source() const { return started_source_; }
    [[nodiscard]] const SimChoice& source() const { return source_; }
    // Runs another source of those the start offers (see pilot_controls.h): back to one
    // that ran before, it goes on where it stood rather than from the start.
    void switch_source(const SimChoice& choice);

    // The pilot's mouse, as the simulator delivers it. A press goes to the first child area
    // of the gauge that holds the point and lists the press; the button is then held on
    // that gauge until released (a press of either button first releases one held).
    // While it is held, the child that took the press gets the down repeat at each
    // mouse_repeats_due step of update()'s clock, paused or not, while the pointer is in
    // its box; with the left button, every move gets it the left drag wherever the pointer
    // goes (the lever follows it to its stops; held within 65536 pixels of the gauge);
    // each only if the child lists it. The
    // release goes to the first child at the pointer that lists it. Points are pixels of
    // the gauge pressed. A press returns whether a child took it.
    bool mouse_press(GaugeInstance& gauge, int32_t x, int32_t y, MouseButton button);
    void mouse_move(int32_t x, int32_t y);
    void mouse_release();
    // One down repeat now, as the clock would give it.
    void mouse_repeat();
    // The gauge a button is held on, or null.
    [[nodiscard]] GaugeInstance* mouse_held_gauge() const { return held_ ? held_->gauge : nullptr; }

    // Loads a panel configuration: its modules, its windows and virtual-cockpit panels,
    // their backgrounds and gauges. A problem with a line costs only what it touches and
    // is reported in take_diagnostics(), in line order; a missing or unreadable
    // configuration throws HostError. Background files are looked for only inside the
    // panel's folder, read only when they are regular files of at most
    // panel::max_background_file_bytes, and must be BMP files.
    // Returns how many gauge lines the panel has and how many of them were placed.
    struct PanelGauges {
        size_t lines = 0;
        size_t placed = 0;
    };
    PanelGauges load_panel(const std::filesystem::path& panel_file,
                           const std::filesystem::path& host_dir);
    [[nodiscard]] std::vector<CockpitWindow>& windows() { return windows_; }
    [[nodiscard]] const std::vector<CockpitWindow>& windows() const { return windows_; }
    // The panel's [VCockpitNN] sections, in number order.
    [[nodiscard]] std::vector<CockpitWindow>& virtual_cockpits() { return virtual_cockpits_; }
    [[nodiscard]] const std::vector<CockpitWindow>& virtual_cockpits() const {
        return virtual_cockpits_;
    }
    // A window with no gauges of its own (no background, no size), as the bench declares
    // them to watch what gauges placed apart do to windows. Returns it as it is stored.
    CockpitWindow& add_window(panel::PanelWindow config);

    // Panel windows open and close on the gauges' window key events (toggle, open and
    // close the windows of the event value's ident) and on the window service (toggle).
    // A window the panel lacks is left alone, said once for each ident. The main view steps
    // through the views in number order: the [WindowNN] windows that are main panels (see
    // is_view), never a sub-panel or the gunsight. The view is the first view open when
    // the panel loaded (none when none was); "next" closes it and opens the view after it,
    // wrapping from the last to the first (from none: the first); "previous" the same
    // backwards (from none: the last); "reset" makes the first view the view. Other
    // windows keep their state; a panel without a view ignores the steps, saying so once.
    // Commands sent while a panel loads (service 2 of its gauges) act once every window
    // is there.
    //
    // The window that is the main view now, an index into windows().
    [[nodiscard]] std::optional<size_t> view_window() const { return view_; }

    // Which windows are open and which is the view, as one set: a front end that shows the
    // cockpit on several screens keeps one set per screen and lends it to the cockpit for
    // a command (set, act, read back), so that a button opens its window on the screen
    // that pressed it.
    struct WindowStates {
        std::vector<bool> open;  // per window
        std::optional<size_t> view;
    };
    [[nodiscard]] WindowStates window_states() const;
    // Entries past the panel's windows are ignored; windows past the entries close; a view
    // that is no window is none.
    void set_window_states(const WindowStates& states);
    // The idents that window commands named and no window has, since the last call (each
    // time one is named: a front end tells which button was pressed in vain).
    [[nodiscard]] std::vector<int32_t> take_missing_idents() {
        return std::exchange(missing_idents_, {});
    }

    // The panel's [Color] section.
    [[nodiscard]] const panel::PanelColours& panel_colours() const { return panel_colours_; }

    // What went wrong since the last call (panel lines, bitmaps that do not decode).
    [[nodiscard]] std::vector<panel::Diagnostic> take_diagnostics();

private:
    void window_action(WindowAction action, uint32_t value);
    void apply_window_action(WindowAction action, uint32_t value);
    void step_view(WindowAction action);

    struct HeldButton {
        GaugeInstance* gauge = nullptr;
        MouseButton button = MouseButton::left;
        int32_t x = 0;
        int32_t y = 0;
        std::optional<size_t> child;  // the child that took the press
        int64_t updates = 0;          // updates since the press
    };

    Simulation sim_;
    ModuleLoader& loader_;
    SoundRouter& sound_;
    double update_rate_hz_;
    bool paused_ = false;
    bool night_ = false;
    SimChoice started_source_{SimKind::none, "none"};
    SimChoice source_{SimKind::none, "none"};
    bool flight_made_ = false;  // the built-in flight, once made, goes on where it was
    HostWindow window_;
    PanelServicesBinding services_;
    std::map<std::filesystem::path, std::unique_ptr<LoadedModule>> modules_;
    std::vector<std::unique_ptr<GaugeInstance>> instances_;
    // The instances by name, and for each gauge name the numbers its instances may take
    // (1 the bare name, k "GAUGE#k"): every free number below `next` is in `freed` (with
    // some that a gauge literally named "GAUGE#k" took since, skipped when met), so that
    // placing finds the first free name without trying the taken ones again.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    struct NameNumbers {
        uint64_t next = 1;
        std::set<uint64_t> freed;
    };
    struct IdHash {
        size_t operator()(InstanceId id) const {
            return std::hash<uint64_t>{}(static_cast<uint64_t>(id));
        }
    };
    std::pair<GaugeInstance*, InstanceId> place_instance(LoadedModule& module,
                                                         std::string_view gauge,
                                                         std::string parameters);
    std::string first_free_name(std::string_view gauge);
    // A panel's window, its backgrounds read and its gauges placed.
    CockpitWindow load_window(const panel::PanelWindow& config, PanelLoad& load);
    // The window's gauges that could be placed, each with the line that placed it.
    std::vector<PlacedBox> place_window_gauges(CockpitWindow& window, double units_per_mm,
                                               PanelLoad& load);
    void release_name(std::string_view instance_name);
    // Both index exactly the instances of instances_.
    std::unordered_map<std::string, InstanceId, NameHash, std::equal_to<>> by_name_;
    std::unordered_map<InstanceId, GaugeInstance*, IdHash> by_id_;
    uint64_t next_id_ = 1;  // ids go on over clear(): one kept from before finds nothing
    std::unordered_map<std::string, NameNumbers, NameHash, std::equal_to<>> name_numbers_;
    std::map<std::filesystem::path, std::string> failed_modules_;  // path -> why
    std::vector<CockpitWindow> windows_;
    std::vector<CockpitWindow> virtual_cockpits_;
    panel::PanelColours panel_colours_;
    std::vector<panel::Diagnostic> diagnostics_;
    std::string panel_file_;  // what window diagnostics name
    bool loading_panel_ = false;
    std::vector<std::pair<WindowAction, uint32_t>> pending_window_actions_;
    std::set<uint32_t> unknown_idents_;  // said once each
    std::vector<int32_t> missing_idents_;
    bool view_step_reported_ = false;
    std::optional<size_t> view_;
    std::optional<HeldButton> held_;
};

}  // namespace orvex
