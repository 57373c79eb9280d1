// The live cockpit's update loop, frames and commands.
#include "host/serve/live_cockpit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "host/draw/png_file.h"
#include "host/draw/snapshot.h"
#include "host/sim/failure_catalogue.h"

namespace orvex::serve {

namespace {

using nlohmann::json;

// The classic desktop simulator's keys for the controls a pilot flies with.
constexpr uint32_t gear_toggle_event = 0x10022;
constexpr uint32_t flaps_up_step_event = 0x100de;
constexpr uint32_t flaps_down_step_event = 0x100df;
constexpr int flap_steps_to_end = 8;  // more than any flap lever has
constexpr int32_t speed_brake_var = 325;
constexpr double speed_brake_out = 16383;
constexpr double speed_brake_half = 8190;  // what the module counts as extended above
// A play recorded in frame 100 is carried by frames 100 to 131 and dropped when frame 132 is
// built, so a viewer that skips some frames still gets it.
constexpr size_t frames_of_plays_kept = 32;
// run_key reads a single digit after "Shift+", so window 9 is the last one a key can name.
constexpr size_t max_panel_windows_by_key = 9;

// Enough digits for a pixel's thousandth and a matrix's ten-thousandth; fewer bytes a frame.
// Divided, not multiplied, by the steps per unit: the quotient is the double nearest the
// decimal, which prints as that decimal.
double rounded(double value, double steps_per_unit = 1e4) {
    // JSON has no NaN or infinity, and the library would write null where the page expects a
    // number.
    if (!std::isfinite(value)) return 0;
    // With the default steps, 0.123456 becomes 1234.56, rounds to 1235 and comes out as 0.1235.
    const double r = std::round(value * steps_per_unit) / steps_per_unit;
    return r == 0 ? 0 : r;  // no "-0"
}

// As JSON text; a text that is not UTF-8 (a panel title, a gauge's string) is sent with
// replacement characters rather than stopping the host.
std::string text_of(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json colour_json(const LightColour& c) {
    return json::array({rounded(c.r), rounded(c.g), rounded(c.b)});
}

// The optional keys are left out when they hold the default, which keeps frames short. The reader
// must therefore take a missing "k", "s", "l", "m" or "fill" as unset.
json step_json(const DrawStep& step) {
    json out;
    if (const auto* bitmap = std::get_if<BitmapDraw>(&step)) {
        const Affine& t = bitmap->transform;
        out["b"] = bitmap->bitmap;
        out["t"] = json::array({rounded(t.xx), rounded(t.yx), rounded(t.xy), rounded(t.yy),
                                rounded(t.x0, 1e3), rounded(t.y0, 1e3)});
        if (bitmap->black_transparent) out["k"] = 1;
        if (bitmap->smooth) out["s"] = 1;
        if (bitmap->light != LightColour{}) out["l"] = colour_json(bitmap->light);
        if (bitmap->mask) {
            out["m"] = json::array({bitmap->mask->bitmap, rounded(bitmap->mask->at.x, 1e3),
                                    rounded(bitmap->mask->at.y, 1e3)});
        }
        return out;
    }
    // std::get throws if the step is neither a bitmap nor a text, so a new kind of step needs its
    // own branch before this line.
    const TextDraw& text = std::get<TextDraw>(step);
    out["text"] = text.text;
    out["box"] = json::array({rounded(text.at.x, 1e3), rounded(text.at.y, 1e3),
                              rounded(text.width, 1e3), rounded(text.height, 1e3)});
    out["font"] = text.family;
    out["weight"] = text.weight;
    out["px"] = rounded(text.font_px, 1e3);
    out["c"] = colour_json(text.colour);
    if (text.fill) out["fill"] = colour_json(*text.fill);
    return out;
}

// The default is placed after the switch, so a value outside the enum also gives "none".
std::string_view cursor_name(MouseCursor cursor) {
    switch (cursor) {
        case MouseCursor::up_arrow: return "up";
        case MouseCursor::down_arrow: return "down";
        case MouseCursor::hand: return "hand";
        case MouseCursor::none: break;
    }
    return "none";
}

// A RIFF WAVE file of PCM samples, as browsers decode them.
std::string wave_file(const PcmWave& wave) {
    std::string out;
    // Writes the low byte first, as RIFF requires on any host: word(0x1234, 2) appends 34 then 12.
    const auto word = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The number of elements serves as the number of bytes, here and in the append below, which
    // holds while a sample element is one byte wide.
    const uint32_t data_bytes = static_cast<uint32_t>(wave.samples.size());
    // Bytes for one sample across all channels: 2 channels of 16 bits give 4, and at 22050 Hz that
    // makes 88200 bytes a second.
    const uint32_t block = uint32_t{wave.channels} * wave.bits_per_sample / 8;
    out += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk with its
    // header, 8 of the data header, then the samples.
    word(36 + data_bytes, 4);
    out += "WAVEfmt ";
    word(16, 4);
    word(1, 2);  // PCM
    word(wave.channels, 2);
    word(wave.sample_rate_hz, 4);
    word(wave.sample_rate_hz * block, 4);
    word(block, 2);
    word(wave.bits_per_sample, 2);
    out += "data";
    word(data_bytes, 4);
    out.append(reinterpret_cast<const char*>(wave.samples.data()), wave.samples.size());
    return out;
}

}  // namespace

// Fills the gauge and module tables and publishes a first frame before any thread runs, because
// wait_frame dereferences frame_ without a null check. The cockpit is held by reference and its
// gauge instances are kept in gauges_, so it must outlive this object.
LiveCockpit::LiveCockpit(Cockpit& cockpit, const SimChoice& sim)
    : cockpit_(cockpit), sim_(sim), flight_made_(sim.kind == SimKind::builtin) {
    day_ = panel_draw_options(Lighting::day, cockpit.panel_colours());
    night_ = panel_draw_options(Lighting::night, cockpit.panel_colours());
    for (size_t w = 0; w < cockpit.windows().size(); ++w) {
        for (const WindowGauge& gauge : cockpit.windows()[w].gauges) {
            // A module used by several gauges is listed once: gauges from modules A, B, A get the
            // numbers 0, 1, 0. That number is what the layout, the sound events, bitmap_png and
            // sound_wave share.
            auto known = std::find(modules_.begin(), modules_.end(), gauge.module);
            if (known == modules_.end()) known = modules_.insert(modules_.end(), gauge.module);
            gauges_.push_back({gauge.instance, static_cast<size_t>(known - modules_.begin()), w,
                               gauge.box});
        }
    }
    // Must follow the loop above, since the layout is read out of gauges_.
    layout_ = make_layout();
    // publish takes frame_mutex_ while mutex_ is held, as does a mouse command through act_now.
    // Taking the two in the opposite order elsewhere could deadlock.
    const std::lock_guard lock(mutex_);
    publish();
}

LiveCockpit::~LiveCockpit() { stop(); }

// Call it once: assigning over a thread that is still joinable ends the process, and stop_ is not
// cleared here, so a loop started after stop() would return at once.
void LiveCockpit::start() {
    thread_ = std::thread([this] { loop(); });
}

// Ends the loop and releases the viewers blocked in wait_frame. The join waits for an update in
// progress, which needs both mutexes, so the caller must hold neither. A second call finds nothing
// to join.
void LiveCockpit::stop() {
    {
        // Setting the flag under the lock keeps a waiter from testing it, missing the notification
        // and then going to sleep.
        const std::lock_guard lock(frame_mutex_);
        stop_ = true;
    }
    frame_ready_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool LiveCockpit::stopping() const {
    const std::lock_guard lock(frame_mutex_);
    return stop_;
}

void LiveCockpit::loop() {
    using clock = std::chrono::steady_clock;
    // The rate is read once, when the loop starts, and must be above zero; 20 Hz gives a period of
    // 50 ms.
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / cockpit_.update_rate_hz()));
    auto last = clock::now();
    auto next = last + period;
    for (;;) {
        bool early = false;
        {
            // A click is shown at the next update; one that a gauge took brings that update
            // forward (to half a period after the last at the soonest), so the pilot sees it
            // sooner than the rate alone would allow.
            std::unique_lock lock(frame_mutex_);
            // At 20 Hz, a click taken 10 ms after the last update is shown at 25 ms instead of 50
            // ms, while a run of clicks cannot push the loop beyond twice its rate.
            const auto soonest = last + period / 2;
            for (;;) {
                if (stop_) return;
                const auto now = clock::now();
                if (act_now_ && now >= soonest) {
                    early = now < next;
                    break;
                }
                if (now >= next) break;
                // The wait can end early or for a viewer's sake, so the loop tests all its
                // conditions again after it. The smaller time is used because next may already lie
                // before soonest when the host runs late.
                frame_ready_.wait_until(lock, act_now_ ? std::min(next, soonest) : next);
            }
            // Cleared before the update starts, so a click taken while the update runs sets it
            // again and brings the following one forward.
            act_now_ = false;
        }
        {
            // Held across both calls, so no command can change the cockpit between the update and
            // the frame that shows it.
            const std::lock_guard lock(mutex_);
            cockpit_.update(1);
            publish();
        }
        frame_ready_.notify_all();
        last = clock::now();
        // An ordinary update adds to the schedule, so the time the work takes does not make it
        // drift. An early one starts a new schedule from now, which keeps the next update a full
        // period away.
        next = early ? last + period : next + period;
        // A host that cannot keep up runs as fast as it can rather than in bursts.
        if (next < last) next = last;
    }
}

// Called by run with mutex_ held. It also wakes the viewers in wait_frame, whose condition is
// still false, so they go back to waiting.
void LiveCockpit::act_now() {
    {
        const std::lock_guard lock(frame_mutex_);
        act_now_ = true;
    }
    frame_ready_.notify_all();
}

// The caller holds mutex_. publish compares this text with the last one to detect a change, so the
// same state must give the same text; anything that varies by itself, such as a time, would be
// sent with every frame.
std::string LiveCockpit::status_json() const {
    json status;
    status["night"] = night_on_;
    status["paused"] = cockpit_.paused();
    status["sim"] = sim_.text;
    json failures = json::array();
    for (const FailureKind& kind : failure_catalogue) {
        if (cockpit_.sim().failure_active(kind.key)) failures.push_back(kind.key);
    }
    status["failures"] = failures;
    const DrawOptions& options = night_on_ ? night_ : day_;
    // "open" and "paint" run in step with the layout's "windows": entry 2 in each belongs to the
    // same window.
    json open = json::array();
    json paint = json::array();
    for (const CockpitWindow& window : cockpit_.windows()) {
        open.push_back(window.open);
        paint.push_back(colour_json(window_paint(window.config.background_color, options)));
    }
    status["open"] = open;
    status["paint"] = paint;
    status["background_light"] = colour_json(light_for(LightClass::unlit, options));
    return text_of(status);
}

// Builds the next frame, with mutex_ held by the caller. An element is resolved and turned into
// JSON again only if its version changed; otherwise the frame shares the string made earlier.
// Viewers compare the same versions to choose what to send.
void LiveCockpit::publish() {
    auto frame = std::make_shared<Frame>();
    frame->seq = ++seq_;
    const DrawOptions& options = night_on_ ? night_ : day_;
    // Numbers the elements across all gauges: after a gauge with 3 elements, the next gauge's
    // first element is number 3.
    size_t flat = 0;
    for (size_t g = 0; g < gauges_.size(); ++g) {
        const std::span<const ElementView> view = gauges_[g].instance->view();
        for (size_t e = 0; e < view.size(); ++e, ++flat) {
            // The lighting epoch goes into the top 16 bits, so switching day and night changes the
            // version of elements whose revision stayed the same. Revision 5 in epoch 1 gives
            // 0x0001000000000005. The epoch counts up rather than swapping between two values, so
            // an old version does not match again.
            const uint64_t version = view[e].revision ^ (lighting_epoch_ << 48);
            if (flat >= steps_.size()) {
                steps_.emplace_back();
                step_versions_.push_back(~uint64_t{0});
            }
            if (step_versions_[flat] != version || !steps_[flat]) {
                const auto step =
                    resolve_element(view[e], options, modules_[gauges_[g].module]->bitmaps);
                // An element with nothing to draw is sent as null, so a viewer that holds an
                // earlier step for it learns that the step is gone. A new string is made rather
                // than the old one altered, because earlier frames may still share it.
                steps_[flat] = std::make_shared<const std::string>(
                    step ? text_of(step_json(*step)) : std::string("null"));
                step_versions_[flat] = version;
            }
            frame->elements.push_back({static_cast<uint32_t>(g), static_cast<uint32_t>(e),
                                       version, steps_[flat]});
        }
    }
    std::string status = status_json();
    // The version moves only when the text differs, which lets frame_event leave out an unchanged
    // status.
    if (status != last_status_) {
        last_status_ = std::move(status);
        ++status_version_;
    }
    frame->status_version = status_version_;
    frame->status = std::make_shared<const std::string>(last_status_);
    for (const RecordedPlay& play : cockpit_.sound().take_plays()) {
        const auto slot = std::find_if(gauges_.begin(), gauges_.end(), [&](const GaugeSlot& s) {
            return s.instance->name() == play.gauge;
        });
        // A play whose gauge name is not in the layout has no module number to fetch the sound by,
        // so it is dropped.
        if (slot == gauges_.end()) continue;
        json event{{"module", slot->module}, {"sound", play.resource_id}, {"gauge", play.gauge}};
        plays_.push_back({frame->seq, text_of(event)});
    }
    std::erase_if(plays_, [&](const Frame::Play& p) { return p.seq + frames_of_plays_kept <= frame->seq; });
    frame->plays = plays_;
    // Locked just for the swap, so viewers are not held up while a frame is built. Those still
    // using the old frame keep it alive through their own pointer.
    const std::lock_guard lock(frame_mutex_);
    frame_ = std::move(frame);
}

// Returns the current frame on a timeout or a stop as well, so the result may be one the caller
// has already seen; frame_event then gives an empty text.
std::shared_ptr<const Frame> LiveCockpit::wait_frame(uint64_t after,
                                                     std::chrono::milliseconds timeout) {
    std::unique_lock lock(frame_mutex_);
    frame_ready_.wait_for(lock, timeout, [&] { return stop_ || frame_->seq > after; });
    return frame_;
}

// Turns the shared frame into what this viewer lacks and records it as delivered in the same pass.
// A viewer that missed frames gets the latest step of an element, not those in between.
std::string LiveCockpit::frame_event(const Frame& frame, ViewerState& viewer) {
    if (viewer.seq == frame.seq) return {};
    // Must be read before viewer.seq is overwritten below; zero marks a viewer that has had no
    // frame yet.
    const bool first = viewer.seq == 0;
    // A new viewer, or a changed number of elements, makes every version differ, so the whole
    // picture is sent.
    if (viewer.versions.size() != frame.elements.size()) {
        viewer.versions.assign(frame.elements.size(), ~uint64_t{0});
    }
    std::string elements;
    for (size_t i = 0; i < frame.elements.size(); ++i) {
        const Frame::Element& element = frame.elements[i];
        if (viewer.versions[i] == element.version) continue;
        viewer.versions[i] = element.version;
        // The step is JSON already and is joined as text, which saves parsing it for each viewer.
        // Two elements might read [0,2,null],[1,0,null].
        elements += elements.empty() ? "[" : ",[";
        elements += std::to_string(element.gauge) + "," + std::to_string(element.element) + "," +
                    *element.step + "]";
    }
    std::string sounds;
    for (const Frame::Play& play : frame.plays) {
        // A new viewer hears from now on, not what played before it came.
        if (first || play.seq <= viewer.seq) continue;
        sounds += (sounds.empty() ? "" : ",") + play.json;
    }
    const bool status = viewer.status_version != frame.status_version;
    viewer.status_version = frame.status_version;
    viewer.seq = frame.seq;
    // Every update is told, if only by its number: the page knows the host is alive and how
    // fast it runs.
    std::string event = "{\"seq\":" + std::to_string(frame.seq);
    if (!elements.empty()) event += ",\"e\":[" + elements + "]";
    if (status) event += ",\"status\":" + *frame.status;
    if (!sounds.empty()) event += ",\"sounds\":[" + sounds + "]";
    return event + "}";
}

// Holds what stays fixed while the host runs; what changes goes into status_json. The constructor
// calls it once gauges_ is filled.
std::string LiveCockpit::make_layout() const {
    json layout;
    // Which run of the host this is: the page asks for bitmaps under it, so a restarted host
    // with a rebuilt module is not shown from the browser's cache.
    layout["run"] = make_access_token().substr(0, 12);
    layout["rate_hz"] = cockpit_.update_rate_hz();
    json windows = json::array();
    for (size_t w = 0; w < cockpit_.windows().size(); ++w) {
        const CockpitWindow& window = cockpit_.windows()[w];
        const panel::PanelWindow& config = window.config;
        json entry{{"section", config.section},
                   {"title", config.title.empty() ? config.section : config.title},
                   {"width", window.design_width},
                   {"height", window.design_height},
                   {"background", window.background.has_value()}};
        // Position, size and order are left out when the panel does not give them, so the page has
        // to cope without these keys.
        if (config.zorder) entry["zorder"] = *config.zorder;
        if (config.window_pos) entry["pos"] = {config.window_pos->left_frac, config.window_pos->top_frac};
        if (config.window_size) {
            entry["size"] = {config.window_size->width_frac, config.window_size->height_frac};
        }
        json gauges = json::array();
        // Goes through all gauges for each window so that "id" is the index in gauges_, the same
        // number the frames use for a gauge.
        for (size_t g = 0; g < gauges_.size(); ++g) {
            if (gauges_[g].window != w) continue;
            const std::optional<BitmapSize> size = gauges_[g].instance->size();
            gauges.push_back({{"id", g},
                              {"name", gauges_[g].instance->name()},
                              {"module", gauges_[g].module},
                              {"box", {gauges_[g].box.x, gauges_[g].box.y, gauges_[g].box.width,
                                       gauges_[g].box.height}},
                              {"size", {size ? size->width : 0, size ? size->height : 0}}});
        }
        entry["gauges"] = gauges;
        windows.push_back(entry);
    }
    layout["windows"] = windows;
    json failures = json::array();
    for (const FailureKind& kind : failure_catalogue) {
        failures.push_back({{"key", kind.key}, {"name", kind.name}});
    }
    layout["failures"] = failures;
    // These names must match the ones run_key accepts. With three windows the list ends in Shift+1
    // to Shift+3.
    json keys = json::array({"G", "F5", "F6", "F7", "F8", "/", "P"});
    for (size_t i = 1; i <= std::min(max_panel_windows_by_key, cockpit_.windows().size()); ++i) {
        keys.push_back("Shift+" + std::to_string(i));
    }
    layout["keys"] = keys;
    layout["sources"] = {"builtin", "none"};
    return text_of(layout);
}

// Finds the topmost gauge under a point and converts the point to that gauge's own pixels. The
// search stops at the first box that contains it, so a gauge that ignores the click still covers
// those below. The caller holds mutex_.
std::optional<LiveCockpit::Hit> LiveCockpit::hit(const WindowPoint& at) const {
    if (at.window >= cockpit_.windows().size() || !cockpit_.windows()[at.window].open) {
        return std::nullopt;
    }
    // Gauges drawn later lie on top.
    for (auto slot = gauges_.rbegin(); slot != gauges_.rend(); ++slot) {
        if (slot->window != at.window) continue;
        const panel::GaugeBox& box = slot->box;
        const std::optional<BitmapSize> size = slot->instance->size();
        // Skips a gauge without a usable size, and keeps the divisions below from dividing by
        // zero.
        if (!size || size->width <= 0 || size->height <= 0 || box.width <= 0 || box.height <= 0) {
            continue;
        }
        // The left and top edges belong to the box, the right and bottom ones do not, so two boxes
        // that touch do not both claim the shared edge.
        if (at.x < box.x || at.y < box.y || at.x >= box.x + box.width || at.y >= box.y + box.height) {
            continue;
        }
        // For a box at x 100, 50 wide, showing a gauge 200 wide, a point at 110.4 gives 10.4 * 200
        // / 50 = 41.6, which floors to pixel 41.
        const double gx = (at.x - box.x) * size->width / box.width;
        const double gy = (at.y - box.y) * size->height / box.height;
        return Hit{slot->instance, static_cast<int32_t>(std::floor(gx)),
                   static_cast<int32_t>(std::floor(gy))};
    }
    return std::nullopt;
}

// The built-in flight is made the first time it is chosen, or at startup if it was the initial
// source. After that, a change of source just stops it or sets it running.
void LiveCockpit::choose(const SimChoice& sim) {
    sim_ = sim;
    if (sim.kind == SimKind::builtin && !flight_made_) {
        cockpit_.sim().choose(sim);
        flight_made_ = true;
    } else {
        // Back to the built-in flight: it resumes where it stood rather than from the start.
        cockpit_.sim().set_running(sim.kind == SimKind::builtin);
    }
}

// Carries out a key named as in the layout's list. The caller holds mutex_, and an unknown name
// changes nothing.
std::variant<std::string, Refusal> LiveCockpit::run_key(const std::string& key) {
    Simulation& sim = cockpit_.sim();
    const auto steps = [&](uint32_t event, int count) {
        for (int i = 0; i < count; ++i) sim.send_key_event(event, 0);
    };
    if (key == "G") {
        sim.send_key_event(gear_toggle_event, 0);
    } else if (key == "F5") {
        steps(flaps_up_step_event, flap_steps_to_end);
    } else if (key == "F6") {
        steps(flaps_up_step_event, 1);
    } else if (key == "F7") {
        steps(flaps_down_step_event, 1);
    } else if (key == "F8") {
        steps(flaps_down_step_event, flap_steps_to_end);
    } else if (key == "/") {
        // Toggles from the lever's present position: above 8190 it goes to 0, at or below it goes
        // to 16383.
        const bool out = sim.module_var(speed_brake_var) > speed_brake_half;
        sim.set_module_var(speed_brake_var, out ? 0 : speed_brake_out);
    } else if (key == "P") {
        cockpit_.set_paused(!cockpit_.paused());
    } else if (key.starts_with("Shift+") && key.size() == 7 && key[6] >= '1' && key[6] <= '9' &&
               static_cast<size_t>(key[6] - '1') < cockpit_.windows().size()) {
        // The test above has checked the digit against the number of windows, so "Shift+3" reaches
        // index 2 here and is refused when there are two windows.
        CockpitWindow& window = cockpit_.windows()[static_cast<size_t>(key[6] - '1')];
        window.open = !window.open;
    } else {
        return Refusal{400, "no such key"};
    }
    return std::string("{}");
}

// Runs one command under mutex_, so it falls wholly before or after an update. hit, run_key and
// choose rely on this lock and take none themselves. The reply is JSON text, "{}" when there is
// nothing to tell.
std::variant<std::string, Refusal> LiveCockpit::run(const Command& command) {
    const std::lock_guard lock(mutex_);
    return std::visit(
        [&](const auto& c) -> std::variant<std::string, Refusal> {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, MouseCommand>) {
                const std::optional<Hit> target = hit(c.at);
                bool taken = false;
                if (target) {
                    taken = target->instance->mouse(
                        {target->x, target->y,
                         c.button == Button::left ? MouseButton::left : MouseButton::right,
                         c.action == Press::press ? MouseAction::press : MouseAction::release});
                }
                // Only a click that a gauge took is worth an early update; other commands show at
                // the next regular one.
                if (taken) act_now();
                return text_of(json{{"taken", taken}});
            } else if constexpr (std::is_same_v<C, HoverCommand>) {
                const std::optional<Hit> target = hit(c.at);
                // Away from any gauge the reply keeps these values and has no "gauge" key.
                json reply{{"tooltip", nullptr}, {"cursor", "none"}};
                if (target) {
                    if (auto text = target->instance->tooltip(target->x, target->y)) {
                        reply["tooltip"] = *text;
                    }
                    reply["cursor"] = cursor_name(target->instance->cursor(target->x, target->y));
                    reply["gauge"] = target->instance->name();
                }
                return text_of(reply);
            } else if constexpr (std::is_same_v<C, KeyCommand>) {
                return run_key(c.key);
            } else if constexpr (std::is_same_v<C, WindowCommand>) {
                if (c.window >= cockpit_.windows().size()) return Refusal{400, "no such window"};
                CockpitWindow& window = cockpit_.windows()[c.window];
                // Anything other than toggle or open closes the window.
                window.open = c.change == WindowChange::toggle ? !window.open
                                                               : c.change == WindowChange::open;
                return std::string("{}");
            } else if constexpr (std::is_same_v<C, NightCommand>) {
                // Asking for the lighting already in use must not raise the epoch, or every
                // element would be resolved and sent again for no change.
                if (night_on_ != c.night) {
                    night_on_ = c.night;
                    ++lighting_epoch_;
                }
                return std::string("{}");
            } else if constexpr (std::is_same_v<C, PauseCommand>) {
                cockpit_.set_paused(c.paused);
                return std::string("{}");
            } else if constexpr (std::is_same_v<C, FailureCommand>) {
                cockpit_.sim().set_failure(c.key, c.active);
                return std::string("{}");
            } else {
                // A command type added to the variant without a branch above stops the build here.
                static_assert(std::is_same_v<C, SimCommand>);
                try {
                    // A source that does not parse throws before choose starts, so the current
                    // simulation stays as it was.
                    choose(parse_sim_choice(c.source));
                } catch (const HostError& error) {
                    return Refusal{400, error.what()};
                }
                return std::string("{}");
            }
        },
        command);
}

