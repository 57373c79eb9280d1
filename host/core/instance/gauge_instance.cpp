// A placed gauge: lifecycle, per-update derivation of what every element shows and its
// view, mouse dispatch through the mouse list and tooltips.
#include "host/core/instance/gauge_instance.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <utility>

#include "host/core/instance/host_texts.h"
#include "geometry/needle.h"
#include "host/core/cockpit/invariant.h"
#include "host/core/instance/font_faces.h"
#include "host/core/instance/gauge_outline.h"
#include "host/core/instance/tooltip_text.h"
#include "host/core/text/cp1252.h"

namespace orvex {

namespace {

Point point(PIXPOINT p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Colours in the records are 0x00BBGGRR.
Rgb rgb_of(uint32_t bgr) {
    return {static_cast<uint8_t>(bgr & 0xff), static_cast<uint8_t>((bgr >> 8) & 0xff),
            static_cast<uint8_t>((bgr >> 16) & 0xff)};
}

LightClass light_of(uint32_t flags) {
    if ((flags & IMAGE_USE_BRIGHT) != 0) return LightClass::bright;
    if ((flags & IMAGE_USE_LUMINOUS) != 0) return LightClass::luminous;
    return LightClass::unlit;
}

// The classic host sizes a string's font to its box.
constexpr double font_px_per_box_px = 0.8;

// A value that cannot be shown (NaN, infinite) is shown as the last good one.
double finite_or(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// An argument's identifier comes from its identifier callback, which no argument of ours
// has.
constexpr uint32_t no_argument_id = 0;

int icon_index(double value, int32_t count) {
    if (!std::isfinite(value)) return -1;
    const double truncated = std::trunc(value);
    if (truncated < 0 || truncated >= static_cast<double>(count)) return -1;
    return static_cast<int>(truncated);
}

}  // namespace

GaugeInstance::GaugeInstance(GAUGEHDR* header, std::string instance_name, std::string parameters,
                             InstanceContext context)
    : header_(header),
      name_(std::move(instance_name)),
      parameters_(std::move(parameters)),
      context_(context) {
    parameter_buffer_.assign(parameters_.begin(), parameters_.end());
    parameter_buffer_.push_back('\0');
    for (const ElementRecord& record : element_records(*header_)) {
        Evaluation& state = states_.emplace_back();
        state.element = record.element;
        state.kind = record.kind;
        state.level = record.level;
    }
    strings_.resize(states_.size());
    moving_sizes_.resize(states_.size());
    needle_tables_.resize(states_.size());
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].kind != ElementKind::string) continue;
        auto* string = reinterpret_cast<ELEMENT_STRING_REC*>(states_[i].element);
        const auto capacity = static_cast<size_t>(string->max_chars) + 1;
        strings_[i].buffer.assign(capacity, '\0');
    }
    views_.resize(states_.size());
    for (size_t i = 0; i < states_.size(); ++i) write_view(states_[i], i, views_[i]);
    call_gauge(PANEL_SERVICE_PRE_INSTALL, reinterpret_cast<uintptr_t>(context_.module_handle));
}

GaugeInstance::~GaugeInstance() {
    call_gauge(PANEL_SERVICE_PRE_KILL, 0);
    context_.sound.set_calling_gauge(nullptr);  // the name goes with the instance
}

void GaugeInstance::enter() {
    // Instances share their header: the parameter string is this instance's while it runs.
    header_->parameters = parameter_buffer_.data();
    // Sounds it starts are put down to this instance.
    context_.sound.set_calling_gauge(name_.c_str());
}

void GaugeInstance::call_gauge(int32_t service, uintptr_t extra) {
    enter();
    if (header_->gauge_callback != nullptr) header_->gauge_callback(header_, service, extra);
}

void GaugeInstance::connect() { call_gauge(PANEL_SERVICE_CONNECT_TO_WINDOW, 0); }

void GaugeInstance::refresh(MODULE_VAR& var) const {
    if (var.id == 0) return;
    var.var_old = var.var_value;
    var.var_value = context_.sim.module_var(var.id);
}

