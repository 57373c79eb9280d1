// Cairo's execution of the resolved steps: bitmaps in their light with black transparency,
// through their transforms and masks; strings in their fonts.
#include "host/front/draw/gauge_drawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace orvex {

namespace {

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};

void draw_text(cairo_t* cr, const TextDraw& text) {
    const double x = text.at.x;
    const double y = text.at.y;
    const double w = text.width;
    const double h = text.height;
    const auto colour = [&](const LightColour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); };
    if (text.fill) {
        colour(*text.fill);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    if (text.text.empty() || w <= 0 || h <= 0) return;
    std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, text.family.c_str());
    pango_font_description_set_weight(font, static_cast<PangoWeight>(text.weight));
    pango_font_description_set_absolute_size(font, text.font_px * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), text.text.c_str(), static_cast<int>(text.text.size()));
    int text_w = 0;
    int text_h = 0;
    pango_layout_get_pixel_size(layout.get(), &text_w, &text_h);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    colour(text.colour);
    cairo_move_to(cr, x + (w - text_w) / 2.0, y + (h - text_h) / 2.0);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

// Whether the current matrix maps pixels one to one onto the output's, only moved: within
// rounding of the products that make it (a third times three).
bool one_to_one(const cairo_matrix_t& m) {
    constexpr double slack = 1e-9;
    return std::abs(m.xx - 1) < slack && std::abs(m.yy - 1) < slack && std::abs(m.xy) < slack &&
           std::abs(m.yx) < slack;
}

bool whole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

// Sets the surface as the source at the current matrix, which it leaves as it was. Moved
// one to one onto the output, it is set at whole output pixels, the move rounded as nearest
// filtering reads it (where bilinear filtering blends, only a move already whole): the
// compositor then copies rows instead of transforming every pixel.
void set_source_surface(cairo_t* cr, cairo_surface_t* surface, cairo_filter_t filter) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (one_to_one(m) && (filter == CAIRO_FILTER_NEAREST || (whole(m.x0) && whole(m.y0)))) {
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, surface, std::floor(m.x0 + 0.5), std::floor(m.y0 + 0.5));
        cairo_set_matrix(cr, &m);  // the source stays where it was set
    } else {
        cairo_set_source_surface(cr, surface, 0, 0);
    }
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
}

