// The cockpit: modules, instances, panel windows and the update loop.
#include "host/core/cockpit/cockpit.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "host/core/cockpit/invariant.h"
#include "host/core/instance/mouse_flags.h"
#include "host/core/panel/panel_files.h"
#include "host/core/panel/panel_text.h"
#include "host/core/text/cp1252.h"
#include "host/core/text/numbers.h"
#include "host/core/text/printable.h"

namespace orvex {

Cockpit::Cockpit(ModuleLoader& loader, SoundRouter& sound, double update_rate_hz)
    : loader_(loader),
      sound_(sound),
      update_rate_hz_(update_rate_hz),
      window_(loader),
      services_(sim_) {
    // The callback keeps this, so the cockpit must stay at the address where it was built.
    sim_.on_window_action(
        [this](WindowAction action, uint32_t value) { window_action(action, value); });
}

Cockpit::~Cockpit() { clear(); }

// held_, the windows and the indexes are emptied before the instances they refer to. With windows_
// and panel_file_ empty, a window command sent from a gauge's service 12 finds no panel and leaves
// no diagnostic. next_id_ is not set back, so an id from before never names a later instance.
void Cockpit::clear() {
    held_.reset();
    windows_.clear();
    virtual_cockpits_.clear();
    panel_colours_ = {};
    panel_file_.clear();
    pending_window_actions_.clear();
    unknown_idents_.clear();
    missing_idents_.clear();
    view_step_reported_ = false;
    view_.reset();
    by_name_.clear();
    by_id_.clear();
    name_numbers_.clear();
    // Removal in reverse placing order, each instance's service 12 while the module lives.
    while (!instances_.empty()) instances_.pop_back();
    modules_.clear();
    failed_modules_.clear();
}

LoadedModule& Cockpit::module(const std::filesystem::path& path) {
    auto found = modules_.find(path);
    if (found == modules_.end()) {
        // A module that failed once fails again with the same message and without another attempt
        // to load it, until clear forgets the failures. A panel with twenty gauges from it tries
        // the file once.
        if (const auto failed = failed_modules_.find(path); failed != failed_modules_.end()) {
            throw HostError(failed->second);
        }
        try {
            GaugeModule module(path, loader_, services_.table());
            const ResourceReader& resources = module.resources();
            auto loaded = std::make_unique<LoadedModule>(LoadedModule{
                std::move(module), ModuleBitmaps(resources, path.filename().string())});
            found = modules_.emplace(path, std::move(loaded)).first;
        } catch (const HostError& error) {
            failed_modules_.emplace(path, error.what());
            throw;
        }
    }
    return *found->second;
}

GaugeInstance& Cockpit::place(LoadedModule& module, std::string_view gauge,
                              std::string parameters) {
    return *place_instance(module, gauge, std::move(parameters)).first;
}

// Makes the instance and enters it in both indexes, which must agree with instances_ at every
// return. The name is copied into the instance because the index takes the original afterwards.
std::pair<GaugeInstance*, InstanceId> Cockpit::place_instance(LoadedModule& module,
                                                              std::string_view gauge,
                                                              std::string parameters) {
    GAUGEHDR* header = module.module.find_gauge(gauge);
    if (header == nullptr) {
        throw HostError("module '" + module.module.path().string() + "' has no gauge '" +
                        std::string(gauge) + "'");
    }
    std::string name = first_free_name(gauge);
    instances_.push_back(std::make_unique<GaugeInstance>(
        header, name, std::move(parameters),
        InstanceContext{sim_, sound_, &module.bitmaps, module.module.handle()}));
    GaugeInstance* placed = instances_.back().get();
    // Ids only count up and are not reused, so an id kept from a removed gauge finds nothing
    // rather than another gauge.
    const InstanceId id{next_id_++};
    const bool name_free = by_name_.emplace(std::move(name), id).second;
    const bool id_new = by_id_.emplace(id, placed).second;
    ORVEX_ASSERT(name_free && id_new, "a placed instance's name is free and its id new");
    ORVEX_ASSERT(by_name_.size() == instances_.size() && by_id_.size() == instances_.size(),
                 "the name and id indexes hold exactly the placed instances");
    return {placed, id};
}

namespace {

// Number 1 is the bare name: "ADF" for 1, "ADF#2" for 2.
std::string numbered_name(std::string_view gauge, uint64_t number) {
    return number == 1 ? std::string(gauge) : std::string(gauge) + "#" + std::to_string(number);
}

}  // namespace

// The first free name: "GAUGE", then "GAUGE#2", ... (a removed instance's name is free).
std::string Cockpit::first_free_name(std::string_view gauge) {
    // Each gauge name has its own numbers: next, the first one not yet tried, and freed, those
    // given back by release_name. Repeated placing thus does not start over from the bare name.
    auto found = name_numbers_.find(gauge);
    if (found == name_numbers_.end()) found = name_numbers_.emplace(gauge, NameNumbers{}).first;
    NameNumbers& numbers = found->second;
    while (!numbers.freed.empty()) {
        std::string name = numbered_name(gauge, *numbers.freed.begin());
        numbers.freed.erase(numbers.freed.begin());
        // A number from freed can still be taken, since a gauge whose own name is "ADF#2" may hold
        // the name that number 2 of ADF would give.
        if (!by_name_.contains(name)) return name;
    }
    for (;;) {
        // next moves on even when the name is taken; release_name puts the skipped number into
        // freed once its holder goes.
        std::string name = numbered_name(gauge, numbers.next++);
        if (!by_name_.contains(name)) return name;
    }
}

// A removed name frees its number for the gauge whose instances it names: the bare name
// for a gauge of that name, "GAUGE#k" (k from 2, no leading zero) for GAUGE.
void Cockpit::release_name(std::string_view instance_name) {
    const auto release = [this](std::string_view gauge, uint64_t number) {
        const auto found = name_numbers_.find(gauge);
        // A gauge without an entry has handed out no number. A number at or above next is left out
        // because counting will reach it anyway, and freed would offer it a second time.
        if (found != name_numbers_.end() && number < found->second.next) {
            found->second.freed.insert(number);
        }
    };
    // Both readings are released: "ADF#3" is number 1 of a gauge called "ADF#3" and number 3 of
    // ADF. Only readings with an entry in name_numbers_ take effect.
    release(instance_name, 1);
    const size_t mark = instance_name.rfind('#');
    if (mark == std::string_view::npos) return;
    const std::string_view digits = instance_name.substr(mark + 1);
    const auto number = digits_value(digits);
    // numbered_name writes neither "ADF#03" nor "ADF#1", so such names stand for no number of ADF.
    if (!number || digits.front() == '0') return;
    if (*number >= 2) release(instance_name.substr(0, mark), *number);
}

std::optional<InstanceId> Cockpit::id_of(std::string_view instance_name) const {
    const auto found = by_name_.find(instance_name);
    if (found == by_name_.end()) return std::nullopt;
    return found->second;
}

GaugeInstance* Cockpit::instance(InstanceId id) const {
    const auto found = by_id_.find(id);
    return found != by_id_.end() ? found->second : nullptr;
}

GaugeInstance* Cockpit::find(std::string_view instance_name) const {
    const std::optional<InstanceId> id = id_of(instance_name);
    return id ? instance(*id) : nullptr;
}

void Cockpit::destroy(std::string_view instance_name) {
    const std::optional<InstanceId> id = id_of(instance_name);
    GaugeInstance* const gone = id ? instance(*id) : nullptr;
    const auto placed = std::find_if(instances_.begin(), instances_.end(),
                                     [&](const auto& owned) { return owned.get() == gone; });
    if (gone == nullptr || placed == instances_.end()) {
        throw HostError("no placed gauge '" + std::string(instance_name) + "'");
    }
    // The hold ends without a release event; its plain pointer would dangle once the gauge is
    // gone.
    if (held_ && held_->gauge == gone) held_.reset();
    // Every window that shows it lets it go, the virtual cockpits' panels too.
    for (std::vector<CockpitWindow>* windows : {&windows_, &virtual_cockpits_}) {
        for (CockpitWindow& window : *windows) {
            std::erase_if(window.gauges,
                          [&](const WindowGauge& gauge) { return gauge.instance == *id; });
        }
    }
    // Copied, because the instance that owns the name is destroyed before release_name needs it.
    const std::string name = gone->name();
    // Out of both indexes before it is destroyed, so that a lookup during its last callback does
    // not find it.
    by_name_.erase(name);
    by_id_.erase(*id);
    instances_.erase(placed);
    ORVEX_ASSERT(by_name_.size() == instances_.size() && by_id_.size() == instances_.size(),
                 "the name and id indexes hold exactly the placed instances");
    release_name(name);
}

void Cockpit::start_source(const SimChoice& choice) {
    sim_.choose(choice);
    started_source_ = choice;
    source_ = choice;
    // Records whether the built-in flight exists, so that switch_source does not choose it a
    // second time.
    flight_made_ = choice.kind == SimKind::builtin;
}

// started_source_ is left alone here; only source_ follows. Started with none, a first switch to
// the built-in source chooses it, a switch to none stops it, and a second switch back only sets it
// running again.
void Cockpit::switch_source(const SimChoice& choice) {
    if (choice.kind == SimKind::builtin && !flight_made_) {
        sim_.choose(choice);
        flight_made_ = true;
    } else {
        // FlightGear's source stays set while none runs: it resumes with the next packet.
        sim_.set_running(choice.kind != SimKind::none);
    }
    source_ = choice;
}

void Cockpit::connect() {
    for (const auto& placed : instances_) placed->connect();
}

void Cockpit::update(int count) {
    const double dt_s = 1.0 / update_rate_hz_;
    for (int i = 0; i < count; ++i) {
        // A held button repeats before the step, so the step carries what it changed.
        if (held_) {
            // The held time is the update count divided by the rate, so rounding does not add up
            // over a long hold.
            const auto held_s = [this](int64_t updates) {
                return static_cast<double>(updates) / update_rate_hz_;
            };
            ++held_->updates;
            // The count is fixed once, but held_ is tested before each repeat, so the rest are
            // dropped if the hold ends on the way.
            for (int64_t due =
                     mouse_repeats_due(held_s(held_->updates - 1), held_s(held_->updates));
                 due > 0 && held_; --due) {
                mouse_repeat();
            }
        }
        // Paused, time stands still but the gauges keep showing (and taking clicks).
        if (!paused_) sim_.step(dt_s);
        for (const auto& placed : instances_) placed->update();
    }
}

int64_t mouse_repeats_due(double held_before_s, double held_now_s) {
    // Held times are sums of update steps: a hair's tolerance keeps a repeat that falls on
    // a step from slipping to the next one.
    constexpr double tolerance = 1e-9;
    // Repeats fall at the delay and then at every interval after it. Held for the delay plus 2.5
    // intervals, floor(2.5) + 1 gives 3; one interval earlier it gave 2, so one is due.
    const auto repeats_by = [](double held_s) -> int64_t {
        const double after_delay = (held_s - mouse_repeat_delay_s) / mouse_repeat_interval_s;
        // Negated so that a NaN also counts as no repeat instead of reaching the integer cast.
        if (!(after_delay > -tolerance)) return 0;
        return static_cast<int64_t>(std::floor(after_delay + tolerance)) + 1;
    };
    return std::max<int64_t>(0, repeats_by(held_now_s) - repeats_by(held_before_s));
}

bool Cockpit::mouse_press(GaugeInstance& gauge, int32_t x, int32_t y, MouseButton button) {
    // An earlier press that was not released is released first, so its gauge gets its release
    // before this press.
    mouse_release();
    const uint32_t flags =
        button == MouseButton::left ? mouse_flag::left_press : mouse_flag::right_press;
    // The child is picked once, at the press, and drags and repeats go to it from then on. Without
    // a child the hold still stands, so the gauge is sent the release later.
    held_ = HeldButton{&gauge, button, x, y, gauge.mouse_child(x, y, flags), 0};
    if (!held_->child) return false;
    gauge.mouse_to(*held_->child, x, y, flags);
    return true;
}

void Cockpit::mouse_move(int32_t x, int32_t y) {
    // A drag reaches its child wherever the pointer goes, but no further than a screen's
    // width from the gauge: far past any lever's stop, and small for a callback's sums.
    constexpr int32_t farthest_px = 1 << 16;
    x = std::clamp(x, -farthest_px, farthest_px);
    y = std::clamp(y, -farthest_px, farthest_px);
    if (!held_ || (held_->x == x && held_->y == y)) return;
    // Stored even when no drag is sent, since mouse_repeat and mouse_release read the position
    // from here.
    held_->x = x;
    held_->y = y;
    if (held_->button == MouseButton::left && held_->child &&
        held_->gauge->child_lists(*held_->child, mouse_flag::left_drag)) {
        held_->gauge->mouse_to(*held_->child, x, y, mouse_flag::left_drag);
    }
}

void Cockpit::mouse_release() {
    if (!held_) return;
    // held_ is emptied before the callback runs, so a callback that leads back here finds nothing
    // held. The release goes by position, not to the child that took the press.
    const HeldButton held = *std::exchange(held_, std::nullopt);
    held.gauge->mouse(
        held.x, held.y,
        held.button == MouseButton::left ? mouse_flag::left_release : mouse_flag::right_release);
}

void Cockpit::mouse_repeat() {
    if (!held_ || !held_->child) return;
    GaugeInstance& gauge = *held_->gauge;
    // Off the child, the repeats pause while the hold goes on counting; when the pointer comes
    // back they resume in step with the time of the press.
    if (gauge.child_lists(*held_->child, mouse_flag::down_repeat) &&
        gauge.child_contains(*held_->child, held_->x, held_->y)) {
        // The child reads back what its last step did (a knob stops at its end), as it
        // would one frame later in the simulator.
        if (sim_.running()) sim_.publish();
        gauge.mouse_to(*held_->child, held_->x, held_->y, mouse_flag::down_repeat);
    }
}

std::vector<panel::Diagnostic> Cockpit::take_diagnostics() {
    // Bitmap problems wait in their module until this call collects them; they have no panel line,
    // so 0 stands for it.
    for (auto& [path, module] : modules_) {
        for (std::string& problem : module->bitmaps.take_problems()) {
            diagnostics_.push_back({path.string(), 0, std::move(problem)});
        }
    }
    return std::exchange(diagnostics_, {});
}

CockpitWindow& Cockpit::add_window(panel::PanelWindow config) {
    CockpitWindow window;
    // Read before config is moved from on the next line.
    window.open = config.visible;
    window.config = std::move(config);
    windows_.push_back(std::move(window));
    // The first open view added becomes the current one; later ones leave it. view_ is an index,
    // so it holds while the vector grows, but the returned reference only lasts until the next
    // window is added.
    if (!view_ && windows_.back().open && is_view(windows_.back().config)) {
        view_ = windows_.size() - 1;
    }
    return windows_.back();
}

bool is_view(const panel::PanelWindow& window) {
    // Looked up once, at the first call. Both names have to be known to panel_ident_by_name, as
    // the results are used directly.
    static const int32_t main_panel = *panel::panel_ident_by_name("MAIN_PANEL");
    static const int32_t ifr_main_panel = *panel::panel_ident_by_name("IFR_MAIN_PANEL");
    return !window.ident || *window.ident == main_panel || *window.ident == ifr_main_panel;
}

Cockpit::WindowStates Cockpit::window_states() const {
    WindowStates states;
    states.view = view_;
    for (const CockpitWindow& window : windows_) states.open.push_back(window.open);
    return states;
}

void Cockpit::set_window_states(const WindowStates& states) {
    for (size_t i = 0; i < windows_.size(); ++i) {
        // A window beyond the end of states.open is closed: with {true, false} and three windows,
        // the third ends up closed.
        windows_[i].open = i < states.open.size() && states.open[i];
    }
    // The saved view is kept only if it still names a window that is a view; otherwise there is
    // none.
    view_ = states.view && *states.view < windows_.size() && is_view(windows_[*states.view].config)
                ? states.view
                : std::nullopt;
}

void Cockpit::window_action(WindowAction action, uint32_t value) {
    if (loading_panel_) {
        // Kept in order of arrival; load_panel applies them after its last window is in place.
        pending_window_actions_.emplace_back(action, value);
        return;
    }
    apply_window_action(action, value);
}

namespace {

std::string_view action_name(WindowAction action) {
    switch (action) {
        case WindowAction::toggle: return "toggle";
        case WindowAction::open: return "open";
        case WindowAction::close: return "close";
        case WindowAction::view_reset: return "view reset";
        case WindowAction::view_next: return "next view";
        case WindowAction::view_previous: return "previous view";
    }
    return "window command";
}

}  // namespace

void Cockpit::apply_window_action(WindowAction action, uint32_t value) {
    // Without any panel window there is nothing to act on and nothing worth saying: a bench
    // script that only watches what gauges send.
    const bool has_panel = !windows_.empty() || !panel_file_.empty();
    const std::string diagnostic_file = panel_file_.empty() ? "panel windows" : panel_file_;
    if (action == WindowAction::view_reset || action == WindowAction::view_next ||
        action == WindowAction::view_previous) {
        const bool any_view = std::any_of(windows_.begin(), windows_.end(),
                                          [](const CockpitWindow& w) { return is_view(w.config); });
        // step_view divides by the number of views, so it is not called without one. The message
        // comes once, until clear.
        if (!any_view) {
            if (has_panel && !view_step_reported_) {
                view_step_reported_ = true;
                diagnostics_.push_back({diagnostic_file, 0,
                                        "the panel has no main panel window for the " +
                                            std::string(action_name(action)) + " to show"});
            }
            return;
        }
        step_view(action);
        return;
    }
    const auto ident = static_cast<int32_t>(value);
    bool found = false;
    for (CockpitWindow& window : windows_) {
        // A window without an ident matches no value. The loop does not stop at the first match:
        // windows that share an ident are all changed.
        if (window.config.ident != ident) continue;
        found = true;
        window.open = action == WindowAction::toggle ? !window.open : action == WindowAction::open;
    }
    // Every miss is recorded in missing_idents_, while the set lets the message through only for
    // the first miss of each ident.
    if (!found && has_panel) missing_idents_.push_back(ident);
    if (!found && has_panel && unknown_idents_.insert(value).second) {
        diagnostics_.push_back({diagnostic_file, 0,
                                "no panel window has ident " + std::to_string(ident) + ": its " +
                                    std::string(action_name(action)) +
                                    " is left undone (and so is every later command for it)"});
    }
}

void Cockpit::step_view(WindowAction action) {
    std::vector<size_t> views;
    for (size_t i = 0; i < windows_.size(); ++i) {
        if (is_view(windows_[i].config)) views.push_back(i);
    }
    const size_t count = views.size();
    // Where the view stands among the views (a view that is no longer one counts as none).
    const auto at = view_ ? std::find(views.begin(), views.end(), *view_) : views.end();
    const std::optional<size_t> current =
        at == views.end() ? std::nullopt : std::optional(size_t(at - views.begin()));
    // A view reset keeps this 0, the first view.
    size_t next = 0;
    if (action == WindowAction::view_next) {
        next = current ? (*current + 1) % count : 0;
    } else if (action == WindowAction::view_previous) {
        // Adding count first keeps the unsigned sum from wrapping below 0: from the first of three
        // views, (0 + 3 - 1) % 3 gives 2, the last.
        next = current ? (*current + count - 1) % count : count - 1;
    }
    // With a single view the step ends where it began; nothing is closed, and the window is opened
    // below in case a command had closed it.
    if (current && *current != next) windows_[views[*current]].open = false;
    windows_[views[next]].open = true;
    view_ = views[next];
}

namespace {

constexpr std::string_view bmp_magic = "BM";
// Enough of a name to recognise it in a message.
constexpr std::size_t shown_name_bytes = 80;

std::string shown(std::string_view utf8) { return "'" + printable(utf8, shown_name_bytes) + "'"; }

// A window's background as its key names it: found in the panel's folder, read, decoded.
// Throws HostError with the key, the name and the reason.
RgbaImage read_background(const std::filesystem::path& panel_dir, std::string_view key,
                          std::string_view file) {
    const std::string label = std::string(key) + ": " + shown(file);
    std::string bytes;
    try {
        bytes = panel::read_regular_file(panel::find_panel_file(panel_dir, file),
                                         panel::max_background_file_bytes);
    } catch (const HostError& error) {
        throw HostError(label + ": " + error.what());
    }
    if (!std::string_view(bytes).starts_with(bmp_magic)) {
        throw HostError(label + ": not a BMP file (it does not start with 'BM')");
    }
    return decode_bmp(std::as_bytes(std::span(bytes)), label);
}

// Design units as a panel line writes them, to a tenth.
std::string design_units_text(double value) {
    const double tenths = std::round(value * 10);
    std::string text = std::to_string(static_cast<int64_t>(tenths / 10));
    const auto tenth = static_cast<int64_t>(std::fabs(std::fmod(tenths, 10.0)));
    if (tenth != 0) text += "." + std::to_string(tenth);
    // Between -1 and 0 the whole part is 0 and loses its sign: -0.3 gives tenths -3, the text
    // "0.3", and the minus is put back here.
    if (tenths < 0 && text.front() != '-') text.insert(text.begin(), '-');
    return text;
}

// Which edges of a window of that size the box runs past ("right edge", "left and bottom
// edges"); empty when it lies inside. Half a hundredth of a unit is rounding, not past.
std::string edges_passed(const panel::GaugeBox& box, double width, double height) {
    constexpr double slack = 0.005;
    std::vector<std::string_view> edges;
    if (box.x < -slack) edges.push_back("left");
    if (box.y < -slack) edges.push_back("top");
    if (box.x + box.width > width + slack) edges.push_back("right");
    if (box.y + box.height > height + slack) edges.push_back("bottom");
    std::string text;
    for (size_t i = 0; i < edges.size(); ++i) {
        // Three edges read "left, top and right": a comma before the second, "and" before the
        // last.
        text += i == 0 ? "" : i + 1 == edges.size() ? " and " : ", ";
        text += edges[i];
    }
    if (!text.empty()) text += edges.size() > 1 ? " edges" : " edge";
    return text;
}

uint64_t pixels_of(const RgbaImage& image) {
    // Widened before multiplying: 70000 x 70000 is 4.9 thousand million, more than 32 bits hold.
    return static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
}

}  // namespace

// What loading one panel file carries from window to window: its problems, put in line
// order once the panel is loaded, and the pixels its backgrounds have taken so far.
struct PanelLoad {
    std::string file;
    std::filesystem::path panel_dir;
    std::vector<panel::Diagnostic> found;
    uint64_t background_pixels = 0;
    Cockpit::PanelGauges gauges;