void GaugeInstance::refresh(MODULE_VAR& var, VarSlot& slot) {
    if (var.id == 0) return;
    if (slot.value == nullptr || slot.id != var.id) {
        slot = {var.id, &context_.sim.module_var_slot(var.id)};
    }
    var.var_old = var.var_value;
    var.var_value = *slot.value;
}

int32_t GaugeInstance::failure_action(const ELEMENT_HEADER& element) const {
    // Most of the time no failure is active: the element's list is then not walked.
    if (!context_.sim.any_failure_active() || element.failures == nullptr) return FAIL_ACTION_NONE;
    // The first active failure that does something decides.
    for (const FAILURE_RECORD* record = element.failures; record->key != 0; ++record) {
        if (record->action != FAIL_ACTION_NONE && context_.sim.failure_active(record->key)) {
            return record->action;
        }
    }
    return FAIL_ACTION_NONE;
}

void GaugeInstance::update() {
    call_gauge(PANEL_SERVICE_PRE_UPDATE, 0);  // also enters this instance for the elements
    for (size_t i = 0; i < states_.size(); ++i) evaluate(states_[i], i);
    for (size_t i = 0; i < states_.size(); ++i) {
        uint32_t& flags = states_[i].element->image_flags;
        if (states_[i].drawn && (flags & IMAGE_ON_SCREEN) == 0) flags |= IMAGE_ON_SCREEN;
        // Written in place: a view made afresh would be zeroed first, at every update.
        if (write_view(states_[i], i, views_[i])) ++views_[i].revision;
    }
}