void draw_bitmap(cairo_t* cr, const BitmapDraw& draw, BitmapCache& bitmaps, double output_scale) {
    const ShrinkFilter filter = draw.smooth ? ShrinkFilter::box : ShrinkFilter::nearest;
    const int shrink = shrink_for(output_scale, filter);
    const int mask_shrink = shrink_for(output_scale, ShrinkFilter::box);
    const BitmapCache::Placed placed =
        bitmaps.surface(draw.bitmap, draw.black_transparent, draw.light, shrink, filter);
    cairo_surface_t* surface = placed.surface;
    cairo_surface_t* mask = draw.mask ? bitmaps.mask(draw.mask->bitmap, mask_shrink) : nullptr;
    if (surface == nullptr || (draw.mask && mask == nullptr)) return;
    cairo_save(cr);
    // The bitmap through its transform is the source; a mask, if any, is laid in the
    // gauge's frame, and both are composited in one pass.
    cairo_matrix_t frame;
    cairo_get_matrix(cr, &frame);
    const cairo_matrix_t matrix{draw.transform.xx, draw.transform.yx, draw.transform.xy,
                                draw.transform.yy, draw.transform.x0, draw.transform.y0};
    cairo_transform(cr, &matrix);
    if (shrink > 1) cairo_scale(cr, shrink, shrink);
    if (placed.x != 0 || placed.y != 0) cairo_translate(cr, placed.x, placed.y);
    set_source_surface(cr, surface, draw.smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_matrix(cr, &frame);
    if (mask == nullptr) {
        cairo_paint(cr);
    } else if (mask_shrink > 1) {
        // A shrunk mask is read pixel for pixel: it is already filtered.
        cairo_translate(cr, draw.mask->at.x, draw.mask->at.y);
        cairo_scale(cr, mask_shrink, mask_shrink);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (one_to_one(m)) {
            // Set at whole output pixels, as the source.
            cairo_matrix_t at;
            cairo_matrix_init_translate(&at, -std::floor(m.x0 + 0.5), -std::floor(m.y0 + 0.5));
            cairo_pattern_set_matrix(pattern, &at);
            cairo_identity_matrix(cr);
        }
        cairo_mask(cr, pattern);
        cairo_pattern_destroy(pattern);
    } else {
        cairo_mask_surface(cr, mask, draw.mask->at.x, draw.mask->at.y);
    }
    cairo_restore(cr);
}

// The premultiplied ARGB of each bitmap pixel in a light, a row at a time.
class LitPixels {
public:
    LitPixels(bool black_transparent, const LightColour& light_in)
        : black_transparent_(black_transparent) {
        // A light brighter than white would carry into the next channel.
        const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
        light_ = LightColour{unit(light_in.r), unit(light_in.g), unit(light_in.b)};
        // Each channel's lit value, once per level rather than once per pixel: this
        // conversion is most of a snapshot's work. Opaque pixels (every 24-bit bitmap's)
        // read the table; a pixel with its own alpha is premultiplied first.
        for (int level = 0; level < 256; ++level) {
            lit_[0][level] = static_cast<uint8_t>(std::lround(level * light_.r));
            lit_[1][level] = static_cast<uint8_t>(std::lround(level * light_.g));
            lit_[2][level] = static_cast<uint8_t>(std::lround(level * light_.b));
        }
    }

    [[nodiscard]] uint32_t operator()(const uint8_t* in) const {
        const uint8_t alpha = in[3];
        if ((black_transparent_ && (in[0] | in[1] | in[2]) == 0) || alpha == 0) {
            return 0;  // premultiplied: transparent is all zero
        }
        if (alpha == 0xff) {
            return 0xff000000u | static_cast<uint32_t>(lit_[0][in[0]]) << 16 |
                   static_cast<uint32_t>(lit_[1][in[1]]) << 8 | lit_[2][in[2]];
        }
        const auto premultiplied = [alpha](uint8_t level, double factor) {
            return static_cast<uint32_t>(std::lround(level * (alpha / 255.0) * factor));
        };
        return static_cast<uint32_t>(alpha) << 24 | premultiplied(in[0], light_.r) << 16 |
               premultiplied(in[1], light_.g) << 8 | premultiplied(in[2], light_.b);
    }

private:
    bool black_transparent_;
    LightColour light_;
    std::array<std::array<uint8_t, 256>, 3> lit_{};
};

// A surface of the given size and format whose pixels `fill(data, stride)` writes.
template <class Fill>
Surface made_surface(cairo_format_t format, int width, int height, Fill&& fill) {
    Surface made(cairo_image_surface_create(format, width, height));
    cairo_surface_flush(made.get());
    unsigned char* data = cairo_image_surface_get_data(made.get());
    if (data != nullptr) fill(data, cairo_image_surface_get_stride(made.get()));
    cairo_surface_mark_dirty(made.get());
    return made;
}

// Output pixels of a bitmap side shrunk that much: a partial block makes a pixel too.
int shrunk_side(int side, int shrink) { return (side + shrink - 1) / shrink; }

}  // namespace

int shrink_for(double output_px_per_bitmap_px, ShrinkFilter filter) {
    if (!(output_px_per_bitmap_px > 0) || output_px_per_bitmap_px > 0.5 + 1e-9) return 1;
    const double reduction = 1.0 / output_px_per_bitmap_px;
    constexpr double slack = 1e-6;  // a third drawn as 0.333… is still a third
    constexpr double most = 64;
    (void)filter;  // both shrink by the whole part of the reduction
    return static_cast<int>(std::clamp(std::floor(reduction + slack), 1.0, most));
}

