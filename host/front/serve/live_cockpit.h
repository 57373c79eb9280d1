// The cockpit as the browser's viewers share it: one update loop at the host's rate, the
// pilot's commands between updates, and after each update a frame that holds, per element,
// its resolved drawing step and a version that moves when the step does. Each viewer is
// sent what moved since what it was last sent, from the latest frame, so that a viewer
// that falls behind catches up with the present rather than working through a backlog.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/core/cockpit/cockpit.h"
#include "host/front/draw/draw_plan.h"
#include "host/core/input/input_map.h"
#include "host/front/serve/bitmap_atlas.h"
#include "host/front/serve/request_policy.h"
#include "host/core/sim/flightgear_source.h"
#include "host/core/sim/sim_source.h"

namespace orvex::serve {

// While a button is held the page repeats its latest move at least this often
// (web/cockpit.js); a held button the page has said nothing of for longer is released.
inline constexpr std::chrono::milliseconds held_button_silence{3000};

// One published state of the cockpit, immutable once made.
struct Frame {
    uint64_t seq = 0;
    // Per element of every windowed gauge, in layout order: [gauge, element] as the layout
    // numbers them, the version and the step as JSON ("null" when nothing is drawn).
    struct Element {
        uint32_t gauge = 0;
        uint32_t element = 0;
        uint64_t version = 0;
        std::shared_ptr<const std::string> step;
    };
    std::vector<Element> elements;
    uint64_t status_version = 0;
    std::shared_ptr<const std::string> status;  // JSON: lighting, pause, windows open...
    // FlightGear's feed as counted (JSON), when that is the source; null otherwise. Apart
    // from the status: it moves with every packet, the status seldom.
    uint64_t feed_version = 0;
    std::shared_ptr<const std::string> feed;
    // The plays of the latest frames, each with the frame it came in.
    struct Play {
        uint64_t seq = 0;
        std::string json;
    };
    std::vector<Play> plays;
};

// What one viewer was sent last.
struct ViewerState {
    uint64_t seq = 0;
    uint64_t status_version = 0;
    uint64_t feed_version = 0;
    std::vector<uint64_t> versions;
};

// The pilot's hardware as the live cockpit takes it: the map, and whether the page's game
// controllers are read (the host's own devices report through report_controls).
struct LiveInput {
    input::InputMap map;
    bool gamepad = false;
};

class LiveCockpit {
public:
    // Takes a cockpit whose panel is loaded and connected, its source started (with
    // `flightgear` its FlightGear source, owned by the simulation, when that is the one). The plays
    // are watched through the cockpit's sound router (routed to a recorded device).
    // `note` is told, once each, of what the pilot should know while serving (a button
    // whose window the panel lacks).
    using Note = std::function<void(const std::string&)>;
    explicit LiveCockpit(Cockpit& cockpit, const flightgear::FlightGearSource* flightgear = nullptr,
                         std::optional<LiveInput> input = std::nullopt, Note note = {});
    ~LiveCockpit();
    LiveCockpit(const LiveCockpit&) = delete;
    LiveCockpit& operator=(const LiveCockpit&) = delete;

    // Runs the update loop until stop().
    void start();
    void stop();
    [[nodiscard]] bool stopping() const;

    // The windows, their gauges, the bitmaps' modules and the controls, as JSON; fixed for
    // the cockpit's life.
    [[nodiscard]] const std::string& layout() const { return layout_; }

    // A command; the reply as JSON. Throws nothing: a command naming what does not exist is
    // a Refusal. From the pilot's panel-only seat, what a page's game controller does
    // through the map leaves out what is the instructor's (pause).
    std::variant<std::string, Refusal> run(const Command& command, Seat seat = Seat::pilot);

    // What the host's game controllers reported, acted on through the map as the pilot's
    // clicks and keys are; and what a source's controls held let go (a device unplugged).
    // Nothing without a map.
    void report_controls(std::span<const input::ControlEvent> events);
    void release_controls(input::ControlSource source);