void GaugeInstance::evaluate(Evaluation& state, size_t index) {
    ORVEX_ASSERT(index < states_.size() && &state == &states_[index], "an element's own state");
    ORVEX_ASSERT(strings_.size() == states_.size() && moving_sizes_.size() == states_.size() &&
                     needle_tables_.size() == states_.size(),
                 "one string, moving-image and needle record per element");
    ELEMENT_HEADER& element = *state.element;
    const int32_t action = failure_action(element);
    const bool freeze = action == FAIL_ACTION_FREEZE && state.updated;
    const bool zero = action == FAIL_ACTION_ZERO;
    // Applies the failure to one value the element shows.
    const auto shown = [&](double computed, double last) {
        if (freeze) return last;
        if (zero) return 0.0;
        return computed;
    };

    switch (state.kind) {
        case ElementKind::static_image: break;
        case ElementKind::needle: {
            auto& needle = reinterpret_cast<ELEMENT_NEEDLE_REC&>(element);
            refresh(needle.source_var, state.slots[0]);
            const double computed =
                needle.callback != nullptr ? needle.callback(&needle) : needle.source_var.var_value;
            state.value = shown(computed, state.value);
            // A count past the signed range is taken as no table at all.
            const std::span<const NONLINEARITY> table(
                needle.nonlinearity,
                needle.nonlinearity == nullptr || needle.nonlinearity_count > INT32_MAX
                    ? 0
                    : static_cast<size_t>(needle.nonlinearity_count));
            NeedleTable& cached = needle_tables_[index];
            if (cached.table != needle.nonlinearity || cached.count != needle.nonlinearity_count ||
                cached.pivot.x != element.position.x || cached.pivot.y != element.position.y) {
                cached = {needle.nonlinearity, needle.nonlinearity_count, element.position,
                          needle_table_angles(table, element.position)};
            }
            double target =
                finite_or(needle_angle_deg(table, cached.angles, state.value), state.angle_deg);
            if (needle.max_degrees_per_tick > 0 && state.updated) {
                const double limit = needle.max_degrees_per_tick;
                target = state.angle_deg + std::clamp(target - state.angle_deg, -limit, limit);
            }
            state.angle_deg = target;
            break;
        }
        case ElementKind::string: {
            auto& string = reinterpret_cast<ELEMENT_STRING_REC&>(element);
            for (size_t v = 0; v < std::size(string.source_var); ++v) {
                refresh(string.source_var[v], state.slots[v]);
            }
            StringState& own = strings_[index];
            std::vector<char>& buffer = own.buffer;
            std::fill(buffer.begin(), buffer.end(), '\0');
            string.string = buffer.data();
            const double computed = string.callback != nullptr ? string.callback(&string) : 0.0;
            state.value = shown(computed, state.value);
            if (zero) {
                own.text.clear();
                own.raw_text_valid = false;
            } else if (!freeze) {
                // Never read past the element's maximum, whatever the callback wrote.
                const size_t limit = buffer.size() - 1;
                const std::string_view raw(buffer.data(), strnlen(buffer.data(), limit));
                if (!own.raw_text_valid || raw != own.raw_text) {
                    own.raw_text.assign(raw);
                    own.raw_text_valid = true;
                    own.text = cp1252_to_utf8(raw);
                }
            }
            break;
        }
        case ElementKind::slider: {
            auto& slider = reinterpret_cast<ELEMENT_SLIDER_REC&>(element);
            refresh(slider.source_var_x, state.slots[0]);
            refresh(slider.source_var_y, state.slots[1]);
            const double x = slider.callback_x != nullptr ? slider.callback_x(&slider)
                                                          : slider.source_var_x.var_value;
            const double y = slider.callback_y != nullptr ? slider.callback_y(&slider)
                                                          : slider.source_var_y.var_value;
            state.x = shown(x, state.x);
            state.y = shown(y, state.y);
            state.dx = state.x * slider.scale_x;
            state.dy = state.y * slider.scale_y;
            break;
        }
        case ElementKind::icon: {
            auto& icon = reinterpret_cast<ELEMENT_ICON_REC&>(element);
            refresh(icon.source_var, state.slots[0]);
            // The scale applies to a variable read; a callback's result selects as it stands.
            const double computed = icon.callback != nullptr
                                        ? icon.callback(&icon)
                                        : icon.source_var.var_value * icon.scale;
            state.value = shown(computed, state.value);
            state.icon = icon_index(state.value, icon.num_icons);
            break;
        }
        case ElementKind::moving: {
            auto& moving = reinterpret_cast<ELEMENT_MOVING_IMAGE_REC&>(element);
            refresh(moving.source_var_x, state.slots[0]);
            refresh(moving.source_var_y, state.slots[1]);
            // An axis with neither source nor callback holds parameters, not a position.
            const bool moves_x = moving.callback_x != nullptr || moving.source_var_x.id != 0;
            const bool moves_y = moving.callback_y != nullptr || moving.source_var_y.id != 0;
            const double x = moving.callback_x != nullptr ? moving.callback_x(&moving)
                                                          : moving.source_var_x.var_value;
            const double y = moving.callback_y != nullptr ? moving.callback_y(&moving)
                                                          : moving.source_var_y.var_value;
            state.x = moves_x ? shown(x, state.x) : 0.0;
            state.y = moves_y ? shown(y, state.y) : 0.0;
            // A bitmap's size never changes: looked up again only for another strip.
            MovingSizes& sizes = moving_sizes_[index];
            if (!sizes.known || sizes.strip_id != element.resource_id) {
                sizes.strip = context_.bitmaps ? context_.bitmaps->size(element.resource_id)
                                               : std::nullopt;
                sizes.window = context_.bitmaps ? context_.bitmaps->size(element.resource_id + 1)
                                                : std::nullopt;
                sizes.strip_id = element.resource_id;
                sizes.known = true;
            }
            const std::optional<BitmapSize>& strip = sizes.strip;
            const std::optional<BitmapSize>& window = sizes.window;
            const auto offset = [](double value, double lo, double hi, int strip_px,
                                   int window_px) {
                if (hi == lo || strip_px <= window_px) return 0.0;
                const double t = std::clamp((value - lo) / (hi - lo), 0.0, 1.0);
                return std::isfinite(t) ? -t * (strip_px - window_px) : 0.0;
            };
            state.dx = moves_x && strip && window
                           ? offset(state.x, moving.min_x, moving.max_x, strip->width, window->width)
                           : 0.0;
            state.dy = moves_y && strip && window ? offset(state.y, moving.min_y, moving.max_y,
                                                           strip->height, window->height)
                                                  : 0.0;
            break;
        }
        case ElementKind::sprite: {
            auto& sprite = reinterpret_cast<ELEMENT_SPRITE_REC&>(element);
            refresh(sprite.source_var_x, state.slots[0]);
            refresh(sprite.source_var_y, state.slots[1]);
            refresh(sprite.source_var_0, state.slots[2]);
            const double x = sprite.callback_x != nullptr ? sprite.callback_x(&sprite)
                                                          : sprite.source_var_x.var_value;
            const double y = sprite.callback_y != nullptr ? sprite.callback_y(&sprite)
                                                          : sprite.source_var_y.var_value;
            const double rotation = sprite.callback_0 != nullptr ? sprite.callback_0(&sprite)
                                                                 : sprite.source_var_0.var_value;
            state.x = shown(x, state.x);
            state.y = shown(y, state.y);
            state.rotation = shown(rotation, state.rotation);
            break;
        }
    }
    state.drawn = (element.image_flags & IMAGE_HIDDEN) == 0 && action != FAIL_ACTION_NO_DRAW &&
                  !(state.kind == ElementKind::icon && state.icon < 0);
    state.updated = true;
}

