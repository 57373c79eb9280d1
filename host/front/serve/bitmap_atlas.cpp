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
        const AtlasCut& cut = sized[i].cut;
        if (cut.width <= 0 || cut.height <= 0 || cut.width > max_side || cut.height > max_side)
            continue;
        order.push_back(i);
        area += double(cut.width) * cut.height;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sized[a].cut.height > sized[b].cut.height; });
    const size_t count =
        std::clamp(size_t(std::ceil(area / pixels_per_sheet)), size_t{1}, most_sheets);
    std::vector<std::vector<size_t>> dealt(count);
    std::vector<double> dealt_area(count, 0);
    for (const size_t i : order) {
        const size_t to =
            size_t(std::min_element(dealt_area.begin(), dealt_area.end()) - dealt_area.begin());
        dealt[to].push_back(i);
        dealt_area[to] += double(sized[i].cut.width) * sized[i].cut.height;
    }
    return dealt;
}

// Shelves on one sheet as wide as the widest entry or the square of its area; the sheet's
// size. What would go beyond the largest side stays without a place.
AtlasSheetSize shelve(std::span<const size_t> entries, std::vector<AtlasPlace>& places,
                      size_t sheet) {
    int widest = 1;
    double area = 0;
    for (const size_t i : entries) {
        widest = std::max(widest, places[i].cut.width);
        area += double(places[i].cut.width) * places[i].cut.height;
    }
    const int width = std::min(max_side, std::max(widest, int(std::ceil(std::sqrt(area)))));
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const size_t i : entries) {
        AtlasPlace& place = places[i];
        if (x + place.cut.width > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + place.cut.height > max_side) break;
        place.sheet = sheet;
        place.x = x;
        place.y = y;
        x += place.cut.width;
        shelf = std::max(shelf, place.cut.height);
    }
    return {width, y + shelf};
}

bool black(const uint8_t* px) { return (px[0] | px[1] | px[2]) == 0; }

// Each pixel the mean of its block, weighted by alpha (what lies beyond the bitmap counts
// as transparent); keyed, pure black counts as transparent. Only the cut's pixels.
void box_into(const RgbaImage& image, int shrink, bool keyed, const AtlasCut& cut, uint8_t* out,
              size_t out_stride) {
    const uint64_t area = uint64_t(shrink) * uint64_t(shrink);
    const int first_col = cut.x * shrink;
    const int end_col = std::min(image.width, (cut.x + cut.width) * shrink);
    std::vector<uint64_t> sums(size_t(cut.width) * 4);
    for (int row = 0; row < cut.height; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        const int last = std::min(image.height, (cut.y + row + 1) * shrink);
        for (int in_row = (cut.y + row) * shrink; in_row < last; ++in_row) {
            const uint8_t* in = image.pixel(first_col, in_row);
            for (int col = first_col; col < end_col; ++col, in += 4) {
                const uint64_t a = keyed && black(in) ? 0 : in[3];
                uint64_t* sum = &sums[size_t(col / shrink - cut.x) * 4];
                sum[0] += in[0] * a;
                sum[1] += in[1] * a;
                sum[2] += in[2] * a;
                sum[3] += a;
            }
        }
        uint8_t* to = out + size_t(row) * out_stride;
        for (int col = 0; col < cut.width; ++col, to += 4) {
            const uint64_t* sum = &sums[size_t(col) * 4];
            const uint64_t a = sum[3];
            // Rounded half up, as the page's own shrinking does.
            to[3] = uint8_t((2 * a + area) / (2 * area));
            for (int c = 0; c < 3; ++c) to[c] = a == 0 ? 0 : uint8_t((2 * sum[c] + a) / (2 * a));
        }
    }
}

bool shows(const uint8_t* px, bool keyed) { return px[3] != 0 && !(keyed && black(px)); }

}  // namespace

AtlasEntry atlas_entry(int32_t id, int shrink, bool smooth, bool keyed) {
    if (shrink <= 1) return {id, 1, AtlasFilter::as_is, keyed};
    if (!smooth) return {id, shrink, AtlasFilter::nearest, keyed};
    return {id, shrink, keyed ? AtlasFilter::box_keyed : AtlasFilter::box, keyed};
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

AtlasCut visible_cut(const RgbaImage& image, const AtlasEntry& entry) {
    int left = image.width;
    int right = -1;
    int top = image.height;
    int bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixel(0, y);
        int first = 0;
        while (first < image.width && !shows(row + size_t(first) * 4, entry.keyed)) ++first;
        if (first == image.width) continue;
        int last = image.width - 1;
        while (last > first && !shows(row + size_t(last) * 4, entry.keyed)) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    // Every shrunk pixel whose block holds one that shows (a few more than show, for the
    // nearest pixel: they are transparent, as around the cut).
    const int shrink = std::max(1, entry.shrink);
    return {left / shrink, top / shrink, right / shrink - left / shrink + 1,
            bottom / shrink - top / shrink + 1};
}

void shrink_into(const RgbaImage& image, const AtlasEntry& entry, const AtlasCut& cut, uint8_t* out,
                 size_t out_stride) {
    const int shrink = std::max(1, entry.shrink);
    // Keyed, pure black goes transparent (all zero, as the page keys).
    const auto copy = [keyed = entry.keyed](uint8_t* to, const uint8_t* from) {
        if (keyed && black(from)) {
            std::memset(to, 0, 4);
        } else {
            std::memcpy(to, from, 4);
        }
    };
    if (entry.filter == AtlasFilter::as_is || shrink == 1) {
        for (int row = 0; row < cut.height; ++row) {
            uint8_t* to = out + size_t(row) * out_stride;
            const uint8_t* from = image.pixel(cut.x, cut.y + row);
            for (int col = 0; col < cut.width; ++col)
                copy(to + size_t(col) * 4, from + size_t(col) * 4);
        }
        return;
    }
    if (entry.filter != AtlasFilter::nearest) {
        return box_into(image, shrink, entry.filter == AtlasFilter::box_keyed, cut, out,
                        out_stride);
    }
    // Nearest filtering at 1/shrink reads, for output pixel i, bitmap pixel
    // floor((i + 0.5) * shrink): the one at shrink / 2 in its block.
    const int pick = shrink / 2;
    for (int row = 0; row < cut.height; ++row) {
        uint8_t* to = out + size_t(row) * out_stride;
        const int in_row = (cut.y + row) * shrink + pick;
        for (int col = 0; col < cut.width; ++col, to += 4) {
            const int in_col = (cut.x + col) * shrink + pick;
            if (in_row < image.height && in_col < image.width) {
                copy(to, image.pixel(in_col, in_row));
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
        shrink_into(*images[i], place.entry, place.cut,
                    pixels.data() + size_t(place.y) * stride + size_t(place.x) * 4, stride);
    }
    return pixels;
}

}  // namespace orvex::serve
