// Packing bitmaps on atlas sheets and shrinking them onto their places.
#include "host/front/serve/bitmap_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvex::serve {

namespace {

// No browser limit comes near; sheets of about this many pixels, a few at most.
constexpr int max_side = 16384;
constexpr double pixels_per_sheet = 1 << 20;
constexpr size_t most_sheets = 4;

// Each entry to the sheet with the least area yet, tallest first.
std::vector<std::vector<size_t>> deal(std::span<const AtlasPlace> sized) {
    double area = 0;
    std::vector<size_t> order;
    for (size_t i = 0; i < sized.size(); ++i) {
        if (sized[i].width <= 0 || sized[i].height <= 0 || sized[i].width > max_side ||
            sized[i].height > max_side) {
            continue;
        }
        order.push_back(i);
        area += double(sized[i].width) * sized[i].height;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sized[a].height > sized[b].height; });
    const size_t count = std::clamp(size_t(std::ceil(area / pixels_per_sheet)), size_t{1}, most_sheets);
    std::vector<std::vector<size_t>> dealt(count);
    std::vector<double> dealt_area(count, 0);
    for (const size_t i : order) {
        const size_t to = size_t(std::min_element(dealt_area.begin(), dealt_area.end()) - dealt_area.begin());
        dealt[to].push_back(i);
        dealt_area[to] += double(sized[i].width) * sized[i].height;
    }
    return dealt;
}

// Shelves on one sheet as wide as the widest entry or the square of its area; the sheet's
// size. What would go beyond the largest side stays without a place.
AtlasSheetSize shelve(std::span<const size_t> entries, std::vector<AtlasPlace>& places, size_t sheet) {
    int widest = 1;
    double area = 0;
    for (const size_t i : entries) {
        widest = std::max(widest, places[i].width);
        area += double(places[i].width) * places[i].height;
    }
    const int width = std::min(max_side, std::max(widest, int(std::ceil(std::sqrt(area)))));
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const size_t i : entries) {
        AtlasPlace& place = places[i];
        if (x + place.width > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + place.height > max_side) break;
        place.sheet = sheet;
        place.x = x;
        place.y = y;
        x += place.width;
        shelf = std::max(shelf, place.height);
    }
    return {width, y + shelf};
}

bool black(const uint8_t* px) { return (px[0] | px[1] | px[2]) == 0; }

// Each pixel the mean of its block, weighted by alpha (what lies beyond the bitmap counts
// as transparent); keyed, pure black counts as transparent.
void box_into(const RgbaImage& image, int shrink, bool keyed, uint8_t* out, size_t out_stride) {
    const int width = shrunk_side(image.width, shrink);
    const int height = shrunk_side(image.height, shrink);
    const uint64_t area = uint64_t(shrink) * uint64_t(shrink);
    std::vector<uint64_t> sums(size_t(width) * 4);
    for (int row = 0; row < height; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        const int last = std::min(image.height, (row + 1) * shrink);
        for (int in_row = row * shrink; in_row < last; ++in_row) {
            const uint8_t* in = image.pixel(0, in_row);
            for (int col = 0; col < image.width; ++col, in += 4) {
                const uint64_t a = keyed && black(in) ? 0 : in[3];
                uint64_t* sum = &sums[size_t(col / shrink) * 4];
                sum[0] += in[0] * a;
                sum[1] += in[1] * a;
                sum[2] += in[2] * a;
                sum[3] += a;
            }
        }
        uint8_t* to = out + size_t(row) * out_stride;
        for (int col = 0; col < width; ++col, to += 4) {
            const uint64_t* sum = &sums[size_t(col) * 4];
            const uint64_t a = sum[3];
            // Rounded half up, as the page's own shrinking does.
            to[3] = uint8_t((2 * a + area) / (2 * area));
            for (int c = 0; c < 3; ++c) to[c] = a == 0 ? 0 : uint8_t((2 * sum[c] + a) / (2 * a));
        }
    }
}

}  // namespace

AtlasEntry atlas_entry(int32_t id, int shrink, bool smooth, bool keyed) {
    if (shrink <= 1) return {id, 1, AtlasFilter::as_is};
    if (!smooth) return {id, shrink, AtlasFilter::nearest};
    return {id, shrink, keyed ? AtlasFilter::box_keyed : AtlasFilter::box};
}

AtlasLayout pack_atlas(std::span<const AtlasPlace> sized) {
    AtlasLayout layout;
    layout.places.assign(sized.begin(), sized.end());
    for (AtlasPlace& place : layout.places) place.sheet = no_sheet;
    for (const std::vector<size_t>& entries : deal(sized)) {
        if (entries.empty()) continue;
        layout.sheets.push_back(shelve(entries, layout.places, layout.sheets.size()));
    }
    return layout;
}

void shrink_into(const RgbaImage& image, const AtlasEntry& entry, uint8_t* out, size_t out_stride) {
    const int shrink = std::max(1, entry.shrink);
    if (entry.filter == AtlasFilter::as_is || shrink == 1) {
        for (int row = 0; row < image.height; ++row) {
            std::memcpy(out + size_t(row) * out_stride, image.pixel(0, row), size_t(image.width) * 4);
        }
        return;
    }
    if (entry.filter != AtlasFilter::nearest) {
        return box_into(image, shrink, entry.filter == AtlasFilter::box_keyed, out, out_stride);
    }
    // Nearest filtering at 1/shrink reads, for output pixel i, bitmap pixel
    // floor((i + 0.5) * shrink): the one at shrink / 2 in its block.
    const int pick = shrink / 2;
    const int width = shrunk_side(image.width, shrink);
    const int height = shrunk_side(image.height, shrink);
    for (int row = 0; row < height; ++row) {
        uint8_t* to = out + size_t(row) * out_stride;
        const int in_row = row * shrink + pick;
        for (int col = 0; col < width; ++col, to += 4) {
            const int in_col = col * shrink + pick;
            if (in_row < image.height && in_col < image.width) {
                std::memcpy(to, image.pixel(in_col, in_row), 4);
            } else {
                std::memset(to, 0, 4);
            }
        }
    }
}

std::vector<uint8_t> draw_sheet(const AtlasLayout& layout, size_t sheet,
                                std::span<const RgbaImage* const> images) {
    const AtlasSheetSize size = layout.sheets.at(sheet);
    std::vector<uint8_t> pixels(size_t(size.width) * size_t(size.height) * 4, 0);
    const size_t stride = size_t(size.width) * 4;
    for (size_t i = 0; i < layout.places.size() && i < images.size(); ++i) {
        const AtlasPlace& place = layout.places[i];
        if (place.sheet != sheet || images[i] == nullptr) continue;
        shrink_into(*images[i], place.entry, pixels.data() + size_t(place.y) * stride + size_t(place.x) * 4,
                    stride);
    }
    return pixels;
}

}  // namespace orvex::serve