namespace {

// Writes a view's fields, noting whether any changed; numbers compare by their bits, as
// views do.
struct ViewWriter {
    bool changed = false;

    void operator()(double& field, double value) {
        if (std::bit_cast<uint64_t>(field) != std::bit_cast<uint64_t>(value)) {
            field = value;
            changed = true;
        }
    }
    void operator()(Point& field, Point value) {
        (*this)(field.x, value.x);
        (*this)(field.y, value.y);
    }
    void operator()(Rgb& field, Rgb value) {
        if (field.fields() != value.fields()) {
            field = value;
            changed = true;
        }
    }
    void operator()(std::optional<Rgb>& field, std::optional<Rgb> value) {
        if (field.has_value() != value.has_value() || (value && field->fields() != value->fields())) {
            field = value;
            changed = true;
        }
    }
    template <class T>
    void operator()(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            changed = true;
        }
    }
    // The alternative the element shows, made when the view held another.
    template <class Shown>
    Shown& shows(ElementShows& shows) {
        if (!std::holds_alternative<Shown>(shows)) {
            shows.emplace<Shown>();
            changed = true;
        }
        return std::get<Shown>(shows);
    }
};

}  // namespace

bool GaugeInstance::write_view(const Evaluation& state, size_t index, ElementView& view) {
    ORVEX_ASSERT(index < views_.size() && &view == &views_[index], "one view per element");
    const ELEMENT_HEADER& element = *state.element;
    ViewWriter put;
    const uint32_t flags = element.image_flags & ~IMAGE_ON_SCREEN;
    const bool black_transparent = (flags & IMAGE_USE_TRANSPARENCY) != 0;
    put(view.level, state.level);
    put(view.flags, flags);
    put(view.drawn, state.drawn);
    put(view.light, light_of(flags));
    put(view.black_transparent, black_transparent);
    put(view.smooth, (flags & IMAGE_BILINEAR_COLOR) != 0);
    const Point at = point(element.position);
    switch (state.kind) {
        case ElementKind::static_image: {
            auto& shown = put.shows<StaticView>(view.shows);
            put(shown.bitmap, element.resource_id);
            put(shown.at, at);
            break;
        }
        case ElementKind::needle: {
            auto& shown = put.shows<NeedleView>(view.shows);
            put(shown.bitmap, element.resource_id);
            put(shown.pivot, at);
            put(shown.bitmap_pivot, point(element.second_point));
            put(shown.angle_deg, normalized_deg(state.angle_deg));
            put(shown.value, state.value);
            break;
        }
        case ElementKind::string: {
            const auto& string = reinterpret_cast<const ELEMENT_STRING_REC&>(element);
            const bool fresh = !std::holds_alternative<StringView>(view.shows);
            auto& shown = put.shows<StringView>(view.shows);
            put(shown.at, at);
            put(shown.width, static_cast<double>(string.box_width));
            put(shown.height, static_cast<double>(string.box_height));
            put(shown.text, strings_[index].text);
            // The face's name is converted again only when its bytes change.
            const std::string_view face(string.font_name,
                                        strnlen(string.font_name, sizeof string.font_name));
            if (fresh || face != strings_[index].font_face) {
                strings_[index].font_face.assign(face);
                put(shown.font_face, cp1252_to_utf8(face));
                put(shown.font_family, font_family_for(shown.font_face));
            }
            put(shown.bold, string.font_weight >= bold_font_weight);
            put(shown.font_px, string.box_height * font_px_per_box_px);
            put(shown.colour, rgb_of(string.fg_color));
            put(shown.fill, black_transparent && (string.bg_color & 0xffffff) == 0
                                ? std::nullopt
                                : std::optional<Rgb>(rgb_of(string.bg_color)));
            put(shown.value, state.value);
            break;
        }
        case ElementKind::slider: {
            auto& shown = put.shows<SliderView>(view.shows);
            put(shown.bitmap, element.resource_id);
            put(shown.at, at);
            put(shown.x, state.x);
            put(shown.y, state.y);
            put(shown.dx, state.dx);
            put(shown.dy, state.dy);
            break;
        }
        case ElementKind::icon: {
            auto& shown = put.shows<IconView>(view.shows);
            put(shown.bitmap, state.icon < 0
                                  ? std::nullopt
                                  : std::optional<int32_t>(element.resource_id + state.icon));
            put(shown.at, at);
            put(shown.icon, state.icon);
            put(shown.value, state.value);
            break;
        }
        case ElementKind::moving: {
            auto& shown = put.shows<MovingView>(view.shows);
            put(shown.strip, element.resource_id);
            put(shown.window, element.resource_id + 1);
            put(shown.at, at);
            put(shown.x, state.x);
            put(shown.y, state.y);
            put(shown.offset, Point{state.dx, state.dy});
            break;
        }
        case ElementKind::sprite: {
            const auto& sprite = reinterpret_cast<const ELEMENT_SPRITE_REC&>(element);
            auto& shown = put.shows<SpriteView>(view.shows);
            put(shown.texture, element.resource_id);
            put(shown.mask, element.resource_id + 1);
            put(shown.mask_at, at);
            put(shown.texture_centre, Point{element.second_point.x + state.x * sprite.scale_x,
                                            element.second_point.y + state.y * sprite.scale_y});
            put(shown.rotation_ccw_deg, state.rotation * sprite.scale_0);
            put(shown.texture_scale,
                Point{sprite.texture_scale_x != 0 ? sprite.texture_scale_x : 1.0,
                      sprite.texture_scale_y != 0 ? sprite.texture_scale_y : 1.0});
            put(shown.x, state.x);
            put(shown.y, state.y);
            put(shown.rotation, state.rotation);
            break;
        }
    }
    ORVEX_ASSERT(view.kind() == state.kind, "a view shows its element's kind");
    return put.changed;
}

