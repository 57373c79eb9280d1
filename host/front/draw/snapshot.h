// PNG snapshots of a running panel's windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/front/draw/gauge_drawing.h"
#include "host/core/cockpit/cockpit.h"

namespace orvex {

// The largest picture drawn, a window's or the sheet of stacked windows: this many pixels a
// side (Cairo's own limit is 32767) and this many in all (256 MiB of ARGB).
inline constexpr int max_snapshot_side_px = 16384;
inline constexpr int64_t max_snapshot_pixels = int64_t{64} << 20;

struct SnapshotOptions {
    // Which window: unset for every open window and virtual cockpit (closed_too: for every
    // one, open or not); otherwise a window's number ("2", "02"), its section ("Window02",
    // "VCockpit01") or its title, ignoring case.
    std::optional<std::string> window;
    bool closed_too = false;
    double scale = 1.0;  // output pixels per design unit
    DrawOptions draw;
};

// The lighting a panel asks for: the colours of its [Color] section over the host's own.
DrawOptions panel_draw_options(Lighting lighting, const panel::PanelColours& colours);

// The windows a choice names, open or not (unset: every open window, then every virtual
// cockpit; with closed_too the closed windows as well). Throws HostError when it names
// none, listing the windows there are.
std::vector<const CockpitWindow*> choose_windows(const Cockpit& cockpit,
                                                 const std::optional<std::string>& choice,
                                                 bool closed_too = false);

// How a window is named in messages and over its picture: "'Main Panel' (Window00)".
std::string window_label(const CockpitWindow& window);

// Draws the chosen windows (several are stacked, each under its title) and writes a PNG.
// A window too large to draw, or one that would make the sheet too large, is left out;
// the returned notes say which and why. Throws HostError when the choice names no window,
// when nothing can be drawn, or when the file cannot be written.
std::vector<std::string> write_snapshot(const Cockpit& cockpit, const SnapshotOptions& options,
                                        const std::filesystem::path& png_file);

// The revisions of every element of a window's gauges as they were last drawn.
struct DrawnRevisions {
    struct Gauge {
        std::vector<uint64_t> revisions;  // of its elements, as last drawn
        // How many of its first elements have shown the same since it was first drawn; how
        // many of them the steady picture holds (none: not drawn there yet).
        size_t steady = SIZE_MAX;
        std::optional<size_t> in_steady_picture;
        std::vector<bool> moved;        // of its elements, whether it changed at the last look
        std::vector<StepBounds> boxes;  // of its elements, where last drawn
    };
    std::vector<Gauge> gauges;  // as the window's gauges
    // The window with, in the box of each gauge alone in its box, only the ground and the
    // gauge's steady elements: drawn again, such a gauge starts from that. Drawn in the
    // picture's own pixels, so that it is the very picture a whole drawing gives.
    Surface steady_picture;
};

// Draws a cockpit's windows frame after frame, keeping each module's bitmaps ready to paint.
class PanelPainter {
public:
    explicit PanelPainter(const Cockpit& cockpit) : cockpit_(cockpit) {}

    // Throws HostError when the window at that scale is larger than the limits above.
    Surface draw_window(const CockpitWindow& window, double scale, const DrawOptions& options);
    // Draws again, into a picture of the window at that scale and in those lights, each
    // gauge that shows something else since `drawn` was taken (everything, the first time),
    // with whatever lies under and over it there; `drawn` is brought up to date. Returns
    // how many gauges were drawn again.
    size_t redraw_changed(const CockpitWindow& window, cairo_surface_t* picture, double scale,
                          const DrawOptions& options, DrawnRevisions& drawn);

private:
    // The gauge's box in whole output pixels, covering every pixel it touches.
    static PixelBox pixel_box_of(const panel::GaugeBox& box, double scale);
    // The window's panel paint, background and gauges (only those reaching into `only`).
    void paint_window(cairo_t* cr, const CockpitWindow& window, double scale,
                      const DrawOptions& options, std::optional<PixelBox> only);
    // The gauges whose elements changed since `drawn` (every gauge the first time), the
    // revisions recorded.
    std::vector<size_t> changed_gauges(const CockpitWindow& window, DrawnRevisions& drawn) const;
    // Gauge g, alone in its region, from the picture of its steady elements.
    void redraw_alone(cairo_t* cr, cairo_surface_t* picture, const CockpitWindow& window, size_t g,
                      const PixelBox& region, double scale, const DrawOptions& options,
                      DrawnRevisions& drawn);
    // Within the region, the output pixels the gauge's changed elements lay in, as last
    // drawn and as they are now, widened to the whole of each step drawn again there that
    // is not clip-free (the whole region the first time); the boxes recorded.
    PixelBox moved_box(const WindowGauge& placed, const PixelBox& region, double scale,
                       const DrawOptions& options, DrawnRevisions::Gauge& gauge);
    BitmapCache& cache_for(const WindowGauge& gauge);
    // The window's panel paint and background.
    void paint_ground(cairo_t* cr, const CockpitWindow& window, double scale,
                      const DrawOptions& options);
    // Where the drawing is clipped to, and where each element lies: those that lie
    // elsewhere are passed over (none without bounds).
    struct Within {
        std::span<const StepBounds> bounds;
        PixelBox box;
    };
    // Elements [first, last) of a placed gauge (all of them by default), in the window's
    // frame at that scale.
    void draw_placed_gauge(cairo_t* cr, const WindowGauge& gauge, double scale,
                           const DrawOptions& options, size_t first = 0, size_t last = SIZE_MAX,
                           const Within& within = {});

    const Cockpit& cockpit_;  // resolves the windows' instances
    std::map<ModuleBitmaps*, BitmapCache> caches_;
    std::map<std::tuple<const RgbaImage*, LightColour, int>, Surface> backgrounds_;
};

// One window of the cockpit drawn once at a scale.
Surface draw_window(const Cockpit& cockpit, const CockpitWindow& window, double scale,
                    const DrawOptions& options);

}  // namespace orvex
