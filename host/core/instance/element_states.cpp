// A placed gauge's elements from update to update: each evaluated from its record, its
// variables and its callback, and its view written again only where what it is made of
// moved.
#include "host/core/instance/element_states.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "geometry/needle.h"
#include "host/core/cockpit/invariant.h"
#include "host/core/instance/font_faces.h"
#include "host/core/instance/gauge_outline.h"
#include "host/core/text/cp1252.h"

namespace orvex {

namespace {

// An element's value from one of its sources: its callback's when it has one, else its variable's.
template <class Record, class Callback>
double source_value(Record& record, Callback callback, const MODULE_VAR& var) {
    // Callers refresh the record's variables first, so a callback that looks at them through the
    // record finds this update's readings. A source without a callback and with variable id 0
    // yields whatever var_value the record already holds, because refresh() leaves such a variable
    // alone.
    return callback != nullptr ? callback(&record) : var.var_value;
}

Point point(PIXPOINT p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Colours in the records are 0x00BBGGRR.
Rgb rgb_of(uint32_t bgr) {
    // The low byte is red: 0x000080FF gives red 255, green 128, blue 0. The top byte is dropped.
    return {static_cast<uint8_t>(bgr & 0xff), static_cast<uint8_t>((bgr >> 8) & 0xff),
            static_cast<uint8_t>((bgr >> 16) & 0xff)};
}

// Bright is tested first, so an element with both flags set is lit as bright.
LightClass light_of(uint32_t flags) {
    if ((flags & IMAGE_USE_BRIGHT) != 0) return LightClass::bright;
    if ((flags & IMAGE_USE_LUMINOUS) != 0) return LightClass::luminous;
    return LightClass::unlit;
}

// The classic host sizes a string's font to its box.
constexpr double font_px_per_box_px = 0.8;

// A value that cannot be shown (NaN, infinite) is shown as the last good one.
double finite_or(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

int icon_index(double value, int32_t count) {
    if (!std::isfinite(value)) return -1;
    const double truncated = std::trunc(value);
    if (truncated < 0 || truncated >= static_cast<double>(count)) return -1;
    return static_cast<int>(truncated);
}

// Sets the numbers an evaluation shows, noting whether any moved (by its bits).
struct Moved {
    // Stays true once any field has moved, so one Moved can gather a whole evaluation. Comparing
    // bits makes a NaN that stays the same NaN count as unmoved, where == would report it as moved
    // on every update.
    bool moved = false;
    void operator()(double& field, double value) {
        if (std::bit_cast<uint64_t>(field) != std::bit_cast<uint64_t>(value)) moved = true;
        field = value;
    }
    void operator()(int32_t& field, int32_t value) {
        if (field != value) moved = true;
        field = value;
    }
};

// The strings' and sprites' views are made of more of their records than Seen holds.
bool has_own_fields(ElementKind kind) {
    // For these kinds own_fields_moved() keeps a second snapshot, and update() rewrites the whole
    // view on any change. write_numbers() asserts that it is not given one of them.
    return kind == ElementKind::string || kind == ElementKind::sprite;
}

}  // namespace

// Builds one Evaluation per record, in the order element_records() gives them. `side` is the
// element's index in the vector kept for its own kind, so it means something only together with
// `kind`. The states keep pointers into the gauge's records, which therefore have to stay in place
// as long as this object is used.
ElementStates::ElementStates(const GAUGEHDR& header, Simulation& sim, ModuleBitmaps* bitmaps)
    : sim_(sim), bitmaps_(bitmaps) {
    for (const ElementRecord& record : element_records(header)) {
        Evaluation& state = states_.emplace_back();
        state.element = record.element;
        state.kind = record.kind;
        state.level = record.level;
        if (record.kind == ElementKind::needle) {
            state.side = static_cast<uint32_t>(needles_.size());
            needles_.emplace_back();
        } else if (record.kind == ElementKind::string) {
            state.side = static_cast<uint32_t>(strings_.size());
            const auto* string = reinterpret_cast<const ELEMENT_STRING_REC*>(record.element);
            // One byte more than the element's maximum, so a text of exactly max_chars still ends
            // in a zero. With max_chars 8 the buffer has 9 bytes, and evaluate_string() reads at
            // most 8 of them.
            strings_.emplace_back().buffer.assign(static_cast<size_t>(string->max_chars) + 1, '\0');
        } else if (record.kind == ElementKind::moving) {
            state.side = static_cast<uint32_t>(movings_.size());
            movings_.emplace_back();
        } else if (record.kind == ElementKind::sprite) {
            state.side = static_cast<uint32_t>(sprites_.size());
            sprites_.emplace_back();
        }
    }
    // views_ runs parallel to states_: index i is the same element in both, which update() relies
    // on.
    views_.resize(states_.size());
    for (size_t i = 0; i < states_.size(); ++i) {
        const ELEMENT_HEADER& element = *states_[i].element;
        states_[i].seen = seen_of(element);
        // Called for the snapshot it stores, not for its answer. With both snapshots and the view
        // in place before the first update(), that update compares against the record as it stood
        // here, and write_numbers() finds a view of the right kind.
        own_fields_moved(states_[i]);
        write_view(states_[i], views_[i]);
    }
}

// The on-screen bit is masked out because update() sets it in the record itself. If it were kept,
// that write would look like a change made by the gauge.
ElementStates::Seen ElementStates::seen_of(const ELEMENT_HEADER& element) {
    return {element.image_flags & ~IMAGE_ON_SCREEN, element.resource_id, element.position,
            element.second_point};
}

bool ElementStates::still_seen(const ELEMENT_HEADER& element, const Seen& seen) {
    // Field by field, each point as one word: what is compared is read, and no copy is
    // made unless one moved.
    const auto same_point = [](PIXPOINT a, PIXPOINT b) {
        // The cast compiles only while PIXPOINT is exactly 8 bytes and trivially copyable, so a
        // change to its layout shows up as a build error here.
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    };
    return (element.image_flags & ~IMAGE_ON_SCREEN) == seen.flags &&
           element.resource_id == seen.resource_id && same_point(element.position, seen.position) &&
           same_point(element.second_point, seen.second_point);
}

// Compares and stores in one go: a true answer also replaces the snapshot, so asking a second time
// without a new change gives false. The state is const, yet strings_ or sprites_ is modified.
// Kinds without fields of their own answer false.
bool ElementStates::own_fields_moved(const Evaluation& state) {
    const auto kept_again = [](auto& kept, const auto& now) {
        if (now == kept) return false;
        kept = now;
        return true;
    };
    if (state.kind == ElementKind::string) {
        ORVEX_ASSERT(state.side < strings_.size(), "a string record per string");
        const auto& string = reinterpret_cast<const ELEMENT_STRING_REC&>(*state.element);
        StringSeen now{string.box_width, string.box_height, string.font_weight, string.fg_color,
                       string.bg_color};
        // Copies the raw bytes, including those after the name's terminating zero. A change there
        // alone counts as moved, but then only costs a view write that finds nothing different.
        std::memcpy(now.font_name.data(), string.font_name, now.font_name.size());
        return kept_again(strings_[state.side].seen, now);
    }
    if (state.kind == ElementKind::sprite) {
        ORVEX_ASSERT(state.side < sprites_.size(), "a record per sprite");
        const auto& sprite = reinterpret_cast<const ELEMENT_SPRITE_REC&>(*state.element);
        // The scales are held as bits so that a NaN equals itself; otherwise such a sprite would
        // count as moved on every update.
        const SpriteSeen now{std::bit_cast<uint64_t>(sprite.scale_x),
                             std::bit_cast<uint64_t>(sprite.scale_y),
                             std::bit_cast<uint64_t>(sprite.scale_0),
                             std::bit_cast<uint32_t>(sprite.texture_scale_x),
                             std::bit_cast<uint32_t>(sprite.texture_scale_y)};
        return kept_again(sprites_[state.side], now);
    }
    return false;
}

// Reads the simulation's current value into the gauge's variable, keeping the previous one in
// var_old. The slot remembers the address for an id, so the lookup is repeated only when the
// record names another variable; this depends on module_var_slot() returning a reference that
// stays valid. Call it once per variable and update: a second call would make var_old equal to
// var_value.
void ElementStates::refresh(MODULE_VAR& var, VarSlot& slot) {
    if (var.id == 0) return;
    if (slot.id != var.id) slot = {var.id, &sim_.module_var_slot(var.id)};
    var.var_old = var.var_value;
    var.var_value = *slot.value;
}

// The list must end with a record whose key is 0, since nothing else stops the walk. Active
// failures with no action are passed over, so a later one in the list can still decide.
int32_t ElementStates::failure_action(const ELEMENT_HEADER& element) const {
    if (element.failures == nullptr) return FAIL_ACTION_NONE;
    // The first active failure that does something decides.
    for (const FAILURE_RECORD* record = element.failures; record->key != 0; ++record) {
        if (record->action != FAIL_ACTION_NONE && sim_.failure_active(record->key)) {
            return record->action;
        }
    }
    return FAIL_ACTION_NONE;
}

// Two passes: the first evaluates the elements and runs their callbacks, the second writes the
// views from the results. One call counts as one tick for a needle's max_degrees_per_tick, so the
// calling rate sets how fast a limited needle turns.
void ElementStates::update() {
    // Most of the time no failure is active: no element's list is then walked.
    const bool any_failure = sim_.any_failure_active();
    for (Evaluation& state : states_) {
        // With a failure active a static image takes the full path, because the failure may stop
        // it being drawn. When the last failure ends, this branch recomputes `drawn` from the
        // flags alone and the image comes back.
        if (state.kind == ElementKind::static_image && !any_failure) {
            // Nothing to compute: of what a static image shows only whether it is drawn
            // comes from its evaluation.
            const bool drawn = (state.element->image_flags & IMAGE_HIDDEN) == 0;
            state.moved = drawn != state.drawn;
            state.drawn = drawn;
            state.updated = true;
            continue;
        }
        evaluate(state, any_failure);
    }
    // After every callback: one may change another element's record.
    for (size_t i = 0; i < states_.size(); ++i) {
        Evaluation& state = states_[i];
        ELEMENT_HEADER& element = *state.element;
        // Marks in the gauge's own record that the element has been drawn. The bit is written only
        // when missing, and hiding the element later does not clear it here.
        if (state.drawn != 0 && (element.image_flags & IMAGE_ON_SCREEN) == 0) {
            element.image_flags |= IMAGE_ON_SCREEN;
        }
        // The view is made of what the evaluation and Seen hold: while neither moved it
        // stands as it is, and while Seen stands only the evaluation's fields can move.
        bool changed = false;
        if (has_own_fields(state.kind)) {
            // Taken before the test rather than inside it: there, short-circuiting on state.moved
            // would skip storing the new snapshot, and the next update would find the same change
            // again.
            const bool own_moved = own_fields_moved(state);
            if (!state.moved && !own_moved && still_seen(element, state.seen)) continue;
            state.seen = seen_of(element);
            changed = write_view(state, views_[i]);
        } else if (still_seen(element, state.seen)) {
            if (!state.moved) continue;
            changed = write_numbers(state, views_[i]);
        } else {
            state.seen = seen_of(element);
            // Written in place: a view made afresh would be zeroed first.
            changed = write_view(state, views_[i]);
        }
        // The writers report a change only when some field really differed, so the revision stands
        // still while the view's content does. It rises by at most one per update, however many
        // fields changed.
        if (changed) ++views_[i].revision;
    }
}

// Decides the failure's effect, lets the kind's own function compute the numbers, then works out
// whether the element is drawn. A failure does not skip the callbacks: they run as usual and the
// failure is applied to their result. Freezing needs an earlier evaluation to hold on to, so on an
// element's first update it has no effect.
void ElementStates::evaluate(Evaluation& state, bool any_failure) {
    const ELEMENT_HEADER& element = *state.element;
    const int32_t action = any_failure ? failure_action(element) : FAIL_ACTION_NONE;
    const Failure failure{action == FAIL_ACTION_FREEZE && state.updated,
                          action == FAIL_ACTION_ZERO};
    bool moved = false;
    switch (state.kind) {
        case ElementKind::static_image: break;
        case ElementKind::needle: moved = evaluate_needle(state, failure); break;
        case ElementKind::string: moved = evaluate_string(state, failure); break;
        case ElementKind::slider: moved = evaluate_slider(state, failure); break;
        case ElementKind::icon: moved = evaluate_icon(state, failure); break;
        case ElementKind::moving: moved = evaluate_moving(state, failure); break;
        case ElementKind::sprite: moved = evaluate_sprite(state, failure); break;
    }
    // Worked out after the callbacks, since one may set or clear IMAGE_HIDDEN on its own record.
    // The icon test also needs the index that evaluate_icon() has just stored.
    const bool drawn = (element.image_flags & IMAGE_HIDDEN) == 0 && action != FAIL_ACTION_NO_DRAW &&
                       !(state.kind == ElementKind::icon && state.shown.icon < 0);
    // A change in `drawn` alone counts as moved; otherwise update() would skip the view and leave
    // its old drawn state.
    state.moved = moved || drawn != state.drawn;
    state.drawn = drawn;
    state.updated = true;
}

// Goes from source to value, from value to angle through the needle's nonlinearity table, and from
// there to the angle shown, which may lag behind. The angle in state.shown stays as computed; it
// is normalised only when it is written to the view.
bool ElementStates::evaluate_needle(Evaluation& state, Failure failure) {
    ORVEX_ASSERT(state.side < needles_.size(), "a table record per needle");
    auto& needle = reinterpret_cast<ELEMENT_NEEDLE_REC&>(*state.element);
    const ELEMENT_HEADER& element = needle.header;
    refresh(needle.source_var, state.slots[0]);
    const double computed = source_value(needle, needle.callback, needle.source_var);
    Numbers& shown = state.shown;
    Moved set;
    set(shown.value, failure(computed, shown.value));
    // A count past the signed range is taken as no table at all.
    const std::span<const NONLINEARITY> table(
        needle.nonlinearity, needle.nonlinearity == nullptr || needle.nonlinearity_count > INT32_MAX
                                 ? 0
                                 : static_cast<size_t>(needle.nonlinearity_count));
    // The angles of the table's points depend on the pivot, so they are computed again when the
    // table's address, its count or the pivot changes. Entries behind an unchanged address are
    // relied on to stay constant. Assigning the whole record also drops the remembered last angle,
    // which belonged to the old table.
    NeedleTable& cached = needles_[state.side];
    if (cached.table != needle.nonlinearity || cached.count != needle.nonlinearity_count ||
        cached.pivot.x != element.position.x || cached.pivot.y != element.position.y) {
        cached = {needle.nonlinearity, needle.nonlinearity_count, element.position,
                  needle_table_angles(table, element.position)};
    }
    const uint64_t value_bits = std::bit_cast<uint64_t>(shown.value);
    if (!cached.last_known || cached.last_value_bits != value_bits) {
        cached.last_angle_deg = needle_angle_deg(table, cached.angles, shown.value);
        cached.last_value_bits = value_bits;
        cached.last_known = true;
    }
    double target = finite_or(cached.last_angle_deg, shown.angle_deg);
    // The first evaluation puts the needle straight at its target; later ones turn it by at most
    // the limit. With a limit of 3, an angle of 10 and a target of 50, the difference 40 is
    // clamped to 3 and the needle shows 13, then 16 on the next update. A limit of zero or less
    // means none. While the needle catches up its angle moves even though the value stands still.
    if (needle.max_degrees_per_tick > 0 && state.updated) {
        const double limit = needle.max_degrees_per_tick;
        target = shown.angle_deg + std::clamp(target - shown.angle_deg, -limit, limit);
    }
    set(shown.angle_deg, target);
    return set.moved;
}

bool ElementStates::evaluate_string(Evaluation& state, Failure failure) {
    ORVEX_ASSERT(state.side < strings_.size(), "a string record per string");
    auto& string = reinterpret_cast<ELEMENT_STRING_REC&>(*state.element);
    for (size_t v = 0; v < std::size(string.source_var); ++v) {
        refresh(string.source_var[v], state.slots[v]);
    }
    StringState& own = strings_[state.side];
    std::vector<char>& buffer = own.buffer;
    // The buffer is cleared and the record pointed at it again before each callback, so neither
    // old text nor a pointer the callback replaced carries over. The callback delivers its text
    // through this buffer; its return value is only the element's number. Without a callback the
    // text is empty.
    std::fill(buffer.begin(), buffer.end(), '\0');
    string.string = buffer.data();
    const double computed = string.callback != nullptr ? string.callback(&string) : 0.0;
    Moved set;
    set(state.shown.value, failure(computed, state.shown.value));
    if (failure.zero) {
        set.moved = set.moved || !own.text.empty();
        own.text.clear();
        // Forgets the raw text so that it is converted again once the failure ends. Otherwise a
        // callback writing the same string as before would match raw_text, and the text cleared
        // here would stay empty.
        own.raw_text_valid = false;
    } else if (!failure.freeze) {
        // Never read past the element's maximum, whatever the callback wrote.
        const size_t limit = buffer.size() - 1;
        const std::string_view raw(buffer.data(), strnlen(buffer.data(), limit));
        // Converted only when the raw bytes differ from the last ones converted. A frozen string
        // does not get here and so keeps the text it had.
        if (!own.raw_text_valid || raw != own.raw_text) {
            own.raw_text.assign(raw);
            own.raw_text_valid = true;
            std::string text = cp1252_to_utf8(raw);
            set.moved = set.moved || text != own.text;
            own.text = std::move(text);
        }
    }
    return set.moved;  // its value or its text
}

// The offsets are the shown values times the scales, not the freshly computed ones, so they follow
// whatever a failure made of the value. A value of 0.5 with scale 100 gives an offset of 50. They
// are computed anew on each evaluation, so a scale changed by the gauge takes effect even while
// the value stands.
bool ElementStates::evaluate_slider(Evaluation& state, Failure failure) {
    auto& slider = reinterpret_cast<ELEMENT_SLIDER_REC&>(*state.element);
    refresh(slider.source_var_x, state.slots[0]);
    refresh(slider.source_var_y, state.slots[1]);
    const double x = source_value(slider, slider.callback_x, slider.source_var_x);
    const double y = source_value(slider, slider.callback_y, slider.source_var_y);
    Numbers& shown = state.shown;
    Moved set;
    set(shown.x, failure(x, shown.x));
    set(shown.y, failure(y, shown.y));
    set(shown.dx, shown.x * slider.scale_x);
    set(shown.dy, shown.y * slider.scale_y);
    return set.moved;
}

// The index comes from the shown value and may be -1, which evaluate() takes as not drawn. A
// variable reading 1.5 with scale 2 gives 3: the fourth icon when there are at least four, none
// when there are three.
bool ElementStates::evaluate_icon(Evaluation& state, Failure failure) {
    auto& icon = reinterpret_cast<ELEMENT_ICON_REC&>(*state.element);
    refresh(icon.source_var, state.slots[0]);
    // The scale applies to a variable read; a callback's result selects as it stands.
    const double computed =
        icon.callback != nullptr ? icon.callback(&icon) : icon.source_var.var_value * icon.scale;
    Moved set;
    set(state.shown.value, failure(computed, state.shown.value));
    set(state.shown.icon, icon_index(state.shown.value, icon.num_icons));
    return set.moved;
}

// The window's bitmap is the one whose id follows the strip's. A missing size is remembered like a
// found one, so a failed lookup is not repeated on each update; evaluate_moving() then leaves the
// offset at zero.
const ElementStates::MovingSizes& ElementStates::moving_sizes(const Evaluation& state) {
    ORVEX_ASSERT(state.side < movings_.size(), "a sizes record per moving image");
    MovingSizes& sizes = movings_[state.side];
    const int32_t strip_id = state.element->resource_id;
    // A bitmap's size never changes: looked up again only for another strip.
    if (!sizes.known || sizes.strip_id != strip_id) {
        sizes.strip = bitmaps_ != nullptr ? bitmaps_->size(strip_id) : std::nullopt;
        sizes.window = bitmaps_ != nullptr ? bitmaps_->size(strip_id + 1) : std::nullopt;
        sizes.strip_id = strip_id;
        sizes.known = true;
    }
    return sizes;
}

bool ElementStates::evaluate_moving(Evaluation& state, Failure failure) {
    auto& moving = reinterpret_cast<ELEMENT_MOVING_IMAGE_REC&>(*state.element);
    refresh(moving.source_var_x, state.slots[0]);
    refresh(moving.source_var_y, state.slots[1]);
    // An axis with neither source nor callback holds parameters, not a position.
    const bool moves_x = moving.callback_x != nullptr || moving.source_var_x.id != 0;
    const bool moves_y = moving.callback_y != nullptr || moving.source_var_y.id != 0;
    // Read on both axes, so callbacks run before the moves_x and moves_y choice; the value of an
    // axis that does not move is dropped for zero.
    const double x = source_value(moving, moving.callback_x, moving.source_var_x);
    const double y = source_value(moving, moving.callback_y, moving.source_var_y);
    Numbers& shown = state.shown;
    Moved set;
    set(shown.x, moves_x ? failure(x, shown.x) : 0.0);
    set(shown.y, moves_y ? failure(y, shown.y) : 0.0);
    const MovingSizes& sizes = moving_sizes(state);
    const std::optional<BitmapSize>& strip = sizes.strip;
    const std::optional<BitmapSize>& window = sizes.window;
    // Maps the value's place between lo and hi to how far the strip is shifted back behind its
    // window. With a range of 0 to 10, a strip of 300 pixels and a window of 100, the value 5
    // gives t = 0.5 and an offset of -100. Values outside the range stop at its ends, and lo may
    // be above hi, which reverses the travel. An empty range would divide by zero, and a strip no
    // larger than its window has nowhere to go: both give 0. A NaN passes through the clamp and is
    // caught after it.
    const auto offset = [](double value, double lo, double hi, int strip_px, int window_px) {
        if (hi == lo || strip_px <= window_px) return 0.0;
        const double t = std::clamp((value - lo) / (hi - lo), 0.0, 1.0);
        return std::isfinite(t) ? -t * (strip_px - window_px) : 0.0;
    };
    set(shown.dx, moves_x && strip && window
                      ? offset(shown.x, moving.min_x, moving.max_x, strip->width, window->width)
                      : 0.0);
    set(shown.dy, moves_y && strip && window
                      ? offset(shown.y, moving.min_y, moving.max_y, strip->height, window->height)
                      : 0.0);
    return set.moved;
}

// Keeps the unscaled values; write_sprite() applies the scales. That is why the scales are in the
// sprite's own snapshot: a changed scale must rewrite the view even when no value moved.
bool ElementStates::evaluate_sprite(Evaluation& state, Failure failure) {
    auto& sprite = reinterpret_cast<ELEMENT_SPRITE_REC&>(*state.element);
    refresh(sprite.source_var_x, state.slots[0]);
    refresh(sprite.source_var_y, state.slots[1]);
    refresh(sprite.source_var_0, state.slots[2]);
    const double x = source_value(sprite, sprite.callback_x, sprite.source_var_x);
    const double y = source_value(sprite, sprite.callback_y, sprite.source_var_y);
    const double rotation = source_value(sprite, sprite.callback_0, sprite.source_var_0);
    Numbers& shown = state.shown;
    Moved set;
    set(shown.x, failure(x, shown.x));
    set(shown.y, failure(y, shown.y));
    set(shown.rotation, failure(rotation, shown.rotation));
    return set.moved;
}

namespace {

// Writes a view's fields, noting whether any changed; numbers compare by their bits, as
// views do.
struct ViewWriter {
    // Gathers over all the fields put through one writer, so use a fresh writer for each view.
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
    // Both sides are read only when both hold a colour: once has_value() agrees, a set `value`
    // means `field` is set too.
    void operator()(std::optional<Rgb>& field, std::optional<Rgb> value) {
        if (field.has_value() != value.has_value() ||
            (value && field->fields() != value->fields())) {
            field = value;
            changed = true;
        }
    }
    // Takes the field types without an overload above. T is deduced from both arguments, so they
    // must have the same type; callers therefore spell out conversions such as
    // std::optional<int32_t>. Doubles must not end up here, since a NaN compared with == would
    // count as changed each time.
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
        // Replacing the alternative starts from its default fields, which the caller must then
        // fill. The reference returned is good only until the variant changes alternative.
        if (!std::holds_alternative<Shown>(shows)) {
            shows.emplace<Shown>();
            changed = true;
        }
        return std::get<Shown>(shows);
    }
};

// The fields every view has.
void write_common(ViewWriter& put, const ELEMENT_HEADER& element, int level, bool drawn,
                  ElementView& view) {
    const uint32_t flags = element.image_flags & ~IMAGE_ON_SCREEN;
    put(view.level, level);
    put(view.flags, flags);
    put(view.drawn, drawn);
    put(view.light, light_of(flags));
    put(view.black_transparent, (flags & IMAGE_USE_TRANSPARENCY) != 0);
    put(view.smooth, (flags & IMAGE_BILINEAR_COLOR) != 0);
}

// The texture's id is the record's resource and the mask's is the next one. The values shift the
// texture's centre from second_point: at 128, with x = 10 and scale_x = 2, it lies at 148. The
// view also carries the unscaled values.
void write_sprite(ViewWriter& put, const ELEMENT_SPRITE_REC& sprite, double x, double y,
                  double rotation, ElementShows& shows) {
    const ELEMENT_HEADER& element = sprite.header;
    auto& shown = put.shows<SpriteView>(shows);
    put(shown.texture, element.resource_id);
    put(shown.mask, element.resource_id + 1);
    put(shown.mask_at, point(element.position));
    put(shown.texture_centre, Point{element.second_point.x + x * sprite.scale_x,
                                    element.second_point.y + y * sprite.scale_y});
    put(shown.rotation_ccw_deg, rotation * sprite.scale_0);
    // A texture scale of zero counts as not given and becomes 1.
    put(shown.texture_scale, Point{sprite.texture_scale_x != 0 ? sprite.texture_scale_x : 1.0,
                                   sprite.texture_scale_y != 0 ? sprite.texture_scale_y : 1.0});
    put(shown.x, x);
    put(shown.y, y);
    put(shown.rotation, rotation);
}

}  // namespace

// The short path for a view whose record has not changed: it writes only what an evaluation can
// move. It must name the same evaluation fields as write_view(); one added there alone would go
// stale until the record itself changed. For a static image only `drawn` is written.
bool ElementStates::write_numbers(const Evaluation& state, ElementView& view) {
    ORVEX_ASSERT(view.kind() == state.kind && !has_own_fields(state.kind),
                 "a view of its element's kind, made of Seen and the evaluation");
    const Numbers& numbers = state.shown;
    ViewWriter put;
    put(view.drawn, state.drawn);
    if (auto* needle = std::get_if<NeedleView>(&view.shows)) {
        put(needle->angle_deg, normalized_deg(numbers.angle_deg));
        put(needle->value, numbers.value);
    } else if (auto* slider = std::get_if<SliderView>(&view.shows)) {
        put(slider->x, numbers.x);
        put(slider->y, numbers.y);
        put(slider->dx, numbers.dx);
        put(slider->dy, numbers.dy);
    } else if (auto* icon = std::get_if<IconView>(&view.shows)) {
        // The base id may come from the snapshot because update() has just found it equal to the
        // record's.
        put(icon->bitmap, numbers.icon < 0
                              ? std::nullopt
                              : std::optional<int32_t>(state.seen.resource_id + numbers.icon));
        put(icon->icon, numbers.icon);
        put(icon->value, numbers.value);
    } else if (auto* moving = std::get_if<MovingView>(&view.shows)) {
        put(moving->x, numbers.x);
        put(moving->y, numbers.y);
        put(moving->offset, Point{numbers.dx, numbers.dy});
    }
    return put.changed;
}

// Writes all of a view's fields from the record and the last evaluation, and tells whether any
// differed. It does not refresh the snapshots: callers store `seen` and call own_fields_moved()
// beforehand. Strings go to their own function, as their text and font name live in strings_.
bool ElementStates::write_view(const Evaluation& state, ElementView& view) {
    ORVEX_ASSERT(&view >= views_.data() && &view < views_.data() + views_.size(),
                 "one view per element");
    if (state.kind == ElementKind::string) return write_string_view(state, view);
    const ELEMENT_HEADER& element = *state.element;
    const Numbers& numbers = state.shown;
    ViewWriter put;
    write_common(put, element, state.level, state.drawn, view);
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
            put(shown.angle_deg, normalized_deg(numbers.angle_deg));
            put(shown.value, numbers.value);
            break;
        }
        case ElementKind::slider: {
            auto& shown = put.shows<SliderView>(view.shows);
            put(shown.bitmap, element.resource_id);
            put(shown.at, at);
            put(shown.x, numbers.x);
            put(shown.y, numbers.y);
            put(shown.dx, numbers.dx);
            put(shown.dy, numbers.dy);
            break;
        }
        case ElementKind::icon: {
            auto& shown = put.shows<IconView>(view.shows);
            put(shown.bitmap, numbers.icon < 0
                                  ? std::nullopt
                                  : std::optional<int32_t>(element.resource_id + numbers.icon));
            put(shown.at, at);
            put(shown.icon, numbers.icon);
            put(shown.value, numbers.value);
            break;
        }
        case ElementKind::moving: {
            auto& shown = put.shows<MovingView>(view.shows);
            put(shown.strip, element.resource_id);
            put(shown.window, element.resource_id + 1);
            put(shown.at, at);
            put(shown.x, numbers.x);
            put(shown.y, numbers.y);
            put(shown.offset, Point{numbers.dx, numbers.dy});
            break;
        }
        case ElementKind::sprite:
            write_sprite(put, reinterpret_cast<const ELEMENT_SPRITE_REC&>(element), numbers.x,
                         numbers.y, numbers.rotation, view.shows);
            break;
        // Returned above; the case stands only to keep the switch complete.
        case ElementKind::string: break;
    }
    ORVEX_ASSERT(view.kind() == state.kind, "a view shows its element's kind");
    return put.changed;
}