namespace {

// Where a surface's pixels come from: a decoded bitmap, or one read where it lies.
// Each gives row y as RGBA pixels, whole or every `step`th from `first` (`count` of them).
struct ImageSource {
    const RgbaImage& image;
    [[nodiscard]] int width() const { return image.width; }
    [[nodiscard]] int height() const { return image.height; }
    const uint8_t* row(int y, std::vector<uint8_t>& /*scratch*/) const { return image.pixel(0, y); }
    const uint8_t* sampled_row(int y, int first, int step, int count,
                               std::vector<uint8_t>& scratch) const {
        scratch.resize(static_cast<size_t>(count) * 4);
        for (int i = 0; i < count; ++i) {
            std::memcpy(&scratch[static_cast<size_t>(i) * 4], image.pixel(first + i * step, y), 4);
        }
        return scratch.data();
    }
};

struct BmpSource {
    const BmpPixels& bmp;
    [[nodiscard]] int width() const { return bmp.width(); }
    [[nodiscard]] int height() const { return bmp.height(); }
    const uint8_t* row(int y, std::vector<uint8_t>& scratch) const {
        scratch.resize(static_cast<size_t>(bmp.width()) * 4);
        bmp.rgba_row(y, scratch.data());
        return scratch.data();
    }
    const uint8_t* sampled_row(int y, int first, int step, int count,
                               std::vector<uint8_t>& scratch) const {
        scratch.resize(static_cast<size_t>(count) * 4);
        bmp.rgba_sampled(y, first, step, count, scratch.data());
        return scratch.data();
    }
};

template <class Source>
Surface surface_of(const Source& bitmap, bool black_transparent, const LightColour& light,
                   int shrink, ShrinkFilter filter) {
    const LitPixels lit(black_transparent, light);
    const int bitmap_width = bitmap.width();
    const int bitmap_height = bitmap.height();
    std::vector<uint8_t> scratch;
    if (shrink <= 1) {
        return made_surface(
            CAIRO_FORMAT_ARGB32, bitmap_width, bitmap_height, [&](unsigned char* data, int stride) {
                for (int row = 0; row < bitmap_height; ++row) {
                    auto* out =
                        reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
                    const uint8_t* in = bitmap.row(row, scratch);
                    for (int col = 0; col < bitmap_width; ++col, in += 4) {
                        out[col] = lit(in);
                    }
                }
            });
    }
    const int width = shrunk_side(bitmap_width, shrink);
    const int height = shrunk_side(bitmap_height, shrink);
    if (filter == ShrinkFilter::nearest) {
        // Nearest filtering at 1/shrink reads, for output pixel i, bitmap pixel
        // floor((i + 0.5) * shrink): the one at shrink / 2 in its block. Only those are read.
        const int pick = shrink / 2;
        // The columns whose pick lies within the bitmap; those past it stay transparent.
        const int picked = std::clamp((bitmap_width - pick + shrink - 1) / shrink, 0, width);
        return made_surface(
            CAIRO_FORMAT_ARGB32, width, height, [&](unsigned char* data, int stride) {
                for (int row = 0; row < height; ++row) {
                    auto* out =
                        reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
                    const int in_row = row * shrink + pick;
                    int col = 0;
                    if (in_row < bitmap_height) {
                        const uint8_t* in =
                            bitmap.sampled_row(in_row, pick, shrink, picked, scratch);
                        for (; col < picked; ++col, in += 4) out[col] = lit(in);
                    }
                    std::fill(out + col, out + width, 0u);
                }
            });
    }
    const uint32_t area = static_cast<uint32_t>(shrink * shrink);
    return made_surface(CAIRO_FORMAT_ARGB32, width, height, [&](unsigned char* data, int stride) {
        // Per output pixel, each premultiplied channel summed over its block.
        std::vector<uint32_t> sums(static_cast<size_t>(width) * 4);
        for (int row = 0; row < height; ++row) {
            std::fill(sums.begin(), sums.end(), 0u);
            const int last = std::min(bitmap_height, (row + 1) * shrink);
            for (int in_row = row * shrink; in_row < last; ++in_row) {
                const uint8_t* in = bitmap.row(in_row, scratch);
                uint32_t* sum = sums.data();
                for (int col = 0; col < bitmap_width; sum += 4) {  // a block at a time
                    for (const int block_end = std::min(bitmap_width, col + shrink);
                         col < block_end; ++col, in += 4) {
                        const uint32_t px = lit(in);
                        sum[0] += px >> 24;
                        sum[1] += (px >> 16) & 0xff;
                        sum[2] += (px >> 8) & 0xff;
                        sum[3] += px & 0xff;
                    }
                }
            }
            auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
            for (int col = 0; col < width; ++col) {
                const uint32_t* sum = &sums[static_cast<size_t>(col) * 4];
                const auto mean = [area](uint32_t total) { return (total + area / 2) / area; };
                out[col] =
                    mean(sum[0]) << 24 | mean(sum[1]) << 16 | mean(sum[2]) << 8 | mean(sum[3]);
            }
        }
    });
}

// A bitmap's mask: seen where not black; shrunk, the share of its block that is seen.
template <class Source>
Surface mask_of(const Source& bitmap, int shrink) {
    const int bitmap_width = bitmap.width();
    const int bitmap_height = bitmap.height();
    const int width = shrunk_side(bitmap_width, shrink);
    const int height = shrunk_side(bitmap_height, shrink);
    const uint32_t area = static_cast<uint32_t>(shrink * shrink);
    std::vector<uint8_t> scratch;
    return made_surface(CAIRO_FORMAT_A8, width, height, [&](unsigned char* data, int stride) {
        std::vector<uint32_t> seen(static_cast<size_t>(width));
        for (int row = 0; row < height; ++row) {
            std::fill(seen.begin(), seen.end(), 0u);
            const int last = std::min(bitmap_height, (row + 1) * shrink);
            for (int in_row = row * shrink; in_row < last; ++in_row) {
                const uint8_t* in = bitmap.row(in_row, scratch);
                uint32_t* block = seen.data();
                for (int col = 0; col < bitmap_width; ++block) {  // a block at a time
                    for (const int block_end = std::min(bitmap_width, col + shrink);
                         col < block_end; ++col, in += 4) {
                        if ((in[0] | in[1] | in[2]) != 0) *block += 0xff;
                    }
                }
            }
            unsigned char* out = data + static_cast<ptrdiff_t>(row) * stride;
            for (int col = 0; col < width; ++col) {
                out[col] =
                    static_cast<unsigned char>((seen[static_cast<size_t>(col)] + area / 2) / area);
            }
        }
    });
}

}  // namespace

