// The classic panel configuration (panel.cfg): its windows and virtual-cockpit panels,
// their gauge placements, the panel's light, and everything that was wrong with the file,
// line by line.
//
// Format, as the classic desktop simulator writes it:
//
//   [Window Titles]
//   Window00=Main Panel            // windows count from 00 up to the first gap
//   [Window00]
//   file=panel.bmp                 // background bitmap (optional), in the panel's folder
//   file_1024=panel_1024.bmp       //   and the same picture at other resolutions
//   size_mm=640,340                // width[,height]
//   position=7                     // also: visible, ident (number or MAIN_PANEL...),
//   window_size=1.0,0.5            //   window_size (one share for both sides, or two),
//                                  //   window_size_ratio, window_pos, zorder,
//                                  //   background_color=r,g,b
//   gauge00=Orvex_Instr!Airspeed, 10, 10[, w[, h[, parameters]]]
//   [VCockpit01]                   // a panel painted on the virtual cockpit's model:
//   texture=$VC01                  //   file, size_mm, pixel_size, background_color and
//   size_mm=512,512                //   gauges as a window has
//   gauge00=sub\Module!Gauge, 0, 0  // a module may sit in a subfolder of gauges/
//   [Color]
//   Day=255,255,255                // the panel's light by day, at night on unlit parts,
//   Night=223,39,39                //   and on luminous ones
//   Luminous=223,39,39
//
// Rules this reader keeps:
// - Section names and keys are case-insensitive; keys and values are trimmed of blanks.
// - `//` and `;` start a comment anywhere on a line, with one exception: the parameter
//   string of a gauge line (everything after its fifth comma) is kept byte for byte, comment
//   markers and leading blanks included. The gauges read their own comment characters there
//   ("// t50" is a button with its command switched off, not an empty string), so cutting
//   it would change what the designer wrote.
// - LF, CRLF and lone CR line ends are accepted. Lines over max_line_bytes are reported
//   and skipped.
// - Text is Windows-1252, as classic files were written, unless the file has a UTF-8
//   byte-order mark or is valid UTF-8 throughout. Titles and file names are kept in UTF-8;
//   gauge names and parameter strings in Windows-1252, the gauge module's own encoding.
//   Messages quote the file's text with anything unprintable escaped.
// - A problem costs only what it touches: a bad value drops that value, a bad gauge line
//   that gauge, a missing section that window; each gets a diagnostic with file and line.
// - Keys and sections this host does not use are listed in one note per section (and one
//   for the sections), not one per line: the classic reader skips them silently, but a
//   designer asks why a key has no effect.
// - Gauges of a window are kept in gauge-number order (that is their drawing order); a
//   gap in gauge numbers is only noted, the gauges after it still show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/core/panel/panel_files.h"
#include "host/core/panel/panel_text.h"

namespace orvex::panel {

// Longer lines are reported and skipped rather than read.
inline constexpr std::size_t max_line_bytes = 4096;
// A panel configuration is a few kilobytes; anything this large is not one.
inline constexpr std::uintmax_t max_file_bytes = 16u * 1024u * 1024u;

// A problem costs what it touches; a note only tells.
enum class Severity { problem, note };

struct Diagnostic {
    std::string file;
    int line = 0;  // 1-based; 0 concerns the whole file
    std::string message;
    Severity severity = Severity::problem;

    bool operator==(const Diagnostic&) const = default;
};

// "file:line: message", "file:line: note: message" (no line part for line 0).
std::string to_string(const Diagnostic& diagnostic);

struct SizeMm {
    double width_mm = 0;
    std::optional<double> height_mm;
};

// window_size: the window's share of the screen.
struct ScreenSize {
    double width_frac = 0;
    double height_frac = 0;
};

// window_pos: the window's top-left corner as a share of the screen.
struct ScreenPos {
    double left_frac = 0;
    double top_frac = 0;
};

struct PixelSize {
    int32_t width_px = 0;
    int32_t height_px = 0;
};

// A colour as a panel file writes it: red, green, blue from 0 to 255.
struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    bool operator==(const Colour&) const = default;
};

// [Color]: the light on the panel by day, at night on its unlit parts, and at night on
// its luminous ones. Unset, the host's own lighting holds.
struct PanelColours {
    std::optional<Colour> day;
    std::optional<Colour> night;
    std::optional<Colour> luminous;
};

struct GaugePlacement {
    int number = 0;      // NN of gaugeNN
    int line = 0;        // source line
    std::string module;  // as written, in UTF-8, e.g. "Orvex_Instr" or "orvex\Orvex_Instr"
    std::string gauge;   // as written, in Windows-1252, e.g. "Airspeed"
    // Design units of the window (see design_units_per_mm).
    int32_t x = 0;
    int32_t y = 0;
    std::optional<int32_t> width;
    std::optional<int32_t> height;
    // Everything after the fifth comma, as written (in Windows-1252); empty when the line
    // has none.
    std::string parameters;
    // Filled by drop_unknown_gauges: the module file the placement resolved to.
    std::filesystem::path module_path;
};

