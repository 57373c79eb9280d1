// A placed gauge: lifecycle, its update (the elements' own in element_states.cpp), mouse
// dispatch through the mouse list and tooltips.
#include "host/core/instance/gauge_instance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "host/core/instance/gauge_outline.h"
#include "host/core/instance/host_texts.h"
#include "host/core/instance/tooltip_text.h"

namespace orvex {

namespace {

// An argument's identifier comes from its identifier callback, which no argument of ours
// has.
constexpr uint32_t no_argument_id = 0;

}  // namespace

// The elements are resolved from the header's records before the body runs, so the module hears of
// PRE_INSTALL, with its module handle as the extra, only once they exist.
GaugeInstance::GaugeInstance(GAUGEHDR* header, std::string instance_name, std::string parameters,
                             InstanceContext context)
    : header_(header),
      name_(std::move(instance_name)),
      parameters_(std::move(parameters)),
      context_(context),
      elements_(*header, context.sim, context.bitmaps) {
    // A terminated copy of the instance's own, filled before the first call_gauge because enter()
    // hands its address to the module.
    parameter_buffer_.assign(parameters_.begin(), parameters_.end());
    parameter_buffer_.push_back('\0');
    call_gauge(PANEL_SERVICE_PRE_INSTALL, reinterpret_cast<uintptr_t>(context_.module_handle));
}

GaugeInstance::~GaugeInstance() {
    // The last call goes out while name and parameter buffer are still alive. It enters the
    // instance and so sets the calling gauge again, which is why the reset has to follow it.
    call_gauge(PANEL_SERVICE_PRE_KILL, 0);
    context_.sound.set_calling_gauge(nullptr);  // the name goes with the instance
}

// Must come before module code runs: call_gauge, mouse_to and tooltip each begin with it. The
// pointers it hands out lead into parameter_buffer_ and name_, so neither may be reallocated while
// they are in use.
void GaugeInstance::enter() {
    // Instances share their header: the parameter string is this instance's while it runs.
    header_->parameters = parameter_buffer_.data();
    // Sounds it starts are put down to this instance.
    context_.sound.set_calling_gauge(name_.c_str());
}

void GaugeInstance::call_gauge(int32_t service, uintptr_t extra) {
    enter();
    // A gauge without a callback has still been entered by now, which update() relies on for the
    // elements' own callbacks.
    if (header_->gauge_callback != nullptr) header_->gauge_callback(header_, service, extra);
}

void GaugeInstance::connect() { call_gauge(PANEL_SERVICE_CONNECT_TO_WINDOW, 0); }

// Shifts the current value into var_old before reading the new one, so a callback can compare the
// two: 5 followed by 7 leaves var_old 5 and var_value 7. An id of 0 names no variable and leaves
// both as they are.
void GaugeInstance::refresh(MODULE_VAR& var) const {
    if (var.id == 0) return;
    var.var_old = var.var_value;
    var.var_value = context_.sim.module_var(var.id);
}

void GaugeInstance::update() {
    call_gauge(PANEL_SERVICE_PRE_UPDATE, 0);  // also enters this instance for the elements
    // After PRE_UPDATE, so that what the module's callback changes in the records is evaluated in
    // this same update.
    elements_.update();
}

// The root element's bitmap gives the gauge its size. Without elements or bitmaps it is unknown:
// contains() then lets a whole-gauge box hold every point, while smallest_target() passes such a
// box over.
std::optional<BitmapSize> GaugeInstance::size() const {
    const ELEMENT_HEADER* root = elements_.root();
    if (root == nullptr || context_.bitmaps == nullptr) return std::nullopt;
    return context_.bitmaps->size(root->resource_id);
}

bool GaugeInstance::contains(const MOUSERECT& box, int32_t x, int32_t y) const {
    // A box of four zeros stands for the whole gauge. For other boxes the right and bottom edges
    // lie outside: x 10 with width 5 holds 10 to 14.
    if (box.x == 0 && box.y == 0 && box.width == 0 && box.height == 0) {
        const std::optional<BitmapSize> whole = size();
        return !whole || (x >= 0 && y >= 0 && x < whole->width && y < whole->height);
    }
    // 64-bit sums: a module's box near the int range must not overflow.
    return x >= box.x && y >= box.y && int64_t{x} < int64_t{box.x} + box.width &&
           int64_t{y} < int64_t{box.y} + box.height;
}

// The first child in list order that holds the point and shares at least one bit with `flags`. The
// index counts records of every kind, so a child behind a parent and a tooltip record is 2, and
// the other child methods index the list with it directly.
std::optional<size_t> GaugeInstance::mouse_child(int32_t x, int32_t y, uint32_t flags) const {
    if (header_->mouse_rect == nullptr) return std::nullopt;
    for (const MOUSERECT* record = header_->mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
        if (record->kind != MOUSE_RECORD_CHILD) continue;
        if ((record->mouse_flags & flags) == 0 || !contains(*record, x, y)) continue;
        return static_cast<size_t>(record - header_->mouse_rect);
    }
    return std::nullopt;
}

// `child` is used unchecked here, in child_contains and in mouse_to: it must be an index
// mouse_child gave for this list.
bool GaugeInstance::child_lists(size_t child, uint32_t flags) const {
    return (header_->mouse_rect[child].mouse_flags & flags) != 0;
}

bool GaugeInstance::child_contains(size_t child, int32_t x, int32_t y) const {
    return contains(header_->mouse_rect[child], x, y);
}

// Neither box nor flags are tested again, so a drag can go on reaching its child from outside. A
// key event takes precedence over the callback, and a child with neither does nothing.
void GaugeInstance::mouse_to(size_t child, int32_t x, int32_t y, uint32_t flags) {
    MOUSERECT* record = header_->mouse_rect + child;
    enter();
    if (record->event_id != 0) {
        context_.sim.send_key_event(record->event_id, 0);
    } else if (record->callback.callback != nullptr) {
        // A drag's point may lie far outside the box: in 64 bits, then held to int32.
        const auto relative = [](int32_t at, int32_t origin) {
            return static_cast<int32_t>(std::clamp<int64_t>(int64_t{at} - origin,
                                                            std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
        };
        // The point is given from the box's corner: x 130 in a box at 100 becomes 30, and a drag
        // to x 90 becomes -10.
        CLICK_RECORD click{relative(x, record->x), relative(y, record->y), header_, record};
        record->callback.callback(&click, flags);
    }
}

// True means a child took the point, even one with neither event nor callback.
bool GaugeInstance::mouse(int32_t x, int32_t y, uint32_t flags) {
    const std::optional<size_t> child = mouse_child(x, y, flags);
    if (!child) return false;
    mouse_to(*child, x, y, flags);
    return true;
}

// Unlike mouse_child this ignores the mouse flags: the first child holding the point decides,
// whatever its cursor.
MouseCursor GaugeInstance::cursor(int32_t x, int32_t y) const {
    if (header_->mouse_rect == nullptr) return MouseCursor::none;
    for (const MOUSERECT* record = header_->mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
        if (record->kind != MOUSE_RECORD_CHILD || !contains(*record, x, y)) continue;
        return cursor_of(record->cursor);
    }
    return MouseCursor::none;
}

// Turns a wheel step into a place to click: the pixel itself if the arrow wanted is under it,
// otherwise the middle of the nearest area with that arrow. Away from both arrows there is no
// answer.
std::optional<GaugeInstance::Pixel> GaugeInstance::wheel_point(int32_t x, int32_t y,
                                                               bool up) const {
    const MouseCursor under = cursor(x, y);
    if (under != MouseCursor::up_arrow && under != MouseCursor::down_arrow) return std::nullopt;
    const MouseCursor wanted = up ? MouseCursor::up_arrow : MouseCursor::down_arrow;
    // Cursors other than the two arrows become none, which never equals `wanted`.
    const auto cursor_of = [](const MOUSERECT& r) {
        return r.cursor == CURSOR_UPARROW     ? MouseCursor::up_arrow
               : r.cursor == CURSOR_DOWNARROW ? MouseCursor::down_arrow
                                              : MouseCursor::none;
    };
    std::optional<Pixel> best;
    double best_distance = 0;
    for (const MOUSERECT* record = header_->mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
        // Only areas that accept a single left click qualify, since that is what the point is for.
        if (record->kind != MOUSE_RECORD_CHILD || cursor_of(*record) != wanted ||
            (record->mouse_flags & MOUSE_LEFT_SINGLE) == 0) {
            continue;
        }
        if (contains(*record, x, y)) {
            // The first area holding the pixel is the one a click there reaches.
            if (cursor(x, y) == wanted) return Pixel{x, y};
            continue;
        }
        // The gap to the box, in gauge pixels (a whole-gauge box holds every pixel).
        const double dx = std::max(
            {double(record->x) - x, 0.0, double(x) - (double(record->x) + record->width - 1)});
        // The last pixel inside is y + height - 1: for a box at 10 of height 5, y 20 is 6 away, y
        // 7 is 3 away and y 12 is 0.
        const double dy = std::max(
            {double(record->y) - y, 0.0, double(y) - (double(record->y) + record->height - 1)});
        const double distance = std::hypot(dx, dy);
        // Strictly less, so the earlier of two equally near areas stays.
        if (!best || distance < best_distance) {
            best_distance = distance;
            best = Pixel{static_cast<int32_t>(record->x + record->width / 2),
                         static_cast<int32_t>(record->y + record->height / 2)};
        }
    }
    return best;
}

// The shortest side among the children that react to the mouse, in gauge pixels: a 40 by 12 box
// counts as 12.
std::optional<int32_t> GaugeInstance::smallest_target() const {
    if (header_->mouse_rect == nullptr) return std::nullopt;
    std::optional<int32_t> least;
    for (const MOUSERECT* record = header_->mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
        if (record->kind != MOUSE_RECORD_CHILD || record->mouse_flags == 0) continue;
        int32_t side = std::min(record->width, record->height);
        if (record->x == 0 && record->y == 0 && record->width == 0 && record->height == 0) {
            const std::optional<BitmapSize> whole = size();
            if (!whole) continue;
            side = std::min(whole->width, whole->height);
        }
        // Sides of zero or less are passed over, or an empty box would become the least.
        if (side > 0 && (!least || side < *least)) least = side;
    }
    return least;
}

// Walks the list once with a stack of open parents and takes the text of the deepest one that
// holds the point and has something to show.
std::optional<std::string> GaugeInstance::tooltip(int32_t x, int32_t y) {
    if (header_->mouse_rect == nullptr) return std::nullopt;
    enter();
    // Parents containing the point, innermost last; each with its tooltip record.
    struct OpenParent {
        const MOUSERECT* parent;
        const MOUSERECT* tooltip;
        bool contains_point;
        int depth;
    };
    std::vector<OpenParent> open;
    std::optional<OpenParent> best;
    const auto consider = [&](const OpenParent& candidate) {
        if (!candidate.contains_point) return;
        // A parent with neither tooltip record nor help id is no candidate, which leaves the place
        // to one further out.
        if (candidate.tooltip == nullptr && candidate.parent->help_id == 0) return;
        // Deeper wins; at equal depth the first in list order.
        if (!best || candidate.depth > best->depth) best = candidate;
    };
    for (const MOUSERECT* record = header_->mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
        switch (record->kind) {
            case MOUSE_RECORD_PARENT: {
                // A nested parent counts only where its enclosing one holds the point too: with x
                // ranges 0 to 49 outside and 40 to 60 inside, x 55 is in neither.
                const bool inside =
                    contains(*record, x, y) && (open.empty() || open.back().contains_point);
                // The depth is the number of parents already open, so an outermost one has 0.
                open.push_back({record, nullptr, inside, static_cast<int>(open.size())});
                break;
            }
            case MOUSE_RECORD_TOOLTIP:
                // The first tooltip record after a parent is its own; later ones, and those
                // outside any parent, are ignored.
                if (!open.empty() && open.back().tooltip == nullptr) {
                    open.back().tooltip = record;
                }
                break;
            case MOUSE_RECORD_PARENT_END:
                if (!open.empty()) {
                    consider(open.back());
                    open.pop_back();
                }
                break;
            default: break;
        }
    }
    while (!open.empty()) {  // a list that forgets to close its parents
        consider(open.back());
        open.pop_back();
    }
    if (!best) return std::nullopt;
    // A text of the tooltip record comes first, then its help id, and last the parent's help id.
    if (best->tooltip != nullptr) {
        if (best->tooltip->callback.tooltip_text != nullptr) return format_tooltip(*best->tooltip);
        if (best->tooltip->help_id != 0) {
            return std::string(host_text(best->tooltip->help_id));
        }
    }
    return std::string(host_text(best->parent->help_id));
}

std::string GaugeInstance::format_tooltip(const MOUSERECT& record) {
    std::vector<TooltipArgument> arguments;
    // In a tooltip record event_id holds the number of arguments, which counts only when there is
    // an array to read.
    const size_t count = record.tooltip_args == nullptr ? 0 : record.event_id;
    arguments.reserve(std::min<size_t>(count, 64));
    // At most 64 arguments are read: a count of 100 gives the first 64.
    for (size_t i = 0; i < count && i < 64; ++i) {
        const TOOLTIP_ARG& arg = record.tooltip_args[i];
        // A copy, so refreshing it leaves the module's record as declared.
        MODULE_VAR var = arg.source_var;
        refresh(var);
        const double number = var.var_value * arg.scale;
        // A string callback goes before a numeric one, and a null text becomes an empty argument.
        // Both receive the scaled number, with the unscaled value in `var`; without either the
        // scaled number itself is the argument.
        if (arg.string_callback != nullptr) {
            const char* text = arg.string_callback(number, no_argument_id, nullptr, &var, header_);
            arguments.emplace_back(std::string(text != nullptr ? text : ""));
        } else if (arg.numeric_callback != nullptr) {
            arguments.emplace_back(
                arg.numeric_callback(number, no_argument_id, nullptr, &var, header_));
        } else {
            arguments.emplace_back(number);
        }
    }
    const Simulation& sim = context_.sim;
    return format_tooltip_text(
        record.callback.tooltip_text, arguments,
        [&sim](std::string_view name, std::string_view unit) { return sim.a_var(name, unit); });
}

}  // namespace orvex