Surface make_surface(const RgbaImage& bitmap, bool black_transparent, const LightColour& light,
                     int shrink, ShrinkFilter filter) {
    return surface_of(ImageSource{bitmap}, black_transparent, light, shrink, filter);
}

namespace {

// The smallest box of an ARGB surface that holds every pixel not wholly transparent; the
// surface cut down to it, when that is smaller.
BitmapCache::Placed crop(Surface& made, Surface& kept) {
    cairo_surface_t* surface = made.get();
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; data != nullptr && y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;  // premultiplied: no alpha, nothing drawn
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0 || (left == 0 && top == 0 && right == width - 1 && bottom == height - 1)) {
        kept = std::move(made);  // nothing to cut (or nothing at all: it draws nothing anyway)
        return {kept.get(), 0, 0};
    }
    const int cut_width = right - left + 1;
    const int cut_height = bottom - top + 1;
    kept = Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cut_width, cut_height));
    cairo_surface_flush(kept.get());
    unsigned char* out = cairo_image_surface_get_data(kept.get());
    const int out_stride = cairo_image_surface_get_stride(kept.get());
    for (int y = 0; out != nullptr && y < cut_height; ++y) {
        std::memcpy(
            out + static_cast<ptrdiff_t>(y) * out_stride,
            data + static_cast<ptrdiff_t>(y + top) * stride + static_cast<ptrdiff_t>(left) * 4,
            static_cast<size_t>(cut_width) * 4);
    }
    cairo_surface_mark_dirty(kept.get());
    return {kept.get(), left, top};
}

}  // namespace

