// One placed gauge: its lifecycle, its update, what each element shows, mouse and tooltips.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/sim/simulation.h"
#include "module/gauge_records.h"

namespace orvex {

enum class ElementKind { static_image, needle, string, slider, icon, moving, sprite };

std::string_view kind_name(ElementKind kind);

struct BitmapSize {
    int width = 0;
    int height = 0;
};
// Where the host finds a bitmap's size, by resource id (nullopt: no such bitmap).
using BitmapSizeLookup = std::function<std::optional<BitmapSize>(int32_t resource_id)>;

// What the host derives for one element at the last update.
struct ElementState {
    ELEMENT_HEADER* element = nullptr;
    ElementKind kind = ElementKind::static_image;
    int depth = 0;
    bool drawn = true;
    uint32_t flags = 0;      // image flags after the update, without the drawn mark
    double value = 0;        // needle, icon, string
    double x = 0;            // slider, moving image, sprite
    double y = 0;
    double rotation = 0;     // sprite
    double angle_deg = 0;    // needle, continuous (clockwise from up)
    int icon = -1;           // icon index shown
    std::optional<int32_t> bitmap;  // icon bitmap shown
    std::string text;        // string, UTF-8
    double dx = 0;           // slider: value x scale; moving image: strip offset
    double dy = 0;
    bool updated = false;    // the element has been through an update
};

struct MouseEvent {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t flags = 0;  // one of MOUSE_LEFT_SINGLE, MOUSE_LEFT_RELEASE, ...
};

class GaugeInstance {
public:
    // Places the gauge: its callback gets service 2 with the module handle.
    GaugeInstance(GAUGEHDR* header, std::string instance_name, std::string parameters,
                  void* module_handle, Simulation& sim, BitmapSizeLookup bitmap_sizes);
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

    [[nodiscard]] const std::vector<ElementState>& elements() const { return states_; }
    // The gauge's pixel size: its root element's bitmap, when known.
    [[nodiscard]] std::optional<BitmapSize> size() const;

    // Delivers a mouse event; true when a child took it.
    bool mouse(const MouseEvent& event);
    // The tooltip at a gauge pixel (UTF-8), or nullopt.
    [[nodiscard]] std::optional<std::string> tooltip(int32_t x, int32_t y);

private:
    void enter();
    void call_gauge(int32_t service, uintptr_t extra);
    void refresh(MODULE_VAR& var) const;
    void update_element(ElementState& state, size_t index);
    [[nodiscard]] int32_t failure_action(const ELEMENT_HEADER& element) const;
    [[nodiscard]] bool contains(const MOUSERECT& box, int32_t x, int32_t y) const;
    std::string format_tooltip(const MOUSERECT& record);

    GAUGEHDR* header_;
    std::string name_;
    std::string parameters_;
    std::vector<char> parameter_buffer_;
    Simulation& sim_;
    BitmapSizeLookup bitmap_sizes_;
    std::vector<ElementState> states_;
    std::vector<std::vector<char>> string_buffers_;  // one per element (empty if not a string)
    // Per needle: its table's entry directions, worked out once per table.
    struct NeedleTable {
        const NONLINEARITY* table = nullptr;
        int32_t count = 0;
        PIXPOINT pivot{};
        std::vector<double> angles;
    };
    std::vector<NeedleTable> needle_tables_;
};

}  // namespace orvex