    // Waits up to timeout for a frame newer than `after`; the latest frame either way.
    std::shared_ptr<const Frame> wait_frame(uint64_t after, std::chrono::milliseconds timeout);
    // The event a viewer is sent for a frame: its number and what moved since the viewer's
    // last ("" when the viewer has it already); the viewer's state is updated to it.
    static std::string frame_event(const Frame& frame, ViewerState& viewer);

    // Where an update's failure is told (standard error by default): the loop reports it
    // and goes on with the next update. Set before start().
    void set_reporter(std::function<void(const std::string&)> report) {
        report_ = std::move(report);
    }

    // Bytes for GET, each made once and then shared: a module's bitmap as PNG, a window's
    // background as PNG, a module's sound as a PCM WAVE file. Null when there is none.
    using Bytes = std::shared_ptr<const std::string>;
    Bytes bitmap_png(size_t module, int32_t id);
    // The bitmaps that gauges of a module draw now, each shrunk as the page draws it, laid
    // out on a few sheets, so that a viewer has them in a few requests rather than one
    // each, and no more of their pixels than it shows. `shrinks`: per gauge in layout
    // order, how much the page shrinks its bitmaps (0: a gauge not wanted); with `small`,
    // the module's small bitmaps too (lamps, flags, icons come and go as the aircraft
    // does), as they are. As JSON: the atlas's number, its sheets' sizes and where each
    // bitmap lies: [id, sheet, x, y, width, height, shrink, filter, keyed, and where that
    // cut of what shows lies in the whole bitmap shrunk: x, y, its width, height]. Made once per
    // set of bitmaps and kept (the latest few). Nullopt for no such module or a list of another
    // length.
    std::optional<std::string> atlas_layout(size_t module, std::span<const int> shrinks,
                                            bool small);
    // A sheet of an atlas made: its RGBA rows, gzipped (raw pixels, not PNG, so that the
    // page reads them without decoding and reading back an image). Null for none.
    Bytes atlas_gzip(size_t atlas, size_t sheet);
    Bytes background_png(size_t window);
    Bytes sound_wave(size_t module, int32_t id);

private:
    // A window's gauge as the page knows it; the instance is the cockpit's, by its id.
    struct GaugeSlot {
        InstanceId instance{};
        size_t module = 0;
        size_t window = 0;
        panel::GaugeBox box;
        size_t first_step = 0;  // its elements' place in steps_
    };
    // The slot's instance; null once the cockpit has let it go (it then shows nothing new).
    [[nodiscard]] GaugeInstance* instance_of(const GaugeSlot& slot) const {
        return cockpit_.instance(slot.instance);
    }

    void loop();
    void update_once();  // one update and its frame; a failure is reported, not thrown
    void act_now();      // the next update, as soon as it may come
    void publish();      // with mutex_ held
    std::string status_json() const;
    std::string make_layout() const;
    // An atlas's bitmaps, in order (with mutex_ held), and the atlas made of them.
    struct AtlasBitmaps {
        std::vector<AtlasEntry> entries;
        std::vector<const RgbaImage*> images;  // decoded once, never changed: read unlocked
    };
    AtlasBitmaps atlas_bitmaps(size_t module, std::span<const int> shrinks, bool small);
    struct MadeAtlas;
    std::shared_ptr<const MadeAtlas> make_atlas(size_t id, AtlasBitmaps bitmaps) const;
    // The gauge under a window point and the gauge pixel it falls on.
    struct Hit {
        GaugeInstance* instance = nullptr;
        size_t gauge = 0;  // in layout order
        int32_t x = 0;
        int32_t y = 0;
    };
    std::optional<Hit> hit(const WindowPoint& at) const;
    // A window point as pixels of the gauge a button is held on, also outside it.
    std::optional<Hit> held_point(const WindowPoint& at) const;
    // A press, move or release; the reply: whether a gauge took the press (and the press's
    // number), whether a move or release found its press held.
    std::string mouse(const MouseCommand& command);
    // Each wheel step a click where that way turns the knob; the reply: whether one took it.
    std::string wheel(const WheelCommand& command);
    // The tooltip, cursor and gauge at a point.
    [[nodiscard]] std::string hover(const HoverCommand& command) const;
    // A page's game controller acted on through the map.
    std::variant<std::string, Refusal> control(const ControlCommand& command, Seat seat);
    template <class C>
    std::variant<std::string, Refusal> pilot_command(const C& command);
    // A press and release through the mouse areas; true when a gauge took the press.
    bool click(const Hit& target, Button button, Press action, int32_t x, int32_t y);
    // The windows a window command named and the panel lacks: the pressed gauge is a
    // button without its window, shown disabled from now on (said once).
    void note_missing(size_t gauge);
    // The pilot's actions from the hardware, with mutex_ held.
    void act(const std::vector<PilotAction>& actions);
    [[nodiscard]] static double now_s();