// A resolution variant of a window's background: file_1024=panel_1024.bmp.
struct BackgroundVariant {
    int width_px = 0;  // the N of file_N: the screen width it was drawn for
    std::string file;  // as written, in UTF-8
    int line = 0;
};

enum class WindowKind { window, virtual_cockpit };

struct PanelWindow {
    WindowKind kind = WindowKind::window;
    int number = 0;       // NN of WindowNN or VCockpitNN
    std::string section;  // "Window00", "VCockpit01": how messages and --window name it
    std::string title;    // from [Window Titles] in UTF-8; a virtual cockpit's is its section
    int title_line = 0;
    int section_line = 0;
    std::string file;  // background bitmap as written, in UTF-8; empty when there is none
    int file_line = 0;
    std::vector<BackgroundVariant> file_variants;  // in order of width
    std::optional<SizeMm> size_mm;
    std::optional<int> position;  // 0..8: the screen grid cell, row by row from top-left
    bool visible = true;          // a window shows unless it says visible=0
    std::optional<int32_t> ident;
    std::optional<ScreenSize> window_size;
    std::optional<double> window_size_ratio;
    std::optional<ScreenPos> window_pos;
    std::optional<int32_t> zorder;
    std::optional<Colour> background_color;  // where no background bitmap covers it
    std::string texture;                     // a virtual cockpit's texture name, as written
    std::optional<PixelSize> pixel_size;     // a virtual cockpit's texture size
    std::vector<GaugePlacement> gauges;      // in gauge-number order
};

struct PanelConfig {
    std::string file;
    TextEncoding encoding = TextEncoding::utf8;
    std::vector<PanelWindow> windows;           // [WindowNN], in window-number order
    std::vector<PanelWindow> virtual_cockpits;  // [VCockpitNN], in number order
    PanelColours colours;
    std::vector<Diagnostic> diagnostics;
};

// Reads a panel configuration from text; file_name is what the diagnostics name.
PanelConfig parse_panel_config(std::string_view text, std::string_view file_name);

// Reads the file. A file that is missing, unreadable or too large throws orvex::HostError
// naming it; everything else comes back as diagnostics.
PanelConfig load_panel_config(const std::filesystem::path& path);

// The classic window identifiers by name: MAIN_PANEL 0, THROTTLE_PANEL 10,
// RADIO_STACK_PANEL 50, COMPASS_PANEL 75, MINI_CONTROLS_PANEL 100 (also MINIPANEL, the
// older name), ANNUNCIATOR_PANEL 125, ANNUNCIATOR2_PANEL 150, IFR_MAIN_PANEL 175,
// COLLECTIVE_PANEL 200, GPS_PANEL 225, OVERHEAD_PANEL 250; each also with the IDENT_
// prefix that gauge sources give them. The same numbers the panel-window buttons send, so
// a button finds the window a panel names. Case-insensitive, whole names only.
std::optional<int32_t> panel_ident_by_name(std::string_view name);

// Whether the module file declares a gauge of that name. It may throw orvex::HostError when
// the file is no gauge module; that costs the placement, not the panel.
using DeclaresGauge =
    std::function<bool(const std::filesystem::path& module, std::string_view gauge)>;

// Resolves every placement's module (filling module_path) and drops, with a diagnostic at
// its line, each placement whose module cannot be found or does not declare the gauge. A
// module file that is no gauge module is reported once, at its first placement, with the
// lines of the others it costs. Where the host cannot load Windows modules, a Windows one
// in the panel's gauge folder (a panel folder made for the simulator) gives way to the
// module of that name beside the host, said once in a note; without one, the placements
// are dropped saying so.
void drop_unknown_gauges(PanelConfig& config, const std::filesystem::path& panel_dir,
                         const std::filesystem::path& host_dir, const DeclaresGauge& declares,
                         bool windows_modules_load);

// Design units. With a background bitmap the window is designed in that bitmap's pixels
// and size_mm says how wide the bitmap is in millimetres, so a millimetre is
// bitmap width / size_mm width units. Without a bitmap nothing else gives the window a
// scale, so the window is designed in millimetres (size_mm is then its extent): 1 unit per
// millimetre. A window with a bitmap but no size_mm also counts 1 unit per millimetre, and
// so does a virtual cockpit, whose size_mm is its extent in design units.
double design_units_per_mm(const PanelWindow& window,
                           std::optional<PixelSize> background_px = std::nullopt);

// A placed gauge's box in the window's design units.
struct GaugeBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const GaugeBox&) const = default;
};

// The box a placement gets: a missing width is the gauge's default width converted with
// units_per_mm (or, when only the height is given, follows from the background's aspect);
// a missing height keeps the aspect of the gauge's background. Returns why not when the
// gauge cannot be sized (no default width, a background without size).
std::variant<GaugeBox, std::string> place_gauge(const GaugePlacement& placement,
                                                double units_per_mm, double default_width_mm,
                                                PixelSize gauge_background_px);

}  // namespace orvex::panel