BitmapCache::Placed BitmapCache::surface(int32_t id, bool black_transparent,
                                         const LightColour& light, int shrink,
                                         ShrinkFilter filter) {
    shrink = std::max(shrink, 1);
    if (shrink == 1) filter = ShrinkFilter::box;  // the same surface either way
    const auto key = std::make_tuple(id, black_transparent, light, shrink, filter);
    if (const auto found = surfaces_.find(key); found != surfaces_.end()) {
        return {found->second.surface.get(), found->second.x, found->second.y};
    }
    // Only the surface is kept: a bitmap not decoded already is read where it lies, only
    // the pixels a shrunk surface needs, and not kept whole as well.
    Surface made;
    if (const RgbaImage* bitmap = bitmaps_.decoded(id)) {
        if (bitmap->width <= 0 || bitmap->height <= 0) return {};
        made = make_surface(*bitmap, black_transparent, light, shrink, filter);
    } else if (const std::optional<LentPixels> lent = bitmaps_.pixels(id)) {
        made = surface_of(BmpSource{lent->pixels()}, black_transparent, light, shrink, filter);
    } else {
        return {};
    }
    // Filtered, a pixel around the bitmap reads as transparent as one inside it: cut down,
    // the surface draws the same pixels and the compositor walks fewer.
    Made kept;
    const Placed placed = crop(made, kept.surface);
    kept.x = placed.x;
    kept.y = placed.y;
    surfaces_.emplace(key, std::move(kept));
    return placed;
}

