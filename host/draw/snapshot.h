// PNG snapshots of a running panel's windows.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "host/draw/gauge_drawing.h"
#include "host/core/cockpit.h"

namespace orvex {

struct SnapshotOptions {
    std::optional<int> window;  // a window number, or every window
    double scale = 1.0;         // output pixels per design unit
    Lighting lighting = Lighting::day;
};

// Draws the chosen windows (several are stacked, each under its title) and writes a PNG.
// Throws HostError when the window does not exist or the file cannot be written.
void write_snapshot(const Cockpit& cockpit, const SnapshotOptions& options,
                    const std::filesystem::path& png_file);

// Draws windows frame after frame, keeping each module's bitmaps ready to paint.
class PanelPainter {
public:
    Surface draw_window(const CockpitWindow& window, double scale, const DrawOptions& options);

private:
    std::map<ModuleBitmaps*, BitmapCache> caches_;
};

// One window drawn once at a scale.
Surface draw_window(const CockpitWindow& window, double scale, const DrawOptions& options);

}  // namespace orvex
