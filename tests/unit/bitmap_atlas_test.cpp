// The atlas's shrinking as the page draws shrunk bitmaps, and its packing.
#include "host/front/serve/bitmap_atlas.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvex::serve {
namespace {

// A 3x2 bitmap: an opaque red, a black, a half-transparent white; below, blue, a fully
// transparent pixel and green.
RgbaImage fixture() {
    return {3, 2, {255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 128,
                   0, 0, 255, 255, 9, 9, 9, 0, 0, 255, 0, 255}};
}

std::vector<uint8_t> shrunk(const RgbaImage& image, AtlasEntry entry) {
    const int w = shrunk_side(image.width, entry.shrink);
    const int h = shrunk_side(image.height, entry.shrink);
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4, 0xee);
    shrink_into(image, entry, out.data(), size_t(w) * 4);
    return out;
}

TEST(BitmapAtlas, ShrinksAsThePageDrawsShrunkBitmaps) {
    const RgbaImage image = fixture();
    struct Case {
        AtlasEntry entry;
        std::vector<uint8_t> want;
    };
    const std::array cases{
        // As it is.
        Case{atlas_entry(1, 1, true, true), image.pixels},
        // The block's pixel nearest filtering reads: (1, 1) of the first 2x2 block, (2, 1)
        // of the partial one (its pick beyond the bitmap is transparent).
        Case{atlas_entry(1, 2, false, true), {9, 9, 9, 0, 0, 0, 0, 0}},
        // Means weighted by alpha over the whole block's area, beyond the bitmap counted
        // transparent: red, black and blue opaque (3 x 255 of 4 x 255); the partial block
        // the white at 128 and the green.
        Case{atlas_entry(1, 2, true, false), {85, 0, 85, 191, 85, 255, 85, 96}},
        // Keyed, the black counts transparent.
        Case{atlas_entry(1, 2, true, true), {128, 0, 128, 128, 85, 255, 85, 96}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shrunk(image, c.entry), c.want) << int(c.entry.filter) << " at " << c.entry.shrink;
    }
}

TEST(BitmapAtlas, PacksWithoutOverlapAndLeavesWhatFitsNoSheet) {
    std::vector<AtlasPlace> sized;
    for (int i = 0; i < 40; ++i) sized.push_back({{i, 1, AtlasFilter::as_is}, no_sheet, 0, 0, 30 + 7 * i, 500 - 9 * i});
    sized.push_back({{99, 1, AtlasFilter::as_is}, no_sheet, 0, 0, 20000, 4});
    const AtlasLayout layout = pack_atlas(sized);
    ASSERT_EQ(layout.places.size(), sized.size());
    EXPECT_EQ(layout.places.back().sheet, no_sheet);
    for (size_t i = 0; i + 1 < layout.places.size(); ++i) {
        const AtlasPlace& a = layout.places[i];
        ASSERT_LT(a.sheet, layout.sheets.size());
        EXPECT_EQ(a.entry.id, int(i));  // in the order given
        EXPECT_LE(a.x + a.width, layout.sheets[a.sheet].width);
        EXPECT_LE(a.y + a.height, layout.sheets[a.sheet].height);
        for (size_t j = i + 1; j + 1 < layout.places.size(); ++j) {
            const AtlasPlace& b = layout.places[j];
            if (a.sheet != b.sheet) continue;
            EXPECT_TRUE(a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height ||
                        b.y >= a.y + a.height)
                << i << " overlaps " << j;
        }
    }
}

}  // namespace
}  // namespace orvex::serve