    void report(int line, std::string message,
                panel::Severity severity = panel::Severity::problem) {
        found.push_back({file, line, std::move(message), severity});
    }
};

struct PlacedBox {
    // Points into the window's own config, so the boxes must not outlive it or a change to its
    // gauge list.
    const panel::GaugePlacement* placement;
    panel::GaugeBox box;
};

namespace {

// One background, or nothing (said as a problem of its line) when it cannot be read or
// would take the panel's backgrounds past their bound.
std::optional<RgbaImage> read_window_background(PanelLoad& load, std::string_view key,
                                                std::string_view file, int line) {
    try {
        RgbaImage image = read_background(load.panel_dir, key, file);
        // Compared by subtraction, which cannot wrap because background_pixels grows only by
        // images that passed this test.
        if (pixels_of(image) > max_panel_background_pixels - load.background_pixels) {
            throw HostError(std::string(key) + ": " + shown(file) + ": " +
                            std::to_string(image.width) + "x" + std::to_string(image.height) +
                            " pixels would take the panel's backgrounds past " +
                            std::to_string(max_panel_background_pixels >> 20) + " million pixels");
        }
        load.background_pixels += pixels_of(image);
        return image;
    } catch (const HostError& error) {
        load.report(line, std::string(error.what()) + "; the window is drawn without it");
        return std::nullopt;
    }
}

// The backgrounds, each a problem of its own line: file= first, then the variants.
void read_window_backgrounds(CockpitWindow& window, PanelLoad& load) {
    const panel::PanelWindow& config = window.config;
    if (!config.file.empty()) {
        window.background = read_window_background(load, "file", config.file, config.file_line);
    }
    for (const panel::BackgroundVariant& variant : config.file_variants) {
        const std::string key = "file_" + std::to_string(variant.width_px);
        if (auto image = read_window_background(load, key, variant.file, variant.line)) {
            window.variants.push_back({variant.width_px, std::move(*image)});
        }
    }
    // Without a file= bitmap, the widest variant sets the frame.
    if (!window.background && !window.variants.empty()) {
        // The last variant read is the widest only while file_variants stands in order of rising
        // width. It moves out of the list, so it is not held twice.
        window.background = std::move(window.variants.back().image);
        window.variants.pop_back();
    }
}

// The window's extent as its section and background give it; a side they leave at 0 the
// gauges give.
void size_window(CockpitWindow& window, double units_per_mm,
                 const std::optional<panel::PixelSize>& background_px) {
    const bool virtual_cockpit = window.config.kind == panel::WindowKind::virtual_cockpit;
    const auto& size_mm = window.config.size_mm;
    const auto& pixel_size = window.config.pixel_size;
    // In a virtual cockpit a millimetre is one design unit, so units_per_mm is not applied.
    if (virtual_cockpit && size_mm) {
        window.design_width = size_mm->width_mm;
        // A missing height follows the shape of pixel_size: 200 mm wide with 1024 x 512 pixels
        // gives 200 * 512 / 1024 = 100. Without pixels the window is square.
        window.design_height = size_mm->height_mm.value_or(
            pixel_size ? size_mm->width_mm * pixel_size->height_px / pixel_size->width_px
                       : size_mm->width_mm);
    } else if (virtual_cockpit && pixel_size) {
        window.design_width = pixel_size->width_px;
        window.design_height = pixel_size->height_px;
    } else if (background_px) {
        window.design_width = background_px->width_px;
        window.design_height = background_px->height_px;
    } else if (size_mm) {
        window.design_width = size_mm->width_mm * units_per_mm;
        // 4:3 when no height is given: 400 mm at 2 units per mm gives 800 x 600.
        window.design_height = size_mm->height_mm.value_or(size_mm->width_mm * 0.75) * units_per_mm;
    }
}

// Drawn clipped to its window: a gauge placed partly outside loses that part.
void report_gauges_past_edges(const CockpitWindow& window, std::span<const PlacedBox> boxes,
                              PanelLoad& load) {
    for (const auto& [placement, box] : boxes) {
        if (const std::string edges = edges_passed(box, window.design_width, window.design_height);
            !edges.empty()) {
            const auto at = [](double value) { return design_units_text(value); };
            load.report(placement->line,
                        shown(cp1252_to_utf8(placement->gauge)) + " at " + at(box.x) + "," +
                            at(box.y) + ", " + at(box.width) + " x " + at(box.height) +
                            ", runs past the " + edges + " of [" + window.config.section + "] (" +
                            at(window.design_width) + " x " + at(window.design_height) +
                            "): what lies beyond is not drawn");
        }
    }
}

}  // namespace

std::vector<PlacedBox> Cockpit::place_window_gauges(CockpitWindow& window, double units_per_mm,
                                                    PanelLoad& load) {
    std::vector<PlacedBox> boxes;
    for (const panel::GaugePlacement& placement : window.config.gauges) {
        LoadedModule& loaded = module(placement.module_path);
        GAUGEHDR* header = loaded.module.find_gauge(placement.gauge);
        if (header == nullptr) continue;  // drop_unknown_gauges has said so
        const ELEMENT_HEADER* root =
            header->elements_list != nullptr ? header->elements_list[0] : nullptr;
        const std::optional<BitmapSize> root_size =
            root != nullptr ? loaded.bitmaps.size(root->resource_id) : std::nullopt;
        const auto box = panel::place_gauge(
            placement, units_per_mm, header->size_x_mm,
            root_size ? panel::PixelSize{root_size->width, root_size->height} : panel::PixelSize{});
        if (const auto* why = std::get_if<std::string>(&box)) {
            load.report(placement.line, shown(cp1252_to_utf8(placement.gauge)) + ": " + *why);
            continue;
        }
        const panel::GaugeBox& placed_box = std::get<panel::GaugeBox>(box);
        const InstanceId id = place_instance(loaded, placement.gauge, placement.parameters).second;
        window.gauges.push_back({id, &loaded, placed_box});
        // Counts gauges that got an instance; next to lines, counted earlier by load_panel, it
        // tells the caller how many lines came to nothing.
        ++load.gauges.placed;
        boxes.push_back({&placement, placed_box});
    }
    return boxes;
}

CockpitWindow Cockpit::load_window(const panel::PanelWindow& config, PanelLoad& load) {
    CockpitWindow window;
    window.config = config;
    // A virtual cockpit's panel is open whatever its visible setting says; the setting decides for
    // panel windows.
    window.open = config.kind == panel::WindowKind::virtual_cockpit || config.visible;
    // Backgrounds come first, as their size feeds both the units per millimetre and the window's
    // size.
    read_window_backgrounds(window, load);
    std::optional<panel::PixelSize> background_px;
    if (window.background) {
        background_px = panel::PixelSize{window.background->width, window.background->height};
    }
    const double units_per_mm = panel::design_units_per_mm(config, background_px);
    size_window(window, units_per_mm, background_px);

    // Gauges; a side nothing else gave is their extent.
    const std::vector<PlacedBox> boxes = place_window_gauges(window, units_per_mm, load);
    double gauges_right = 0;
    double gauges_bottom = 0;
    for (const PlacedBox& placed : boxes) {
        gauges_right = std::max(gauges_right, placed.box.x + placed.box.width);
        gauges_bottom = std::max(gauges_bottom, placed.box.y + placed.box.height);
    }
    // Each side is filled on its own: boxes ending at 120 and 300 give a width of 300. Boxes that
    // end left of 0 give nothing, since the extents start at 0.
    if (window.design_width <= 0) window.design_width = gauges_right;
    if (window.design_height <= 0) window.design_height = gauges_bottom;
    // After the sizes are final: a side taken from the gauges themselves cannot then be run past
    // on the right or at the bottom.
    report_gauges_past_edges(window, boxes, load);
    if (window.design_width <= 0 || window.design_height <= 0) {
        load.report(config.section_line,
                    "[" + config.section +
                        "] has no size: no size_mm, no background and no "
                        "gauge gives it one",
                    panel::Severity::note);
    }
    return window;
}

Cockpit::PanelGauges Cockpit::load_panel(const std::filesystem::path& panel_file,
                                         const std::filesystem::path& host_dir) {
    // Parsed before anything of the cockpit changes, so a file that cannot be loaded leaves it as
    // it was. The new windows are added to those already there.
    panel::PanelConfig config = panel::load_panel_config(panel_file);
    PanelLoad load;
    for (const auto* windows : {&config.windows, &config.virtual_cockpits}) {
        // Counted before drop_unknown_gauges takes lines out of the config.
        for (const panel::PanelWindow& window : *windows) load.gauges.lines += window.gauges.size();
    }
    // Window commands of the gauges' installation wait for every window of the panel.
    struct LoadingGuard {
        Cockpit& cockpit;
        explicit LoadingGuard(Cockpit& c) : cockpit(c) { cockpit.loading_panel_ = true; }
        ~LoadingGuard() { cockpit.loading_panel_ = false; }
        LoadingGuard(const LoadingGuard&) = delete;
        LoadingGuard& operator=(const LoadingGuard&) = delete;
    };
    // Held in an optional so that it can end early, before the waiting commands are applied; if
    // loading throws, its destructor clears the flag.
    std::optional<LoadingGuard> loading(std::in_place, *this);
    panel_file_ = config.file;
    load.file = config.file;
    load.panel_dir = panel_file.parent_path();
    panel::drop_unknown_gauges(
        config, load.panel_dir, host_dir,
        [this](const std::filesystem::path& path, std::string_view gauge) {
            return module(path).module.find_gauge(gauge) != nullptr;
        },
        loader_.takes_windows_modules());
    // Taken after drop_unknown_gauges, so that what it reports is included.
    load.found = std::move(config.diagnostics);
    panel_colours_ = config.colours;

    for (const panel::PanelWindow& window : config.windows) {
        windows_.push_back(load_window(window, load));
    }
    for (const panel::PanelWindow& window : config.virtual_cockpits) {
        virtual_cockpits_.push_back(load_window(window, load));
    }
    // Stable, so that problems of one line keep the order in which they were found.
    std::stable_sort(
        load.found.begin(), load.found.end(),
        [](const panel::Diagnostic& a, const panel::Diagnostic& b) { return a.line < b.line; });
    diagnostics_.insert(diagnostics_.end(), std::make_move_iterator(load.found.begin()),
                        std::make_move_iterator(load.found.end()));
    // A view set by an earlier panel or add_window stays. If no view window is open there is still
    // none.
    if (!view_) {
        const auto first_open =
            std::find_if(windows_.begin(), windows_.end(),
                         [](const CockpitWindow& w) { return w.open && is_view(w.config); });
        if (first_open != windows_.end()) {
            view_ = static_cast<size_t>(first_open - windows_.begin());
        }
    }
    loading.reset();
    // The queue is emptied as it is taken, and the view is settled by now, so a waiting view step
    // counts from the right window.
    for (const auto& [action, value] : std::exchange(pending_window_actions_, {})) {
        apply_window_action(action, value);
    }
    return load.gauges;
}

}  // namespace orvex
