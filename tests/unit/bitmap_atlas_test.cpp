// The atlas's shrinking as the page draws shrunk bitmaps, and its packing.
#include "host/front/serve/bitmap_atlas.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

namespace orvex::serve {
namespace {

// A 3x2 bitmap: an opaque red, a black, a half-transparent white; below, blue, a fully
// transparent pixel and green.
RgbaImage fixture() {
    return {3, 2, {255, 0, 0,   255, 0, 0, 0, 255, 255, 255, 255, 128,
                   0,   0, 255, 255, 9, 9, 9, 0,   0,   255, 0,   255}};
}

std::vector<uint8_t> shrunk(const RgbaImage& image, AtlasEntry entry) {
    const int w = shrunk_side(image.width, entry.shrink);
    const int h = shrunk_side(image.height, entry.shrink);
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4, 0xee);
    shrink_into(image, entry, {0, 0, w, h}, out.data(), size_t(w) * 4);
    return out;
}

TEST(BitmapAtlas, ShrinksAsThePageDrawsShrunkBitmaps) {
    const RgbaImage image = fixture();
    struct Case {
        AtlasEntry entry;
        std::vector<uint8_t> want;
    };
    const std::array cases{
        // As it is; keyed, its black transparent.
        Case{atlas_entry(1, 1, true, false), image.pixels},
        Case{atlas_entry(1, 1, true, true), {255, 0, 0,   255, 0, 0, 0, 0, 255, 255, 255, 128,
                                             0,   0, 255, 255, 9, 9, 9, 0, 0,   255, 0,   255}},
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
        EXPECT_EQ(shrunk(image, c.entry), c.want)
            << int(c.entry.filter) << " at " << c.entry.shrink;
    }
}

TEST(BitmapAtlas, CutsToWhatShowsAndShrinksOnlyTheCut) {
    // A 7x5 bitmap, transparent but for an opaque grey pixel at (4, 1) and black at (1, 3).
    RgbaImage image{7, 5, std::vector<uint8_t>(7 * 5 * 4, 0)};
    const auto set = [&](int x, int y, uint8_t level) {
        uint8_t* px = image.pixels.data() + (size_t(y) * 7 + size_t(x)) * 4;
        px[0] = px[1] = px[2] = level;
        px[3] = 255;
    };
    set(4, 1, 200);
    set(1, 3, 0);
    struct Case {
        AtlasEntry entry;
        int x, y, width, height;
    };
    for (const Case& c :
         {Case{atlas_entry(1, 1, false, false), 1, 1, 4, 3},  // both show
          Case{atlas_entry(1, 1, false, true), 4, 1, 1, 1},   // keyed: the black does not
          Case{atlas_entry(1, 2, true, false), 0, 0, 3, 2},   // the blocks that hold them
          Case{atlas_entry(1, 3, true, true), 1, 0, 1, 1}}) {
        const AtlasCut cut = visible_cut(image, c.entry);
        EXPECT_EQ(std::make_tuple(cut.x, cut.y, cut.width, cut.height),
                  std::make_tuple(c.x, c.y, c.width, c.height))
            << c.entry.shrink << (c.entry.keyed ? " keyed" : "");
    }
    EXPECT_EQ(
        visible_cut(RgbaImage{2, 2, std::vector<uint8_t>(16, 0)}, atlas_entry(1, 1, false, false))
            .width,
        0);
    // The cut alone comes out, as that part of the whole shrunk.
    const AtlasEntry half = atlas_entry(1, 2, true, false);
    const std::vector<uint8_t> whole = shrunk(image, half);
    std::vector<uint8_t> cut(2 * 4);
    shrink_into(image, half, {1, 1, 2, 1}, cut.data(), 2 * 4);
    const size_t at = (size_t(1) * 4 + 1) * 4;  // (1, 1) of the 4-wide shrunk bitmap
    EXPECT_EQ(cut, std::vector<uint8_t>(whole.begin() + at, whole.begin() + at + 8));
}

TEST(BitmapAtlas, PacksWithoutOverlapAndLeavesWhatFitsNoSheet) {
    std::vector<AtlasPlace> sized;
    for (int i = 0; i < 40; ++i) {
        const int w = 30 + 7 * i;
        const int h = 500 - 9 * i;
        sized.push_back({{i, 1, AtlasFilter::as_is}, no_sheet, 0, 0, {0, 0, w, h}, w, h});
    }
    sized.push_back({{99, 1, AtlasFilter::as_is}, no_sheet, 0, 0, {0, 0, 20000, 4}, 20000, 4});
    const AtlasLayout layout = pack_atlas(sized);
    ASSERT_EQ(layout.places.size(), sized.size());
    EXPECT_EQ(layout.places.back().sheet, no_sheet);
    for (size_t i = 0; i + 1 < layout.places.size(); ++i) {
        const AtlasPlace& a = layout.places[i];
        ASSERT_LT(a.sheet, layout.sheets.size());
        EXPECT_EQ(a.entry.id, int(i));  // in the order given
        EXPECT_LE(a.x + a.cut.width, layout.sheets[a.sheet].width);
        EXPECT_LE(a.y + a.cut.height, layout.sheets[a.sheet].height);
        for (size_t j = i + 1; j + 1 < layout.places.size(); ++j) {
            const AtlasPlace& b = layout.places[j];
            if (a.sheet != b.sheet) continue;
            EXPECT_TRUE(a.x >= b.x + b.cut.width || b.x >= a.x + a.cut.width ||
                        a.y >= b.y + b.cut.height || b.y >= a.y + a.cut.height)
                << i << " overlaps " << j;
        }
    }
}

}  // namespace
}  // namespace orvex::serve