std::optional<BitmapSize> GaugeInstance::size() const {
    if (states_.empty() || context_.bitmaps == nullptr) return std::nullopt;
    return context_.bitmaps->size(states_.front().element->resource_id);
}

bool GaugeInstance::contains(const MOUSERECT& box, int32_t x, int32_t y) const {
    if (box.x == 0 && box.y == 0 && box.width == 0 && box.height == 0) {
        const std::optional<BitmapSize> whole = size();
        return !whole || (x >= 0 && y >= 0 && x < whole->width && y < whole->height);
    }
    // 64-bit sums: a module's box near the int range must not overflow.
    return x >= box.x && y >= box.y && int64_t{x} < int64_t{box.x} + box.width &&
           int64_t{y} < int64_t{box.y} + box.height;
}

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

bool GaugeInstance::child_lists(size_t child, uint32_t flags) const {
    return (header_->mouse_rect[child].mouse_flags & flags) != 0;
}

bool GaugeInstance::child_contains(size_t child, int32_t x, int32_t y) const {
    return contains(header_->mouse_rect[child], x, y);
}

void GaugeInstance::mouse_to(size_t child, int32_t x, int32_t y, uint32_t flags) {
    MOUSERECT* record = header_->mouse_rect + child;
    enter();
    if (record->event_id != 0) {
        context_.sim.send_key_event(record->event_id, 0);
    } else if (record->callback.callback != nullptr) {
        // A drag's point may lie far outside the box: in 64 bits, then held to int32.
        const auto relative = [](int32_t at, int32_t origin) {
            return static_cast<int32_t>(std::clamp<int64_t>(
                int64_t{at} - origin, std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max()));
        };
        CLICK_RECORD click{relative(x, record->x), relative(y, record->y), header_, record};
        record->callback.callback(&click, flags);
    }
}

