// The live cockpit's update loop, frames and commands.
#include "host/front/serve/live_cockpit.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <iostream>
#include <set>

#include "host/core/cockpit/pilot_controls.h"
#include "host/front/draw/png_file.h"
#include "host/front/draw/snapshot.h"
#include "host/core/instance/gauge_outline.h"
#include "host/core/sim/failure_catalogue.h"

namespace orvex::serve {

namespace {

using nlohmann::json;

// A play stays in the frames from its own number up to 31 later: one recorded at frame 100 is
// carried by frames 100 to 131 and gone at 132. A viewer that skips frames still hears it as long
// as it comes back within that span.
constexpr size_t frames_of_plays_kept = 32;

// Enough digits for a pixel's thousandth and a matrix's ten-thousandth; fewer bytes a frame.
// Divided, not multiplied, by the steps per unit: the quotient is the double nearest the
// decimal, which prints as that decimal. A whole number is written without ".0".
nlohmann::json rounded(double value, double steps_per_unit = 1e4) {
    // JSON has no notation for infinity or NaN, so such a value goes out as 0 and the field stays
    // a number.
    if (!std::isfinite(value)) return 0;
    // With 1e3 steps, 12.34567 becomes 12346 / 1000 = 12.346.
    const double r = std::round(value * steps_per_unit) / steps_per_unit;
    // The bound also keeps the cast below defined: a double outside the range of int64_t must not
    // be converted. A value such as -0.00001 rounds to -0.0 and leaves as the integer 0.
    constexpr double whole_below = 1e15;  // exactly representable, and so printed
    if (r == std::floor(r) && std::abs(r) < whole_below) return static_cast<int64_t>(r);  // no "-0"
    return r;
}

// As JSON text; a text that is not UTF-8 (a panel title, a gauge's string) is sent with
// replacement characters rather than stopping the host.
std::string text_of(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json colour_json(const LightColour& c) {
    return json::array({rounded(c.r), rounded(c.g), rounded(c.b)});
}

// One drawing step as the page gets it. Flags, light, mask and fill are written only when they
// differ from the plain case, so a missing key means the default and an ordinary bitmap costs just
// "b" and "t".
json step_json(const DrawStep& step) {
    json out;
    if (const auto* bitmap = std::get_if<BitmapDraw>(&step)) {
        const Affine& t = bitmap->transform;
        out["b"] = bitmap->bitmap;
        // The matrix terms get a finer rounding than the offsets because their error is multiplied
        // by the bitmap's size: half a step, 0.00005, over 1000 pixels shifts the far edge by 0.05
        // pixel.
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
    // std::get throws on any alternative but this one, so a new kind of step needs its own branch
    // before this line.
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

// Bytes as a gzip stream. The fastest level: the atlases are encoded as a viewer waits.
std::string gzip_bytes(std::span<const uint8_t> bytes) {
    // Zeroed so that zlib finds null allocator hooks and uses its own.
    z_stream z{};
    // 15 window bits, +16 for the gzip wrapper; the default memory level.
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw HostError("cannot compress a bitmap atlas");
    }
    // deflateBound is asked after deflateInit2 because the bound depends on the level and wrapper
    // chosen there. With that much room, one deflate call with Z_FINISH can write the whole
    // stream, which is why there is no loop.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    // zlib declares its input pointer without const but does not write through it.
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // The stream is ended before the result is checked, so that zlib's state is freed on the
    // throwing path too; total_out has been read by then.
    deflateEnd(&z);
    if (done != Z_STREAM_END) throw HostError("cannot compress a bitmap atlas");
    return out;
}

// A RIFF WAVE file of PCM samples, as browsers decode them.
std::string wave_file(const PcmWave& wave) {
    std::string out;
    // Appends the low bytes of v, least significant first, as RIFF wants them whatever the host's
    // byte order: 44100 (0xAC44) in four bytes is 44 AC 00 00.
    const auto word = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const uint32_t data_bytes = static_cast<uint32_t>(wave.samples.size());
    // Bytes of one sample across the channels: 2 channels of 16 bits give 4, and at 44100 Hz a
    // byte rate of 176400.
    const uint32_t block = uint32_t{wave.channels} * wave.bits_per_sample / 8;
    out += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk with its
    // header, 8 of the data chunk's header, which is 36, and then the samples.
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

// Gives each gauge a slot and each of its elements a fixed place in flat arrays, then makes a
// first frame and the layout, so that both exist before start() runs the update thread. The
// cockpit is held by reference, and the backgrounds' tasks keep pointers into its windows, so it
// must outlive this object and its windows must stay in place.
LiveCockpit::LiveCockpit(Cockpit& cockpit, const flightgear::FlightGearSource* flightgear,
                         std::optional<LiveInput> input, Note note)
    : cockpit_(cockpit),
      flightgear_(cockpit.started_source().kind == SimKind::flightgear ? flightgear : nullptr),
      note_(std::move(note)) {
    if (input) {
        // The gamepad flag is set only together with the mapper: make_layout() and control() test
        // the flag alone and then use the mapper.
        gamepad_ = input->gamepad;
        mapper_.emplace(std::move(input->map));
    }
    day_ = panel_draw_options(Lighting::day, cockpit.panel_colours());
    night_ = panel_draw_options(Lighting::night, cockpit.panel_colours());
    for (size_t w = 0; w < cockpit.windows().size(); ++w) {
        for (const WindowGauge& gauge : cockpit.windows()[w].gauges) {
            // Modules are numbered in the order the gauges first use them, and the same pointer
            // gets the same number: gauges of modules A, B, A get 0, 1, 0. The layout, the sound
            // events and the bitmap requests name a module by this number.
            auto known = std::find(modules_.begin(), modules_.end(), gauge.module);
            if (known == modules_.end()) known = modules_.insert(modules_.end(), gauge.module);
            const GaugeInstance* instance = cockpit.instance(gauge.instance);
            // The first step is the array's size before this gauge's elements are added: gauges of
            // 3 and 5 elements hold places 0 to 2 and 3 to 7. A gauge without an instance still
            // gets a slot, with no elements, so that the gauge numbers stay the same everywhere.
            gauges_.push_back({gauge.instance, static_cast<size_t>(known - modules_.begin()), w,
                               gauge.box, steps_.size()});
            // An instance keeps its elements for its life: their steps have fixed places.
            const size_t elements = instance != nullptr ? instance->view().size() : 0;
            steps_.resize(steps_.size() + elements);
            step_seen_.resize(steps_.size(), ~uint64_t{0});
            step_versions_.resize(steps_.size(), 0);
        }
    }
    // What the panel's own commands named while it loaded was said with its diagnostics.
    (void)cockpit_.take_missing_idents();
    // Failed updates are always told, on stderr if no note was given; note_missing() stays silent
    // in that case.
    report_ = note_ ? note_
                    : [](const std::string& what) { std::cerr << "orvex-panel: " << what << '\n'; };
    for (const CockpitWindow& window : cockpit.windows()) {
        const RgbaImage* background = window.background ? &*window.background : nullptr;
        // Deferred: the PNG is encoded by whoever first asks for it, and the shared future hands
        // the same bytes to later askers. A window without a background gets a null result rather
        // than no entry, so that the index remains the window's.
        backgrounds_.push_back(std::async(std::launch::deferred, [background]() -> Bytes {
                                   if (background == nullptr) return nullptr;
                                   return std::make_shared<const std::string>(
                                       png_bytes(*background));
                               }).share());
    }
    const std::lock_guard lock(mutex_);
    // Must come before the layout and the atlas bitmaps, which choose their colours by the
    // lighting that publish() settles. It also leaves a frame in place for wait_frame(), which
    // reads frame_ without testing it.
    publish();
    layout_ = make_layout();
    // The bitmaps the first viewers' atlases hold decoded now, before anyone waits: an
    // atlas is then made without holding up the cockpit to decode.
    const std::vector<int> every_gauge(gauges_.size(), 1);
    // A shrink of 1 for each gauge, since atlas_bitmaps() passes over a gauge whose shrink is 0 or
    // less. The lists themselves are not needed here.
    for (size_t m = 0; m < modules_.size(); ++m) (void)atlas_bitmaps(m, every_gauge, true);
}

LiveCockpit::~LiveCockpit() { stop(); }

// To be called once: assigning over a std::thread that is still joinable ends the program.
void LiveCockpit::start() {
    thread_ = std::thread([this] { loop(); });
}

void LiveCockpit::stop() {
    {
        // Set under the mutex the waiters test it with; otherwise one that had just found it false
        // could go to sleep after the notification and miss it.
        const std::lock_guard lock(frame_mutex_);
        stop_ = true;
    }
    frame_ready_.notify_all();
    // The test lets stop() be called again, as the destructor does after an explicit stop, and
    // without a start() before it.
    if (thread_.joinable()) thread_.join();
}

bool LiveCockpit::stopping() const {
    const std::lock_guard lock(frame_mutex_);
    return stop_;
}

// The update thread. It sleeps until the next update is due, or a hurried one is, and runs
// update_once() with frame_mutex_ released. The order of the locks is mutex_ first, then
// frame_mutex_, as publish() and act_now() take them; holding frame_mutex_ into update_once()
// would deadlock.
void LiveCockpit::loop() {
    using clock = std::chrono::steady_clock;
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
            // With a period of 50 ms and the last update ended at 0, a click at 10 is shown at 25
            // and a click at 40 at once. However fast the clicks come, they cannot bring updates
            // closer together than half a period.
            const auto soonest = last + period / 2;
            // Looks at everything again after each wake, since the condition variable is shared
            // with the viewers waiting for frames and may also wake without cause.
            for (;;) {
                if (stop_) return;
                const auto now = clock::now();
                if (act_now_ && now >= soonest) {
                    // An update that was due anyway does not count as early, even if a click was
                    // waiting, and so leaves the regular schedule alone.
                    early = now < next;
                    break;
                }
                if (now >= next) break;
                frame_ready_.wait_until(lock, act_now_ ? std::min(next, soonest) : next);
            }
            // Cleared before the update, not after it: a click that comes while the update runs
            // sets it again and gets an update of its own.
            act_now_ = false;
        }
        update_once();
        // publish() puts the new frame in place but wakes nobody; this is what lets the viewers in
        // wait_frame() go on.
        frame_ready_.notify_all();
        last = clock::now();
        // Counting from the due time rather than from now keeps small delays from adding up to a
        // slower rate. After an early update the schedule starts afresh, or the regular one would
        // follow too closely.
        next = early ? last + period : next + period;
        // A host that cannot keep up runs as fast as it can rather than in bursts.
        if (next < last) next = last;
    }
}

// One step of the cockpit: let go of a silent button, apply the mapper's timed actions, update,
// publish. The cockpit is touched under mutex_, shared with the commands from run(); the report at
// the end is made after the lock is released, so a slow sink does not hold up the pilot.
// Exceptions are caught here because one leaving the thread would end the program.
void LiveCockpit::update_once() {
    std::string failure;
    {
        const std::lock_guard lock(mutex_);
        try {
            // A page that stopped saying that its button is down (closed, cut off) has
            // let go of it.
            if (cockpit_.mouse_held_gauge() != nullptr &&
                std::chrono::steady_clock::now() - last_mouse_ > held_button_silence) {
                cockpit_.mouse_release();
            }
            if (mapper_) act(mapper_->tick(now_s()));
            cockpit_.update(1);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // The frame is made either way: the viewers see the cockpit as it stands.
        try {
            publish();
        } catch (const std::exception& error) {
            // When both steps fail, the update's own failure is the one told.
            if (failure.empty()) failure = error.what();
        }
    }
    if (failure.empty()) {
        // The next failure after a good update is told at once. The count is not cleared here, so
        // failures that went untold are included in that report.
        failing_ = false;
        return;
    }
    // A failed update (a receive error on the feed's socket, a gauge's fault) is told and
    // the cockpit goes on with the next one; a failure that repeats is told every few
    // seconds with how often, not at the update rate.
    constexpr auto report_every = std::chrono::seconds(5);
    // Counts the failures since the last report. At 10 updates a second that all fail, the first
    // is told without a count and the next report, five seconds later, says about 50.
    ++failed_updates_;
    const auto now = std::chrono::steady_clock::now();
    if (failing_ && now - last_report_ < report_every) return;
    failing_ = true;
    const std::string times =
        failed_updates_ == 1 ? "" : " (" + std::to_string(failed_updates_) + " updates failed)";
    report_("an update failed" + times + ": " + failure + "; the cockpit goes on");
    failed_updates_ = 0;
    last_report_ = now;
}

// Asks loop() for an update ahead of time. It is called with mutex_ held, so it may take
// frame_mutex_ but must not wait for the update itself, which needs mutex_.
void LiveCockpit::act_now() {
    {
        const std::lock_guard lock(frame_mutex_);
        act_now_ = true;
    }
    frame_ready_.notify_all();
}

// The cockpit's state beside the gauges, as text. The caller holds mutex_. publish() compares this
// text with the last one to see whether anything changed, so a clock or a running counter in it
// would send the whole status with each frame.
std::string LiveCockpit::status_json() const {
    json status;
    status["night"] = cockpit_.night();
    status["paused"] = cockpit_.paused();
    status["sim"] = cockpit_.source().text;
    json failures = json::array();
    for (const FailureKind& kind : failure_catalogue) {
        if (cockpit_.sim().failure_active(kind.key)) failures.push_back(kind.key);
    }
    status["failures"] = failures;
    const DrawOptions& options = cockpit_.night() ? night_ : day_;
    json open = json::array();
    json paint = json::array();
    // Both lists follow the order of the cockpit's windows, as the layout's windows do, so the
    // page matches them by position.
    for (const CockpitWindow& window : cockpit_.windows()) {
        open.push_back(window.open);
        paint.push_back(colour_json(window_paint(window.config.background_color, options)));
    }
    status["open"] = open;
    if (const auto view = cockpit_.view_window()) {
        status["view"] = *view;
    } else {
        // Written as null rather than left out, so that a page that had a view is told it is gone.
        status["view"] = nullptr;
    }
    json disabled = json::array();
    for (const auto& [gauge, idents] : disabled_) disabled.push_back({gauge, idents});
    status["disabled"] = disabled;
    status["paint"] = paint;
    status["background_light"] = colour_json(light_for(LightClass::unlit, options));
    return text_of(status);
}

// Makes the next frame from the cockpit as it stands; the caller holds mutex_. The work is done on
// a frame nobody else sees, and frame_mutex_ is taken just for the swap, so viewers reading the
// previous frame are not disturbed. Unchanged steps are shared between frames by pointer, not
// copied.
void LiveCockpit::publish() {
    auto frame = std::make_shared<Frame>();
    // Raised before it is given out, since frame_event() reads 0 in a viewer as having seen
    // nothing yet.
    frame->seq = ++seq_;
    // Every element is resolved again under other lighting.
    if (cockpit_.night() != lit_night_) {
        lit_night_ = cockpit_.night();
        ++lighting_epoch_;
    }
    const DrawOptions& options = lit_night_ ? night_ : day_;
    for (size_t g = 0; g < gauges_.size(); ++g) {
        const GaugeInstance* instance = instance_of(gauges_[g]);
        if (instance == nullptr) continue;
        const std::span<const ElementView> view = instance->view();
        for (size_t e = 0; e < view.size(); ++e) {
            const size_t flat = gauges_[g].first_step + e;
            // The lighting epoch sits in the top 16 bits, above any revision below 2^48, so that a
            // change of either gives a new value: epoch 1 and revision 5 make 0x0001000000000005.
            const uint64_t seen = view[e].revision ^ (lighting_epoch_ << 48);
            // The cheap test: an element with the same revision and lighting is not resolved or
            // written out again. The text comparison further down then catches those that changed
            // without looking different.
            if (step_seen_[flat] != seen || !steps_[flat]) {
                step_seen_[flat] = seen;
                const auto step =
                    resolve_element(view[e], options, modules_[gauges_[g].module]->bitmaps);
                // An element that draws nothing now is sent as null, so that the page takes away
                // what it drew before.
                std::string text = step ? text_of(step_json(*step)) : std::string("null");
                // A value that moved less than the step's rounding (a needle in cruise
                // trembling by a millionth) draws the same: nothing to send.
                if (!steps_[flat] || *steps_[flat] != text) {
                    steps_[flat] = std::make_shared<const std::string>(std::move(text));
                    // One counter serves every element, so a version is not used twice. Viewers
                    // compare versions for being different, not for order.
                    step_versions_[flat] = ++step_changes_;
                }
            }
            // Unchanged elements are listed too: each viewer keeps its own versions, by position
            // in this list, and may have missed any number of frames.
            frame->elements.push_back({static_cast<uint32_t>(g), static_cast<uint32_t>(e),
                                       step_versions_[flat], steps_[flat]});
        }
    }
    std::string status = status_json();
    if (status != last_status_) {
        last_status_ = std::move(status);
        ++status_version_;
    }
    frame->status_version = status_version_;
    frame->status = std::make_shared<const std::string>(last_status_);
    // Without a FlightGear feed the frame's feed stays null, which frame_event() tests before
    // sending it.
    if (flightgear_ != nullptr) {
        const flightgear::FeedCounts& counts = flightgear_->feed().counts();
        json described{{"where", flightgear_->where()},
                       {"state", flightgear::to_string(flightgear_->health())},
                       {"taken", counts.taken},
                       {"short", counts.short_packets},
                       {"malformed", counts.malformed},
                       {"not_finite", counts.not_finite},
                       {"late", counts.late},
                       {"restarts", counts.restarts},
                       {"starting", counts.starting},
                       {"paused", counts.paused}};
        if (const std::string to = flightgear_->send_where(); !to.empty()) {
            described["send_to"] = to;
            described["sent"] = flightgear_->sent().sent;
            described["send_failed"] = flightgear_->sent().failed;
        }
        std::string feed = text_of(described);
        if (feed != last_feed_) {
            last_feed_ = std::move(feed);
            ++feed_version_;
        }
        frame->feed_version = feed_version_;
        frame->feed = std::make_shared<const std::string>(last_feed_);
    }
    for (const RecordedPlay& play : cockpit_.sound().take_plays()) {
        // A play names its gauge, but the page needs the module that holds the sound; the first
        // slot whose instance has that name gives it. A play of a gauge found in no slot is
        // dropped.
        const auto slot = std::find_if(gauges_.begin(), gauges_.end(), [&](const GaugeSlot& s) {
            const GaugeInstance* instance = instance_of(s);
            return instance != nullptr && instance->name() == play.gauge;
        });
        if (slot == gauges_.end()) continue;
        json event{{"module", slot->module}, {"sound", play.resource_id}, {"gauge", play.gauge}};
        plays_.push_back({frame->seq, text_of(event)});
    }
    std::erase_if(plays_,
                  [&](const Frame::Play& p) { return p.seq + frames_of_plays_kept <= frame->seq; });
    frame->plays = plays_;
    const std::lock_guard lock(frame_mutex_);
    frame_ = std::move(frame);
}

// Waits for a frame newer than the given number, but returns the present one in any case: new,
// timed out or stopping. The caller learns which from the frame's number, and frame_event() makes
// an empty text of a frame the viewer has had.
std::shared_ptr<const Frame> LiveCockpit::wait_frame(uint64_t after,
                                                     std::chrono::milliseconds timeout) {
    std::unique_lock lock(frame_mutex_);
    frame_ready_.wait_for(lock, timeout, [&] { return stop_ || frame_->seq > after; });
    return frame_;
}

// What this viewer lacks of the frame, joined from JSON text made once in publish(). It works on
// the frame and the viewer's state alone and takes no lock. The viewer is marked as having it all,
// so the returned event must reach the viewer: its changes are not repeated in the next one.
std::string LiveCockpit::frame_event(const Frame& frame, ViewerState& viewer) {
    if (viewer.seq == frame.seq) return {};
    const bool first = viewer.seq == 0;
    if (viewer.versions.size() != frame.elements.size()) {
        // No element has this version, so a new viewer, whose list is empty, is sent each one.
        viewer.versions.assign(frame.elements.size(), ~uint64_t{0});
    }
    std::string elements;
    // A viewer that skipped frames gets the latest step of each changed element once, not the
    // steps in between.
    for (size_t i = 0; i < frame.elements.size(); ++i) {
        const Frame::Element& element = frame.elements[i];
        if (viewer.versions[i] == element.version) continue;
        viewer.versions[i] = element.version;
        elements += elements.empty() ? "[" : ",[";
        // The step is JSON text already and goes in unquoted: gauge 2 whose element 0 draws
        // nothing gives [2,0,null].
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
    const bool feed = frame.feed && viewer.feed_version != frame.feed_version;
    viewer.feed_version = frame.feed_version;
    // Moved on after the sounds are chosen, which compare with the old number: a viewer at 99
    // given frame 103 hears the plays of 100 to 103.
    viewer.seq = frame.seq;
    // Every update is told, if only by its number: the page knows the host is alive and how
    // fast it runs.
    std::string event = "{\"seq\":" + std::to_string(frame.seq);
    if (!elements.empty()) event += ",\"e\":[" + elements + "]";
    if (status) event += ",\"status\":" + *frame.status;
    if (feed) event += ",\"feed\":" + *frame.feed;
    if (!sounds.empty()) event += ",\"sounds\":[" + sounds + "]";
    return event + "}";
}

// The part of the page that does not change while the host runs, made once by the constructor,
// after publish() has settled the lighting.
std::string LiveCockpit::make_layout() const {
    json layout;
    // Which run of the host this is: the page asks for bitmaps under it, so a restarted host
    // with a rebuilt module is not shown from the browser's cache.
    layout["run"] = make_access_token().substr(0, 12);
    layout["rate_hz"] = cockpit_.update_rate_hz();
    // The colours the page paints with until the first status brings the present ones.
    const DrawOptions& lighting = lit_night_ ? night_ : day_;
    layout["background_light"] = colour_json(light_for(LightClass::unlit, lighting));
    json windows = json::array();
    for (size_t w = 0; w < cockpit_.windows().size(); ++w) {
        const CockpitWindow& window = cockpit_.windows()[w];
        const panel::PanelWindow& config = window.config;
        json entry{{"section", config.section},
                   {"title", config.title.empty() ? config.section : config.title},
                   {"width", window.design_width},
                   {"height", window.design_height},
                   {"background", window.background.has_value()},
                   {"paint", colour_json(window_paint(config.background_color, lighting))},
                   {"view", is_view(config)}};
        if (config.ident) entry["ident"] = *config.ident;
        if (config.zorder) entry["zorder"] = *config.zorder;
        if (config.window_pos)
            entry["pos"] = {config.window_pos->left_frac, config.window_pos->top_frac};
        if (config.window_size) {
            entry["size"] = {config.window_size->width_frac, config.window_size->height_frac};
        }
        json gauges = json::array();
        for (size_t g = 0; g < gauges_.size(); ++g) {
            const GaugeInstance* instance = instance_of(gauges_[g]);
            // A gauge without an instance is left out but the others keep their numbers: if gauge
            // 1 of three is missing, the ids are 0 and 2, as in the frames' elements.
            if (gauges_[g].window != w || instance == nullptr) continue;
            const std::optional<BitmapSize> size = instance->size();
            json gauge{
                {"id", g},
                {"name", instance->name()},
                {"module", gauges_[g].module},
                {"box",
                 {gauges_[g].box.x, gauges_[g].box.y, gauges_[g].box.width, gauges_[g].box.height}},
                {"size", {size ? size->width : 0, size ? size->height : 0}}};
            // Its smallest target in design units, so that a touch screen can magnify
            // what is too small for a finger.
            const std::optional<int32_t> target = instance->smallest_target();
            if (target && size && size->width > 0 && size->height > 0) {
                // The smaller of the two scales, since the target is as hard to hit as its
                // narrower side: a target of 10 pixels in a gauge of 100 by 50 shown in a box of
                // 200 by 200 has scales 2 and 4, and counts as 20 units.
                const double units = *target * std::min(gauges_[g].box.width / size->width,
                                                        gauges_[g].box.height / size->height);
                gauge["target"] = rounded(units, 1e3);
            }
            gauges.push_back(gauge);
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
    layout["keys"] = pilot_key_names(cockpit_.windows().size());
    // The page's game controllers' controls the map binds, which the page then reports.
    if (gamepad_) layout["gamepad"] = mapper_->map().gamepad_controls();
    layout["sources"] = offered_sources(cockpit_);
    return text_of(layout);
}

// The topmost gauge under a point of an open window, and the pixel of the gauge there. The whole
// box counts, whatever is drawn at that place.
std::optional<LiveCockpit::Hit> LiveCockpit::hit(const WindowPoint& at) const {
    if (at.window >= cockpit_.windows().size() || !cockpit_.windows()[at.window].open) {
        return std::nullopt;
    }
    // Gauges drawn later lie on top.
    for (auto slot = gauges_.rbegin(); slot != gauges_.rend(); ++slot) {
        GaugeInstance* instance = instance_of(*slot);
        if (slot->window != at.window || instance == nullptr) continue;
        const panel::GaugeBox& box = slot->box;
        const std::optional<BitmapSize> size = instance->size();
        if (!size || size->width <= 0 || size->height <= 0 || box.width <= 0 || box.height <= 0) {
            continue;
        }
        // The right and lower edges are outside, so a point on the edge between two gauges belongs
        // to one of them, and the pixel stays below the gauge's size: x 299 in a box at 100, 200
        // wide, of a 100 pixel gauge is 99.5, so pixel 99.
        if (at.x < box.x || at.y < box.y || at.x >= box.x + box.width ||
            at.y >= box.y + box.height) {
            continue;
        }
        const double gx = (at.x - box.x) * size->width / box.width;
        const double gy = (at.y - box.y) * size->height / box.height;
        // Turns the reverse iterator into an index from the front: of three gauges, the first one
        // looked at is 3 - 0 - 1 = 2.
        return Hit{instance, static_cast<size_t>(gauges_.rend() - slot - 1),
                   static_cast<int32_t>(std::floor(gx)), static_cast<int32_t>(std::floor(gy))};
    }
    return std::nullopt;
}

// The pixel of the gauge being held, for a drag. Unlike hit() it takes points outside the box and
// ignores what lies on top, so that a lever goes on following a pointer that has slid off it.
std::optional<LiveCockpit::Hit> LiveCockpit::held_point(const WindowPoint& at) const {
    GaugeInstance* held = cockpit_.mouse_held_gauge();
    if (held == nullptr) return std::nullopt;
    for (size_t g = 0; g < gauges_.size(); ++g) {
        const GaugeSlot& slot = gauges_[g];
        if (instance_of(slot) != held) continue;
        const std::optional<BitmapSize> size = held->size();
        // The page's moves come from the window the press was in.
        if (slot.window != at.window || !size || slot.box.width <= 0 || slot.box.height <= 0) {
            return std::nullopt;
        }
        // Far outside the gauge the point stops at a gauge's size away: a lever is at its
        // stop by then, and the pixel stays well inside int32.
        const auto pixel = [](double offset, double box, int32_t pixels) {
            const double at_px = std::floor(offset * pixels / box);
            // For a gauge 100 pixels wide the result lies between -100 and 200.
            return static_cast<int32_t>(std::clamp(at_px, -double(pixels), 2.0 * pixels));
        };
        return Hit{held, g, pixel(at.x - slot.box.x, slot.box.width, size->width),
                   pixel(at.y - slot.box.y, slot.box.height, size->height)};
    }
    return std::nullopt;
}

std::string LiveCockpit::mouse(const MouseCommand& command) {
    // Noted for each mouse command, even one that is refused below: update_once() lets the button
    // go after too long a silence.
    last_mouse_ = std::chrono::steady_clock::now();
    if (command.action == Press::press) {
        const std::optional<Hit> target = hit(command.at);
        if (!target) {
            // A press beside the gauges ends whatever was held before, and its reply carries no
            // hold number.
            cockpit_.mouse_release();
            return text_of(json{{"taken", false}});
        }
        const bool taken = cockpit_.mouse_press(
            *target->instance, target->x, target->y,
            command.button == Button::left ? MouseButton::left : MouseButton::right);
        // Asked right after the press, so that the idents found missing are put down to the gauge
        // that was clicked.
        note_missing(target->gauge);
        if (taken) act_now();
        // Each press on a gauge gets a new number, and the page sends it with its moves. If one
        // device holds 4 and another then presses and gets 5, the first one's moves are refused. A
        // command without a number is not checked.
        return text_of(json{{"taken", taken}, {"hold", ++hold_number_}});
    }
    // Another press (of this page or another device's) since: not this one's to move.
    if (cockpit_.mouse_held_gauge() == nullptr || (command.hold && *command.hold != hold_number_)) {
        return text_of(json{{"taken", false}});
    }
    // The last position is passed on before the release, so that the gauge is let go where the
    // pointer was. If the pointer is in another window there is no such point, and the release
    // still happens.
    if (const std::optional<Hit> point = held_point(command.at)) {
        cockpit_.mouse_move(point->x, point->y);
    }
    // A release is shown at once, as a press is; moves at the update rate, so that a drag
    // does not hurry the cockpit's clock (and its repeats) along with the pointer.
    if (command.action == Press::release) {
        cockpit_.mouse_release();
        act_now();
    }
    return text_of(json{{"taken", true}});
}

double LiveCockpit::now_s() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void LiveCockpit::act(const std::vector<PilotAction>& actions) {
    bool acted = false;
    // With |= each action is applied, also after one has succeeded; || would skip the rest.
    for (const PilotAction& action : actions) acted |= bool(apply_pilot_action(cockpit_, action));
    if (acted) act_now();
}

void LiveCockpit::report_controls(std::span<const input::ControlEvent> events) {
    const std::lock_guard lock(mutex_);
    if (!mapper_) return;
    // One time for the whole batch, from the same clock as the mapper's tick in update_once().
    const double now = now_s();
    for (const input::ControlEvent& event : events) act(mapper_->report(event, now));
}

void LiveCockpit::release_controls(input::ControlSource source) {
    const std::lock_guard lock(mutex_);
    if (mapper_) mapper_->release(source);
}

// Records and tells which window idents a gauge asked for in vain. The idents are taken from the
// cockpit, so a second call does not find them again.
void LiveCockpit::note_missing(size_t gauge) {
    std::vector<int32_t> missing = cockpit_.take_missing_idents();
    if (missing.empty()) return;
    // Sorted and without repeats, so that the same idents in another order compare equal: 7, 3, 7
    // becomes 3, 7. A gauge clicked again and again is then told once.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    std::vector<int32_t>& known = disabled_[gauge];
    if (known == missing) return;
    // Kept before the note is tried, since the status lists it for the page even when there is
    // nobody to note it to.
    known = missing;
    if (!note_) return;
    std::string idents;
    for (const int32_t ident : missing)
        idents += (idents.empty() ? "" : ", ") + std::to_string(ident);
    const CockpitWindow& window = cockpit_.windows()[gauges_[gauge].window];
    const GaugeInstance* instance = instance_of(gauges_[gauge]);
    if (instance == nullptr) return;
    note_(instance->name() + " in " +
          (window.config.title.empty() ? window.config.section : window.config.title) +
          " is disabled: the panel has no window with ident " + idents);
}

namespace {

// A station's windows lent to the cockpit for one command, the cockpit's own put back
// after it; what the command left the station with is read before that.
class LentWindows {
public:
    // Without a station nothing is lent and the command works on the cockpit's own windows.
    // Otherwise a window the station does not name is closed, and an index past the panel's
    // windows is ignored: of 4 windows, a station with 0, 2 and 9 open gives open, closed, open,
    // closed.
    LentWindows(Cockpit& cockpit, const std::optional<StationWindows>& station)
        : cockpit_(cockpit), lent_(station.has_value()) {
        if (!lent_) return;
        own_ = cockpit.window_states();
        Cockpit::WindowStates states;
        states.open.assign(cockpit.windows().size(), false);
        for (const size_t index : station->open) {
            if (index < states.open.size()) states.open[index] = true;
        }
        states.view = station->view;
        cockpit.set_window_states(states);
    }
    // In the destructor so that the cockpit's windows come back also when the command is refused
    // or throws.
    ~LentWindows() {
        if (lent_) cockpit_.set_window_states(own_);
    }
    // A copy would put the windows back a second time, perhaps over later changes.
    LentWindows(const LentWindows&) = delete;
    LentWindows& operator=(const LentWindows&) = delete;

    // The station's windows now, into a reply.
    void tell(json& reply) const {
        if (!lent_) return;
        const Cockpit::WindowStates now = cockpit_.window_states();
        json open = json::array();
        for (size_t i = 0; i < now.open.size(); ++i) {
            if (now.open[i]) open.push_back(i);
        }
        reply["open"] = open;
        if (now.view) {
            reply["view"] = *now.view;
        } else {
            reply["view"] = nullptr;
        }
    }

private:
    Cockpit& cockpit_;
    bool lent_;
    Cockpit::WindowStates own_;
};

std::optional<StationWindows> station_of(const Command& command) {
    return std::visit(
        [](const auto& c) -> std::optional<StationWindows> {
            // Any command type with a station member is picked up here at compile time, without
            // being listed.
            if constexpr (requires { c.station; }) {
                return c.station;
            } else {
                return std::nullopt;
            }
        },
        command);
}

}  // namespace

// The commands that are one of the pilot's controls: a key, a window, the lighting, the
// pause, a failure, the source.
template <class C>
std::variant<std::string, Refusal> LiveCockpit::pilot_command(const C& c) {
    // A refused action becomes a 400 with the reason it gave; success has nothing to tell, and the
    // page sees its effect in the next status.
    const auto answer = [](const PilotOutcome& outcome) -> std::variant<std::string, Refusal> {
        if (!outcome) return Refusal{400, outcome.refused};
        return std::string("{}");
    };
    if constexpr (std::is_same_v<C, KeyCommand>) {
        // A key beyond the panel's windows is none of this cockpit's.
        const std::optional<PilotAction> action = pilot_key(c.key);
        if (!action || !apply_pilot_action(cockpit_, *action)) return Refusal{400, "no such key"};
        return std::string("{}");
    } else if constexpr (std::is_same_v<C, WindowCommand>) {
        using enum PilotControl;
        const PilotControl control = c.change == WindowChange::toggle ? window
                                     : c.change == WindowChange::open ? window_open
                                                                      : window_close;
        return answer(apply_pilot_action(cockpit_, {.control = control, .index = c.window}));
    } else if constexpr (std::is_same_v<C, NightCommand>) {
        return answer(
            apply_pilot_action(cockpit_, {.control = PilotControl::night, .on = c.night}));
    } else if constexpr (std::is_same_v<C, PauseCommand>) {
        return answer(
            apply_pilot_action(cockpit_, {.control = PilotControl::pause_set, .on = c.paused}));
    } else if constexpr (std::is_same_v<C, FailureCommand>) {
        return answer(apply_pilot_action(
            cockpit_, {.control = PilotControl::failure, .on = c.active, .failure_key = c.key}));
    } else {
        // A command type that no branch above handles stops the build here rather than being taken
        // for a change of source.
        static_assert(std::is_same_v<C, SimCommand>);
        return answer(choose_source(cockpit_, c.source));
    }
}

std::variant<std::string, Refusal> LiveCockpit::run(const Command& command, Seat seat) {
    const std::lock_guard lock(mutex_);
    // Declared after the lock and so destroyed before it: the station's windows are swapped out
    // again while mutex_ is still held, and no frame is published with them.
    const LentWindows lent(cockpit_, station_of(command));
    return std::visit(
        [&](const auto& c) -> std::variant<std::string, Refusal> {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, MouseCommand> || std::is_same_v<C, WheelCommand>) {
                // The station's windows as the press left them go back with the reply.
                json reply;
                if constexpr (std::is_same_v<C, MouseCommand>) {
                    reply = json::parse(mouse(c));
                } else {
                    reply = json::parse(wheel(c));
                }
                // Must be read here, while the station's windows are still in the cockpit. The
                // reply is parsed back from text so that they can be added to it.
                lent.tell(reply);
                return text_of(reply);
            } else if constexpr (std::is_same_v<C, HoverCommand>) {
                return hover(c);
            } else if constexpr (std::is_same_v<C, ControlCommand>) {
                return control(c, seat);
            } else {
                return pilot_command(c);
            }
        },
        command);
}

std::string LiveCockpit::wheel(const WheelCommand& command) {
    // Each step a click (press and release) where that way turns the knob.
    const std::optional<Hit> target = hit(command.at);
    bool taken = false;
    // The sign of the steps is the direction and their size the number of clicks: -3 is three
    // clicks the other way. The point is asked for anew each time, as the last click may have
    // changed it, and the turning ends when there is none.
    for (int i = 0; target && i < std::abs(command.steps); ++i) {
        const auto at = target->instance->wheel_point(target->x, target->y, command.steps > 0);
        if (!at) break;
        // The press stands before the ||: the other way round, the first click taken would keep
        // the remaining ones from being made.
        taken = cockpit_.mouse_press(*target->instance, at->x, at->y, MouseButton::left) || taken;
        cockpit_.mouse_release();
        note_missing(target->gauge);
    }
    if (taken) act_now();
    return text_of(json{{"taken", taken}});
}

std::string LiveCockpit::hover(const HoverCommand& command) const {
    const std::optional<Hit> target = hit(command.at);
    // Over no gauge, the reply has no tooltip, the cursor "none" and no gauge name.
    json reply{{"tooltip", nullptr}, {"cursor", "none"}};
    if (target) {
        if (auto text = target->instance->tooltip(target->x, target->y)) reply["tooltip"] = *text;
        reply["cursor"] = cursor_name(target->instance->cursor(target->x, target->y));
        reply["gauge"] = target->instance->name();
    }
    return text_of(reply);
}

std::variant<std::string, Refusal> LiveCockpit::control(const ControlCommand& command, Seat seat) {
    if (!gamepad_) {
        return Refusal{400, "this host reads no game controller of the page (serve --gamepad)"};
    }
    const std::optional<input::ControlId> control = input::gamepad_control(command.control);
    if (!control) return Refusal{400, "no such gamepad control"};
    // Reported to the mapper before the seat is considered, so that the mapper's picture of the
    // controls stays true even when the action is then withheld.
    std::vector<PilotAction> actions = mapper_->report({*control, command.value}, now_s());
    if (seat == Seat::panel_only) {
        // As its P key is refused to it.
        std::erase_if(actions, [](const PilotAction& action) {
            return action.control == PilotControl::pause;
        });
    }
    act(actions);
    return std::string("{}");
}

// The PNG of one bitmap, made once and then kept. The locks are taken one after the other, not
// together, and the encoding runs under neither, so that it delays no update. Null if the module
// or the bitmap does not exist.
LiveCockpit::Bytes LiveCockpit::bitmap_png(size_t module, int32_t id) {
    {
        const std::lock_guard lock(png_mutex_);
        if (const auto found = pngs_.find({module, id}); found != pngs_.end()) {
            return found->second;
        }
    }
    RgbaImage image;
    {
        const std::lock_guard lock(mutex_);
        if (module >= modules_.size()) return nullptr;
        const RgbaImage* decoded = modules_[module]->bitmaps.get(id);
        if (decoded == nullptr || decoded->width <= 0 || decoded->height <= 0) return nullptr;
        // Copied so that the encoding can go on after mutex_ is released.
        image = *decoded;
    }
    auto png = std::make_shared<const std::string>(png_bytes(image));
    const std::lock_guard lock(png_mutex_);
    // Two requests for the same bitmap may both encode it; emplace keeps the first result and both
    // get that one.
    return pngs_.emplace(std::pair{module, id}, png).first->second;
}

LiveCockpit::AtlasBitmaps LiveCockpit::atlas_bitmaps(size_t module, std::span<const int> shrinks,
                                                     bool small) {
    // A set, so that a bitmap drawn by several gauges is listed once and the order does not depend
    // on the gauges: atlas_layout() finds a known atlas by comparing these entries.
    std::set<AtlasEntry> wanted;
    const DrawOptions& options = lit_night_ ? night_ : day_;
    ModuleBitmaps& bitmaps = modules_[module]->bitmaps;
    // The bitmaps the gauges draw now, as the page draws them (a later frame may want
    // others: fetched one by one). A mask is read keyed and smoothly.
    for (size_t g = 0; g < gauges_.size(); ++g) {
        const GaugeInstance* instance = instance_of(gauges_[g]);
        // The page gives a shrink for each gauge; 0 or less leaves that gauge out.
        if (instance == nullptr || gauges_[g].module != module || shrinks[g] <= 0) continue;
        for (const ElementView& element : instance->view()) {
            const auto step = resolve_element(element, options, bitmaps);
            const auto* bitmap = step ? std::get_if<BitmapDraw>(&*step) : nullptr;
            if (bitmap == nullptr) continue;
            wanted.insert(
                atlas_entry(bitmap->bitmap, shrinks[g], bitmap->smooth, bitmap->black_transparent));
            if (bitmap->mask)
                wanted.insert(atlas_entry(bitmap->mask->bitmap, shrinks[g], true, true));
        }
    }
    // They add little to an atlas and spare a new viewer's first seconds a request each.
    constexpr size_t small_bitmap_bytes = 20000;
    for (const ModuleResource& resource : modules_[module]->module.resources().list()) {
        // The size tested is that of the stored resource. Ids above the int32 range are passed
        // over because entries hold their ids as int32.
        if (small && resource.type_id == resource_type_bitmap &&
            resource.bytes.size() <= small_bitmap_bytes &&
            resource.id <= uint32_t{std::numeric_limits<int32_t>::max()}) {
            wanted.insert(atlas_entry(static_cast<int32_t>(resource.id), 1, false, false));
        }
    }
    AtlasBitmaps found;
    for (const AtlasEntry& entry : wanted) {
        const RgbaImage* image = bitmaps.get(entry.id);
        if (image == nullptr || image->width <= 0 || image->height <= 0) continue;
        found.entries.push_back(entry);
        // Entries and images run in step. The images are pointers that make_atlas() and its tasks
        // read after mutex_ is released, so a decoded bitmap must stay in place, unchanged, while
        // the cockpit lives.
        found.images.push_back(image);
    }
    return found;
}

// Packs the bitmaps into sheets at once, so that the places can be answered immediately, and
// leaves the drawing and compressing of each sheet to a task. atlas_gzip() waits for the sheet it
// is asked for.
std::shared_ptr<const LiveCockpit::MadeAtlas> LiveCockpit::make_atlas(size_t id,
                                                                      AtlasBitmaps bitmaps) const {
    std::vector<AtlasPlace> sized;
    for (size_t i = 0; i < bitmaps.entries.size(); ++i) {
        const AtlasEntry& entry = bitmaps.entries[i];
        const RgbaImage& image = *bitmaps.images[i];
        AtlasCut cut = visible_cut(image, entry);
        if (cut.width <= 0 || cut.height <= 0)
            cut = {0, 0, 1, 1};  // shows nothing: a pixel says so
        sized.push_back({entry, no_sheet, 0, 0, cut, shrunk_side(image.width, entry.shrink),
                         shrunk_side(image.height, entry.shrink)});
    }
    auto layout = std::make_shared<const AtlasLayout>(pack_atlas(sized));
    auto made = std::make_shared<MadeAtlas>();
    made->entries = std::move(bitmaps.entries);
    // The layout and the images are held by shared pointers because the tasks go on after this
    // function has returned.
    auto images = std::make_shared<const std::vector<const RgbaImage*>>(std::move(bitmaps.images));
    json sheets = json::array();
    for (size_t k = 0; k < layout->sheets.size(); ++k) {
        sheets.push_back({layout->sheets[k].width, layout->sheets[k].height});
        // Each sheet gets its own thread. The last holder of a future from std::async waits for
        // the task, so dropping an atlas, or the whole cockpit, does not leave a task running on
        // freed data.
        made->sheets.push_back(std::async(std::launch::async, [layout, images, k]() -> Bytes {
                                   return std::make_shared<const std::string>(
                                       gzip_bytes(draw_sheet(*layout, k, *images)));
                               }).share());
    }
    json places = json::array();
    for (const AtlasPlace& p : layout->places) {
        if (p.sheet == no_sheet) continue;  // fetched by itself if ever drawn
        // Numbers without names, to keep the text short; they are told apart by position alone, so
        // the order is a contract with the page.
        places.push_back({p.entry.id, p.sheet, p.x, p.y, p.cut.width, p.cut.height, p.entry.shrink,
                          static_cast<int>(p.entry.filter), p.entry.keyed ? 1 : 0, p.cut.x, p.cut.y,
                          p.width, p.height});
    }
    made->json = text_of(json{{"id", id}, {"sheets", sheets}, {"places", places}});
    return made;
}

// The places of an atlas for these gauges at these shrinks, made now or found among those kept.
// Nothing is returned unless there is exactly one shrink for each gauge.
std::optional<std::string> LiveCockpit::atlas_layout(size_t module, std::span<const int> shrinks,
                                                     bool small) {
    AtlasBitmaps bitmaps;
    {
        const std::lock_guard lock(mutex_);
        if (module >= modules_.size() || shrinks.size() != gauges_.size()) return std::nullopt;
        bitmaps = atlas_bitmaps(module, shrinks, small);
    }
    // Held while the atlas is made, so that a second page asking for the same bitmaps waits and
    // finds it, rather than having it made twice.
    const std::lock_guard lock(atlas_mutex_);
    if (const auto known = atlas_ids_.find(bitmaps.entries); known != atlas_ids_.end()) {
        return atlases_[known->second]->json;
    }
    // The latest few are kept: a page that asks for an older one's sheets is refused and
    // fetches its bitmaps anew.
    constexpr size_t atlases_kept = 32;
    if (atlas_ids_.size() >= atlases_kept) {
        // Ids grow with each atlas, so the smallest is the one made first, however recently it was
        // used.
        const auto oldest =
            std::min_element(atlas_ids_.begin(), atlas_ids_.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        // The slot is emptied but stays, as an id is a position in this vector: the 33rd atlas
        // gets id 32 while 0 becomes empty. A request already reading the old atlas has its own
        // pointer to it.
        atlases_[oldest->second] = nullptr;
        atlas_ids_.erase(oldest);
    }
    const size_t id = atlases_.size();
    atlases_.push_back(make_atlas(id, std::move(bitmaps)));
    // The entries come from the made atlas because the local ones have been moved into it.
    atlas_ids_.emplace(atlases_.back()->entries, id);
    return atlases_.back()->json;
}

// One sheet, compressed. Null for an atlas that never was or has been dropped, or a sheet it does
// not have. If the compression threw, the exception comes out here, for each request.
LiveCockpit::Bytes LiveCockpit::atlas_gzip(size_t atlas, size_t sheet) {
    std::shared_ptr<const MadeAtlas> made;
    {
        const std::lock_guard lock(atlas_mutex_);
        if (atlas >= atlases_.size()) return nullptr;
        made = atlases_[atlas];
    }
    if (!made || sheet >= made->sheets.size()) return nullptr;
    return made->sheets[sheet].get();  // waits for it, outside the lock
}

LiveCockpit::Bytes LiveCockpit::background_png(size_t window) {
    // Fixed since the constructor: no lock.
    if (window >= backgrounds_.size()) return nullptr;
    // The first request encodes the image on its own thread; others that come meanwhile wait for
    // it and get the same bytes.
    return backgrounds_[window].get();
}

// A module's sound as a WAVE file, kept like the PNGs and under the same mutex. A sound that is
// missing or cannot be turned into PCM gives null and is not remembered, so a later request looks
// again.
LiveCockpit::Bytes LiveCockpit::sound_wave(size_t module, int32_t id) {
    {
        const std::lock_guard lock(png_mutex_);
        if (const auto found = waves_.find({module, id}); found != waves_.end())
            return found->second;
    }
    Bytes wave;
    {
        const std::lock_guard lock(mutex_);
        // A negative id is refused before the cast below, which would turn -1 into 4294967295.
        if (module >= modules_.size() || id < 0) return nullptr;
        for (const ModuleResource& resource : modules_[module]->module.resources().list()) {
            if (resource.type_name != "WAVE" || resource.id != static_cast<uint32_t>(id)) continue;
            // Done under mutex_, since it goes through the cockpit's sound.
            const std::optional<PcmWave> pcm = cockpit_.sound().wave_as_pcm(resource.bytes);
            if (pcm) wave = std::make_shared<const std::string>(wave_file(*pcm));
            break;
        }
    }
    if (!wave) return nullptr;
    const std::lock_guard lock(png_mutex_);
    return waves_.emplace(std::pair{module, id}, wave).first->second;
}

}  // namespace orvex::serve