    Cockpit& cockpit_;
    const flightgear::FlightGearSource* flightgear_ = nullptr;
    uint64_t feed_version_ = 0;
    std::string last_feed_;
    Note note_;
    std::map<size_t, std::vector<int32_t>> disabled_;  // gauge -> idents its window lacks
    std::optional<input::InputMapper> mapper_;
    bool gamepad_ = false;
    std::vector<LoadedModule*> modules_;
    std::vector<GaugeSlot> gauges_;  // layout order
    std::string layout_;
    DrawOptions day_;
    DrawOptions night_;
    bool lit_night_ = false;  // the lighting the steps were last resolved under
    uint64_t lighting_epoch_ = 0;
    uint64_t status_version_ = 0;
    std::string last_status_;
    std::vector<std::shared_ptr<const std::string>> steps_;  // per element, layout order
    std::vector<uint64_t> step_seen_;      // per element: the view's revision last resolved
    std::vector<uint64_t> step_versions_;  // per element: moves when its step does
    uint64_t step_changes_ = 0;
    std::vector<Frame::Play> plays_;
    uint64_t seq_ = 0;
    std::chrono::steady_clock::time_point last_mouse_;  // the pilot's latest mouse command
    uint64_t hold_number_ = 0;                          // the latest press's

    mutable std::mutex mutex_;  // the cockpit and everything above
    mutable std::mutex frame_mutex_;
    // Encoded once, outside the cockpit's lock: the page asks for every bitmap as it opens.
    std::mutex png_mutex_;
    std::map<std::pair<size_t, int32_t>, std::shared_ptr<const std::string>> pngs_;
    std::map<std::pair<size_t, int32_t>, std::shared_ptr<const std::string>> waves_;
    // Per window: its background's PNG, encoded by the first request for it (the others
    // wait for that one), outside the cockpit's lock. Backgrounds do not change once loaded.
    std::vector<std::shared_future<Bytes>> backgrounds_;
    std::function<void(const std::string&)> report_;
    bool failing_ = false;         // the last update failed
    uint64_t failed_updates_ = 0;  // since the last report
    std::chrono::steady_clock::time_point last_report_;
    // An atlas in a few sheets, made and compressed side by side beside the request that
    // asked for it (one sheet of it all would take longer to compress than the browser
    // takes to fetch the sheets together); a sheet's request waits for it.
    struct MadeAtlas {
        std::vector<AtlasEntry> entries;  // its key
        std::string json;
        std::vector<std::shared_future<Bytes>> sheets;
    };
    std::mutex atlas_mutex_;  // the atlases made, apart from the cockpit
    std::map<std::vector<AtlasEntry>, size_t> atlas_ids_;
    std::vector<std::shared_ptr<const MadeAtlas>> atlases_;  // by number; null once dropped
    std::condition_variable frame_ready_;
    std::shared_ptr<const Frame> frame_;
    bool stop_ = false;
    bool act_now_ = false;
    std::thread thread_;
};

}  // namespace orvex::serve