bool GaugeInstance::mouse(int32_t x, int32_t y, uint32_t flags) {
    const std::optional<size_t> child = mouse_child(x, y, flags);
    if (!child) return false;
    mouse_to(*child, x, y, flags);
    return true;
}

MouseCursor GaugeInstance::cursor(int32_t x, int32_t y) const {
    if (header_->mouse_rect == nullptr) return MouseCursor::none;
    for (const MOUSERECT* record = header_->mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
        if (record->kind != MOUSE_RECORD_CHILD || !contains(*record, x, y)) continue;
        return cursor_of(record->cursor);
    }
    return MouseCursor::none;
}

std::optional<GaugeInstance::Pixel> GaugeInstance::wheel_point(int32_t x, int32_t y,
                                                               bool up) const {
    const MouseCursor under = cursor(x, y);
    if (under != MouseCursor::up_arrow && under != MouseCursor::down_arrow) return std::nullopt;
    const MouseCursor wanted = up ? MouseCursor::up_arrow : MouseCursor::down_arrow;
    const auto cursor_of = [](const MOUSERECT& r) {
        return r.cursor == CURSOR_UPARROW     ? MouseCursor::up_arrow
               : r.cursor == CURSOR_DOWNARROW ? MouseCursor::down_arrow
                                              : MouseCursor::none;
    };
    std::optional<Pixel> best;
    double best_distance = 0;
    for (const MOUSERECT* record = header_->mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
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
        const double dx = std::max({double(record->x) - x, 0.0, double(x) - (double(record->x) + record->width - 1)});
        const double dy = std::max({double(record->y) - y, 0.0, double(y) - (double(record->y) + record->height - 1)});
        const double distance = std::hypot(dx, dy);
        if (!best || distance < best_distance) {
            best_distance = distance;
            best = Pixel{static_cast<int32_t>(record->x + record->width / 2),
                         static_cast<int32_t>(record->y + record->height / 2)};
        }
    }
    return best;
}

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
        if (side > 0 && (!least || side < *least)) least = side;
    }
    return least;
}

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
        if (candidate.tooltip == nullptr && candidate.parent->help_id == 0) return;
        // Deeper wins; at equal depth the first in list order.
        if (!best || candidate.depth > best->depth) best = candidate;
    };
    for (const MOUSERECT* record = header_->mouse_rect; record->kind != MOUSE_RECORD_END_OF_LIST;
         ++record) {
        switch (record->kind) {
            case MOUSE_RECORD_PARENT: {
                const bool inside = contains(*record, x, y) &&
                                    (open.empty() || open.back().contains_point);
                open.push_back({record, nullptr, inside, static_cast<int>(open.size())});
                break;
            }
            case MOUSE_RECORD_TOOLTIP:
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
    const size_t count = record.tooltip_args == nullptr ? 0 : record.event_id;
    arguments.reserve(std::min<size_t>(count, 64));
    for (size_t i = 0; i < count && i < 64; ++i) {
        const TOOLTIP_ARG& arg = record.tooltip_args[i];
        MODULE_VAR var = arg.source_var;
        refresh(var);
        const double number = var.var_value * arg.scale;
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
    return format_tooltip_text(record.callback.tooltip_text, arguments,
                               [&sim](std::string_view name, std::string_view unit) {
                                   return sim.a_var(name, unit);
                               });
}

}  // namespace orvex
