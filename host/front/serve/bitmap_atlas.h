// A module's bitmaps laid out on a few sheets for the live page, each already shrunk to the
// resolution the page draws it at: a page that shows a gauge at a third of its bitmaps'
// size fetches a ninth of their pixels, and shrinks none of them itself.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/core/module_file/module_resources.h"

namespace orvex::serve {

// How a bitmap's pixels lie on a sheet. Shrunk, each pixel stands for a block of `shrink`
// bitmap pixels a side, as the page would have shrunk it: the block's pixel nearest
// filtering reads (for a bitmap drawn pixel for pixel), or the block's mean weighted by
// alpha (for one drawn smoothly, and for masks), with pure black counted transparent
// first when the bitmap is drawn so keyed (the light the page applies after either way).
enum class AtlasFilter : uint8_t { as_is = 0, nearest = 1, box_keyed = 2, box = 3 };

struct AtlasEntry {
    int32_t id = 0;
    int shrink = 1;  // 1 only with as_is
    AtlasFilter filter = AtlasFilter::as_is;
    // Drawn keyed: its pure black is as transparent as nothing, and is cut off with it.
    bool keyed = false;
    auto operator<=>(const AtlasEntry&) const = default;
};

// The entry for a bitmap drawn shrunk that much, smoothly or not, keyed or not.
AtlasEntry atlas_entry(int32_t id, int shrink, bool smooth, bool keyed);

// Pixels of a bitmap side shrunk that much: a partial block makes a pixel too.
[[nodiscard]] constexpr int shrunk_side(int side, int shrink) {
    return (side + shrink - 1) / shrink;
}

inline constexpr size_t no_sheet = ~size_t{0};

// The part of a shrunk bitmap that shows (in its pixels): what lies around it is left off
// the sheet, as the page cuts it off anyway (a needle is not the whole face's square).
struct AtlasCut {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The smallest cut of the bitmap shrunk as the entry says that holds every pixel which
// shows (not wholly transparent; not pure black when keyed); empty when none does.
AtlasCut visible_cut(const RgbaImage& image, const AtlasEntry& entry);

struct AtlasPlace {
    AtlasEntry entry;
    size_t sheet = no_sheet;
    int x = 0;
    int y = 0;
    AtlasCut cut;   // its size the place's
    int width = 0;  // the whole bitmap shrunk
    int height = 0;
};

struct AtlasSheetSize {
    int width = 0;
    int height = 0;
};

struct AtlasLayout {
    std::vector<AtlasPlace> places;
    std::vector<AtlasSheetSize> sheets;
};

// Entries of those cuts' sizes, in that order, dealt to a few sheets of about equal
// area, tallest first, each packed in shelves about as wide as it is high. An entry that
// fits no sheet (beyond the largest side a browser takes) is left at no_sheet: the page
// fetches that bitmap by itself.
AtlasLayout pack_atlas(std::span<const AtlasPlace> sized);

// A sheet's RGBA rows with each of its places drawn from its bitmap (`images`, one per
// place in order).
std::vector<uint8_t> draw_sheet(const AtlasLayout& layout, size_t sheet,
                                std::span<const RgbaImage* const> images);

// One entry's pixels: the cut of the bitmap shrunk as the entry says, keyed when it is
// (pure black all zero), as RGBA rows: what the page draws by day as it comes.
void shrink_into(const RgbaImage& image, const AtlasEntry& entry, const AtlasCut& cut, uint8_t* out,
                 size_t out_stride);

}  // namespace orvex::serve