cairo_surface_t* BitmapCache::mask(int32_t id, int shrink) {
    shrink = std::max(shrink, 1);
    const auto key = std::make_pair(id, shrink);
    if (const auto found = masks_.find(key); found != masks_.end()) return found->second.get();
    Surface made;
    if (const RgbaImage* bitmap = bitmaps_.decoded(id)) {
        if (bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
        made = mask_of(ImageSource{*bitmap}, shrink);
    } else if (const std::optional<LentPixels> lent = bitmaps_.pixels(id)) {
        made = mask_of(BmpSource{lent->pixels()}, shrink);
    } else {
        return nullptr;
    }
    return masks_.emplace(key, std::move(made)).first->second.get();
}

PixelBox PixelBox::united(const PixelBox& other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

PixelBox PixelBox::intersected(const PixelBox& other) const {
    const PixelBox both{std::max(left, other.left), std::max(top, other.top),
                        std::min(right, other.right), std::min(bottom, other.bottom)};
    return both.empty() ? PixelBox{} : both;
}

namespace {

// The output pixels a rectangle of w x h units at the matrix touches, widened by what a
// filter reads around it: a unit's size and then some (nearest filtering's rounding).
PixelBox bounds_of(const cairo_matrix_t& m, double w, double h) {
    std::array<std::array<double, 2>, 4> corners{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
    PixelBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (auto& [x, y] : corners) {
        cairo_matrix_transform_point(&m, &x, &y);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
    }
    const double unit = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
    const double margin = 2 + std::ceil(unit);
    if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.top) ||
        !std::isfinite(box.bottom) || !std::isfinite(margin)) {
        return {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};  // everywhere, to be safe
    }
    return {std::floor(box.left) - margin, std::floor(box.top) - margin,
            std::ceil(box.right) + margin, std::ceil(box.bottom) + margin};
}

StepBounds bitmap_bounds(const cairo_matrix_t& frame, const BitmapDraw& draw, BitmapCache& bitmaps,
                         double output_scale) {
    // As draw_bitmap reads them: the same surfaces, at the same places.
    const ShrinkFilter filter = draw.smooth ? ShrinkFilter::box : ShrinkFilter::nearest;
    const int shrink = shrink_for(output_scale, filter);
    const BitmapCache::Placed placed =
        bitmaps.surface(draw.bitmap, draw.black_transparent, draw.light, shrink, filter);
    if (placed.surface == nullptr) return {};
    cairo_matrix_t m{draw.transform.xx, draw.transform.yx, draw.transform.xy,
                     draw.transform.yy, draw.transform.x0, draw.transform.y0};
    cairo_matrix_multiply(&m, &m, &frame);
    cairo_matrix_scale(&m, shrink, shrink);
    cairo_matrix_translate(&m, placed.x, placed.y);
    // Only moved, at whole pixels or not, a surface is read the same under any clip: Cairo
    // leaves such a matrix as it is.
    StepBounds bounds{bounds_of(m, cairo_image_surface_get_width(placed.surface),
                                cairo_image_surface_get_height(placed.surface)),
                      one_to_one(m)};
    if (draw.mask) {
        const int mask_shrink = shrink_for(output_scale, ShrinkFilter::box);
        cairo_surface_t* mask = bitmaps.mask(draw.mask->bitmap, mask_shrink);
        if (mask == nullptr) return {};
        cairo_matrix_t at = frame;
        cairo_matrix_translate(&at, draw.mask->at.x, draw.mask->at.y);
        cairo_matrix_scale(&at, mask_shrink, mask_shrink);
        bounds.box = bounds.box.intersected(bounds_of(at, cairo_image_surface_get_width(mask),
                                                      cairo_image_surface_get_height(mask)));
        bounds.clip_free = bounds.clip_free && one_to_one(at);
    }
    return bounds;
}

}  // namespace

StepBounds step_bounds(const cairo_matrix_t& frame, const DrawStep& step, BitmapCache& bitmaps,
                       double output_px_per_gauge_px) {
    if (const auto* bitmap = std::get_if<BitmapDraw>(&step)) {
        return bitmap_bounds(frame, *bitmap, bitmaps, output_px_per_gauge_px);
    }
    // Text is clipped to its box, and the fill is that box; it is kept whole.
    const TextDraw& text = std::get<TextDraw>(step);
    cairo_matrix_t at = frame;
    cairo_matrix_translate(&at, text.at.x, text.at.y);
    return {bounds_of(at, text.width, text.height), false};
}

void draw_gauge(cairo_t* cr, std::span<const ElementView> elements, BitmapCache& bitmaps,
                const DrawOptions& options, double output_px_per_gauge_px) {
    for (const ElementView& element : elements) {
        if (const auto step = resolve_element(element, options, bitmaps.bitmaps())) {
            draw_step(cr, *step, bitmaps, output_px_per_gauge_px);
        }
    }
}

void draw_step(cairo_t* cr, const DrawStep& step, BitmapCache& bitmaps,
               double output_px_per_gauge_px) {
    if (const auto* bitmap = std::get_if<BitmapDraw>(&step)) {
        draw_bitmap(cr, *bitmap, bitmaps, output_px_per_gauge_px);
    } else {
        draw_text(cr, std::get<TextDraw>(step));
    }
}

void draw_element(cairo_t* cr, const ElementView& element, BitmapCache& bitmaps,
                  const DrawOptions& options) {
    if (const auto step = resolve_element(element, options, bitmaps.bitmaps())) {
        draw_step(cr, *step, bitmaps);
    }
}

}  // namespace orvex
