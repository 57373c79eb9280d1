// One placed gauge: its lifecycle, its update, the view of what each element shows, mouse
// and tooltips.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/cockpit/element_view.h"
#include "host/core/instance/element_states.h"
#include "host/core/module_file/module_bitmaps.h"
#include "host/seams/interfaces/sound_router.h"
#include "host/core/sim/simulation.h"
#include "module/gauge_records.h"

namespace orvex {

enum class MouseButton { left, right };

// The pointer a mouse area asks for over it.
enum class MouseCursor { none, up_arrow, down_arrow, hand };

// What the cockpit lends an instance for its life.
struct InstanceContext {
    Simulation& sim;
    SoundRouter& sound;
    ModuleBitmaps* bitmaps = nullptr;  // sizes of strips and of the gauge; null: unknown
    void* module_handle = nullptr;     // given to the gauge with service 2
};

class GaugeInstance {
public:
    // Places the gauge: its callback gets service 2 with the module handle.
    GaugeInstance(GAUGEHDR* header, std::string instance_name, std::string parameters,
                  InstanceContext context);
    // Removing: service 12.
    ~GaugeInstance();
    GaugeInstance(const GaugeInstance&) = delete;
    GaugeInstance& operator=(const GaugeInstance&) = delete;
    GaugeInstance(GaugeInstance&&) = delete;
    GaugeInstance& operator=(GaugeInstance&&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] GAUGEHDR* header() const { return header_; }
    [[nodiscard]] const std::string& parameters() const { return parameters_; }

    void connect();  // service 14
    void update();   // service 6, then every element, root first

    // What every element shows after the last update, in drawing order.
    [[nodiscard]] std::span<const ElementView> view() const { return elements_.views(); }
    // The gauge's pixel size: its root element's bitmap, when known.
    [[nodiscard]] std::optional<BitmapSize> size() const;

    // Mouse flags (mouse_flags.h) at a gauge pixel go to the first child area that holds
    // the point and lists any of them; true when one took them.
    bool mouse(int32_t x, int32_t y, uint32_t flags);
    // That child, by its place in the mouse list; nullopt when there is none.
    [[nodiscard]] std::optional<size_t> mouse_child(int32_t x, int32_t y, uint32_t flags) const;
    // Whether the child at that place lists any of the flags, or holds the gauge pixel.
    [[nodiscard]] bool child_lists(size_t child, uint32_t flags) const;
    [[nodiscard]] bool child_contains(size_t child, int32_t x, int32_t y) const;
    // The flags to that child, wherever the point is (a drag leaves the box it began in):
    // its key event, or its callback with the point relative to its box.
    void mouse_to(size_t child, int32_t x, int32_t y, uint32_t flags);
    // The cursor of the first child area at a gauge pixel (none outside every child).
    [[nodiscard]] MouseCursor cursor(int32_t x, int32_t y) const;
    // Where a mouse wheel step turns the knob at a gauge pixel, as a left click there: over
    // a child area whose cursor is an up or down arrow, the pixel itself when that area's
    // arrow points the step's way, else the middle of the nearest child area whose arrow
    // does and that takes a left press (the knob's other half). Nullopt over anything
    // else (a button, a lamp, a dial): the wheel turns knobs only.
    struct Pixel {
        int32_t x = 0;
        int32_t y = 0;
    };
    [[nodiscard]] std::optional<Pixel> wheel_point(int32_t x, int32_t y, bool up) const;
    // The least side of the smallest child area that takes a button, in gauge pixels (the
    // whole gauge's side for a whole-gauge area): how small a target the pilot must hit.
    // Nullopt when nothing takes a click.
    [[nodiscard]] std::optional<int32_t> smallest_target() const;
    // The tooltip at a gauge pixel (UTF-8), or nullopt.
    [[nodiscard]] std::optional<std::string> tooltip(int32_t x, int32_t y);

private:
    void enter();
    void call_gauge(int32_t service, uintptr_t extra);
    void refresh(MODULE_VAR& var) const;
    [[nodiscard]] bool contains(const MOUSERECT& box, int32_t x, int32_t y) const;
    std::string format_tooltip(const MOUSERECT& record);

    GAUGEHDR* header_;
    std::string name_;
    std::string parameters_;
    std::vector<char> parameter_buffer_;
    InstanceContext context_;
    ElementStates elements_;
};

}  // namespace orvex