bool ElementStates::write_string_view(const Evaluation& state, ElementView& view) {
    ORVEX_ASSERT(state.side < strings_.size(), "a string record per string");
    const auto& string = reinterpret_cast<const ELEMENT_STRING_REC&>(*state.element);
    StringState& own = strings_[state.side];
    ViewWriter put;
    write_common(put, string.header, state.level, state.drawn != 0, view);
    const bool black_transparent = (string.header.image_flags & IMAGE_USE_TRANSPARENCY) != 0;
    // Must be read before shows() makes the StringView, after which it would be false every time.
    // It matters for a record with an empty font name: that equals the initial own.font_face, and
    // without `fresh` the view's face and family would not be set.
    const bool fresh = !std::holds_alternative<StringView>(view.shows);
    auto& shown = put.shows<StringView>(view.shows);
    put(shown.at, point(string.header.position));
    put(shown.width, static_cast<double>(string.box_width));
    put(shown.height, static_cast<double>(string.box_height));
    put(shown.text, own.text);
    // The face's name is converted again only when its bytes change.
    const std::string_view face(string.font_name,
                                strnlen(string.font_name, sizeof string.font_name));
    if (fresh || face != own.font_face) {
        own.font_face.assign(face);
        put(shown.font_face, cp1252_to_utf8(face));
        // Comes after the line above because it looks up the family from the converted name just
        // stored in the view.
        put(shown.font_family, font_family_for(shown.font_face));
    }
    put(shown.bold, string.font_weight >= bold_font_weight);
    // A box 20 pixels high gives a font of 16 pixels.
    put(shown.font_px, string.box_height * font_px_per_box_px);
    put(shown.colour, rgb_of(string.fg_color));
    // No fill only when the element asks for transparency and its background is black in the low
    // 24 bits. Black without the flag, or another colour with it, is filled.
    put(shown.fill, black_transparent && (string.bg_color & 0xffffff) == 0
                        ? std::nullopt
                        : std::optional<Rgb>(rgb_of(string.bg_color)));
    put(shown.value, state.shown.value);
    ORVEX_ASSERT(view.kind() == state.kind, "a view shows its element's kind");
    return put.changed;
}

}  // namespace orvex