// Looks in the cache, copies the pixels under mutex_, then encodes with no lock held. The two
// mutexes are not held together. A missing bitmap is not cached and is looked up again next time.
std::optional<std::string> LiveCockpit::bitmap_png(size_t module, int32_t id) {
    {
        const std::lock_guard lock(png_mutex_);
        if (const auto found = pngs_.find({module, id}); found != pngs_.end()) {
            return *found->second;
        }
    }
    RgbaImage image;
    {
        const std::lock_guard lock(mutex_);
        if (module >= modules_.size()) return std::nullopt;
        const RgbaImage* decoded = modules_[module]->bitmaps.get(id);
        if (decoded == nullptr || decoded->width <= 0 || decoded->height <= 0) return std::nullopt;
        // Copied so that the encoding below does not hold up the update loop.
        image = *decoded;
    }
    auto png = std::make_shared<const std::string>(png_bytes(image));
    const std::lock_guard lock(png_mutex_);
    // Two requests for the same bitmap may both encode it; emplace keeps the first entry, and each
    // returns its own result.
    pngs_.emplace(std::pair{module, id}, png);
    return *png;
}

// Unlike bitmap_png it keeps no cache, and it encodes straight from the window's image, so mutex_
// is held until the PNG is done.
std::optional<std::string> LiveCockpit::background_png(size_t window) {
    const std::lock_guard lock(mutex_);
    if (window >= cockpit_.windows().size() || !cockpit_.windows()[window].background) {
        return std::nullopt;
    }
    return png_bytes(*cockpit_.windows()[window].background);
}

std::optional<std::string> LiveCockpit::sound_wave(size_t module, int32_t id) {
    const std::lock_guard lock(mutex_);
    // The negative check comes before the cast below, which would turn -1 into 4294967295.
    if (module >= modules_.size() || id < 0) return std::nullopt;
    for (const ModuleResource& resource : modules_[module]->module.resources().list()) {
        if (resource.type_name != "WAVE" || resource.id != static_cast<uint32_t>(id)) continue;
        // The first resource with this id decides: if it cannot be turned into PCM, the search
        // ends without a sound.
        const std::optional<PcmWave> pcm = cockpit_.sound().wave_as_pcm(resource.bytes);
        if (!pcm) return std::nullopt;
        return wave_file(*pcm);
    }
    return std::nullopt;
}

}  // namespace orvex::serve
