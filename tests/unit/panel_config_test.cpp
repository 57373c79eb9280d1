// Panel configuration reading: good and bad files, module lookup and gauge boxes.
#include "host/core/panel/panel_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/loader/module_loader.h"
#include "host/core/text/utf8.h"

namespace orvex::panel {
namespace {

// One line per window: "NN Title: module!gauge@x,y[ wW][ hH][ <params>]; ...".
std::string placements(const PanelConfig& config) {
    // Flattens a parsed panel into one string, so that a case can compare windows, order,
    // positions and sizes with a single equality and a mismatch shows both layouts in full. A
    // window that lost its gauges still appears, as in "00 A:".
    std::string out;
    for (const PanelWindow& window : config.windows) {
        if (!out.empty()) out += " / ";
        // Numbers below 10 get a leading zero, matching the two digits used in the section names.
        out += (window.number < 10 ? "0" : "") + std::to_string(window.number) + " " +
               window.title + ":";
        for (const GaugePlacement& gauge : window.gauges) {
            out += " " + gauge.module + "!" + gauge.gauge + "@" + std::to_string(gauge.x) + "," +
                   std::to_string(gauge.y);
            // The size fields are optional, and an unset one leaves no trace in the text. That is
            // how a case tells a default size from a given one.
            if (gauge.width) out += " w" + std::to_string(*gauge.width);
            if (gauge.height) out += " h" + std::to_string(*gauge.height);
            // The angle brackets make the blanks of the parameter string visible: "< t50>" shows
            // that the blank after the comma was kept.
            if (!gauge.parameters.empty()) out += " <" + gauge.parameters + ">";
            out += ";";
        }
    }
    // Virtual cockpits are listed after the windows under their section name. Sizes and parameters
    // are left out here, so a case that needs those checked must use a normal window.
    for (const PanelWindow& panel : config.virtual_cockpits) {
        out += " / " + panel.section + ":";
        for (const GaugePlacement& gauge : panel.gauges) {
            out += " " + gauge.module + "!" + gauge.gauge + "@" + std::to_string(gauge.x) + "," +
                   std::to_string(gauge.y) + ";";
        }
    }
    return out;
}

struct Expected {
    int line;
    std::string fragment;  // the message contains this
};

// One input file with the layout and the diagnostics it must give. The diagnostics have to match
// in number and order, which in these cases is rising line number, so an extra message fails a
// case just as a missing one does.
struct FileCase {
    const char* what;
    std::string text;
    std::string placements;
    std::vector<Expected> diagnostics;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

// This overload sits outside the unnamed namespace because argument-dependent lookup searches the
// namespace of the type and does not follow the implicit using-directive into an unnamed one
// nested in it.
void PrintTo(const Diagnostic& d, std::ostream* os) { *os << to_string(d); }

namespace {

class PanelFile : public testing::TestWithParam<FileCase> {};

// Parsing returns a configuration even for bad input, so both halves are checked together: what
// was still placed, and which lines were reported. A fault should cost only the value, gauge or
// section it is in.
TEST_P(PanelFile, PlacesWhatItCanAndSaysWhereItCannot) {
    const FileCase& c = GetParam();
    const PanelConfig config = parse_panel_config(c.text, "panel.cfg");
    EXPECT_EQ(placements(config), c.placements);
    // The messages are joined beforehand so that a wrong count prints what was actually reported.
    std::string all;
    for (const Diagnostic& d : config.diagnostics) all += "\n  " + to_string(d);
    // This must be an ASSERT: the loop below indexes both lists with the same counter and would
    // run past the end of the shorter one.
    ASSERT_EQ(config.diagnostics.size(), c.diagnostics.size()) << all;
    for (std::size_t i = 0; i < c.diagnostics.size(); ++i) {
        const Diagnostic& d = config.diagnostics[i];
        EXPECT_EQ(d.file, "panel.cfg");
        EXPECT_EQ(d.line, c.diagnostics[i].line) << d.message;
        // Only a fragment is searched for, so a case may quote just the part of the message that
        // matters to it.
        EXPECT_NE(d.message.find(c.diagnostics[i].fragment), std::string::npos)
            << "expected '" << c.diagnostics[i].fragment << "' in: " << d.message;
    }
}

const std::string one_window =
    "[Window Titles]\n"
    "Window00=Main\n"
    "[Window00]\n"
    "size_mm=640\n";

// A gauge line is split at commas into name, x, y, width, height and parameters. The first five
// are trimmed, and the parameters stay as written, so " ; x " survives there while the same marker
// after a width starts a comment. Position is required, and a size may be empty but not 0. Windows
// count up to the first gap, so with 00, 01, 03 and 04 listed the last two are skipped; gauges go
// on past a gap, with a message at the next gauge's line. For repeated entries the first one
// holds.
INSTANTIATE_TEST_SUITE_P(
    Files, PanelFile,
    testing::Values(
        FileCase{"a gauge with only a position",
                 one_window + "gauge00=Orvex_Instr!Airspeed, 10, 20\n",
                 "00 Main: Orvex_Instr!Airspeed@10,20;",
                 {}},
        FileCase{"every gauge field, blanks trimmed",
                 one_window + "gauge00 = Orvex_Instr ! Machmeter ,  -5 ,+7, 50 , 40\n",
                 "00 Main: Orvex_Instr!Machmeter@-5,7 w50 h40;",
                 {}},
        FileCase{"CRLF line ends",
                 "[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\n"
                 "gauge00=M!A, 1, 2\r\ngauge01=M!B, 3, 4, x\r\n",
                 "00 Main: M!A@1,2;",
                 {{5, "gauge01: width must be a whole number above 0, got 'x'"}}},
        FileCase{"lone CR line ends",
                 "[Window Titles]\rWindow00=Main\r[Window00]\rgauge00=M!A, 1, 2\r",
                 "00 Main: M!A@1,2;",
                 {}},
        FileCase{"a UTF-8 byte-order mark before the first section",
                 "\xEF\xBB\xBF" + one_window + "gauge00=M!A, 1, 2\n",
                 "00 Main: M!A@1,2;",
                 {}},
        FileCase{"section names and keys in any case",
                 "[WINDOW TITLES]\nwindow00=Main\n[window00]\nGAUGE00=M!A, 1, 2\n",
                 "00 Main: M!A@1,2;",
                 {}},
        FileCase{"comments: whole lines and after values",
                 "// a panel\n; by hand\n[Window Titles] // the list\n"
                 "Window00=Main ; front\n[Window00]\n"
                 "//gauge00=M!Off, 1, 2\n"
                 "gauge00=M!A, 1, 2 // placed at its default size\n"
                 "gauge01=M!B, 3, 4, 50 ; and a width\n",
                 "00 Main: M!A@1,2; M!B@3,4 w50;",
                 {}},
        FileCase{"the parameter string is kept as written, comment markers included",
                 one_window + "gauge00=M!Radios_Toggle, 1, 2, 19, 19, // t50, c225 ; x \n" +
                     "gauge01=M!Registration, 1, 30, 150, 25,tF-ABCD r255\n",
                 "00 Main: M!Radios_Toggle@1,2 w19 h19 < // t50, c225 ; x >; "
                 "M!Registration@1,30 w150 h25 <tF-ABCD r255>;",
                 {}},
        FileCase{"empty size fields leave the default size, parameters still read",
                 one_window + "gauge00=M!A, 1, 2, , , t50\ngauge01=M!B, 1, 2, , 30\n",
                 "00 Main: M!A@1,2 < t50>; M!B@1,2 h30;",
                 {}},
        FileCase{"gauges in number order, whatever the line order",
                 one_window + "gauge01=M!B, 1, 1\ngauge00=M!A, 0, 0\n",
                 "00 Main: M!A@0,0; M!B@1,1;",
                 {}},
        FileCase{"an empty file", "", "", {{0, "no [Window Titles] section"}}},
        FileCase{"no [Window Titles] section",
                 "[Window00]\ngauge00=M!A, 1, 2\n",
                 "",
                 {{0, "no [Window Titles] section: the panel has no windows"}}},
        FileCase{"a listed window without a section is skipped, the next one read",
                 "[Window Titles]\nWindow00=Main\nWindow01=Radios\n[Window01]\n"
                 "gauge00=M!R, 1, 2\n",
                 "01 Radios: M!R@1,2;",
                 {{2, "Window00 ('Main') has no [Window00] section"}}},
        FileCase{"numbering stops at the first gap",
                 "[Window Titles]\nWindow00=A\nWindow01=B\nWindow03=D\nWindow04=E\n"
                 "[Window00]\n[Window01]\n[Window03]\n[Window04]\n",
                 "00 A: / 01 B:",
                 {{4,
                   "Window03 is skipped: windows count from Window00 up to the first gap, "
                   "and there is no Window02"},
                  {5, "Window04 is skipped"}}},
        FileCase{"a section nobody lists",
                 one_window + "[Window07]\ngauge00=M!A, 1, 2\n",
                 "00 Main:",
                 {{5, "[Window07] is not listed in [Window Titles]; skipped"}}},
        FileCase{"an overlong line costs that line only",
                 one_window + "gauge00=M!A, 1, 2, 3, 4, " + std::string(5000, 'p') + "\n" +
                     "gauge01=M!B, 5, 6\n",
                 "00 Main: M!B@5,6;",
                 {{5, "line is longer than 4096 bytes; skipped"}, {6, "there is no gauge00"}}},
        FileCase{"missing and malformed gauge fields skip that gauge only",
                 one_window + "gauge00=M!A\n"
                              "gauge01=M!B, 5\n"
                              "gauge02=Airspeed, 1, 2\n"
                              "gauge03=M!D, 1.5, 2\n"
                              "gauge04=M!E, 1, 2, 0\n"
                              "gauge05=!F, 1, 2\n"
                              "gauge06=\n"
                              "gauge07=M!H, 1, 99999999999\n"
                              "gauge08=M!Kept, 1, 2\n",
                 "00 Main: M!Kept@1,2;",
                 {{5, "gauge00: needs x and y after 'M!A'; the gauge is skipped"},
                  {6, "gauge01: needs x and y"},
                  {7, "gauge02: 'Airspeed' names no module (expected 'module!gauge')"},
                  {8, "gauge03: x must be a whole number, got '1.5'"},
                  {9, "gauge04: width must be a whole number above 0, got '0'"},
                  {10, "gauge05: '!F' needs both a module and a gauge name"},
                  {11, "gauge06: no gauge named"},
                  {12, "gauge07: y must be a whole number, got '99999999999'"}}},
        FileCase{"a module name may name a subfolder but must not walk the file system",
                 one_window + "gauge00=../../lib/evil!G, 1, 2\ngauge01=C:evil!G, 1, 2\n"
                              "gauge02=dir\\evil!G, 1, 2\ngauge03=/usr/lib/evil!G, 1, 2\n"
                              "gauge04=sub/../../evil!G, 1, 2\ngauge05=sub\\\\evil!G, 1, 2\n"
                              "gauge06=sub/evil!G, 1, 2\ngauge07=\\\\server\\evil!G, 1, 2\n",
                 "00 Main: dir\\evil!G@1,2; sub/evil!G@1,2;",
                 {{5,
                   "gauge00: module name '../../lib/evil' must name a file inside the gauges "
                   "folder (no absolute path, no '..')"},
                  {6, "gauge01: module name 'C:evil'"},
                  {8, "gauge03: module name '/usr/lib/evil'"},
                  {9, "gauge04: module name 'sub/../../evil'"},
                  {10, "gauge05: module name 'sub\\\\evil'"},
                  {12, "gauge07: module name '\\\\server\\evil'"}}},
        // Only the file's first bytes can be its byte-order mark: anywhere else it is a
        // character of the name, which is checked as it is kept, never stripped after.
        FileCase{"a byte-order mark inside a line is part of the module name",
                 one_window + "gauge00=\xEF\xBB\xBF../m!G, 1, 2\n"
                              "gauge01=\xEF\xBB\xBF/etc/m!G, 1, 2\n",
                 "00 Main: \xEF\xBB\xBF../m!G@1,2; \xEF\xBB\xBF/etc/m!G@1,2;",
                 {}},
        FileCase{"a gap in gauge numbers is noted, the gauges still placed",
                 one_window + "gauge00=M!A, 1, 2\ngauge02=M!C, 3, 4\n",
                 "00 Main: M!A@1,2; M!C@3,4;",
                 {{6, "there is no gauge01: the classic reader stops at such a gap"}}},
        FileCase{"repeats: the first holds",
                 "[Window Titles]\nWindow00=Main\nWindow00=Again\n[Window00]\n"
                 "gauge00=M!A, 1, 2\ngauge00=M!B, 3, 4\nfile=a.bmp\nFILE=b.bmp\n"
                 "[Window00]\ngauge01=M!C, 5, 6\n",
                 "00 Main: M!A@1,2;",
                 {{3, "Window00 is listed again (first at line 2); the first holds"},
                  {6, "gauge00 is given again (first at line 5)"},
                  {8, "'FILE' is given again (first at line 7)"},
                  {9, "[Window00] appears again (first at line 4); this one is skipped"}}},
        FileCase{"stray lines",
                 "title=orphan\n[Window Titles]\nWindow00=Main\njust words\nPanel=1\n"
                 "[Window00\ngauge00=M!Lost, 1, 2\n[Window00]\ngauge01 = M!A, 1, 2\n"
                 "gaugeXY=M!B, 1, 2\n=value\n",
                 "00 Main: M!A@1,2;",
                 {{1, "'title' comes before any section; skipped"},
                  {4, "expected 'key=value' or a [section] header, got 'just words'"},
                  {5, "'Panel' in [Window Titles] is not a WindowNN entry"},
                  {6, "'[Window00' is not a section header (no closing ']')"},
                  {9, "there is no gauge00"},
                  {10, "'gaugeXY' is not a gaugeNN key"},
                  {11, "no key before '='"}}},
        FileCase{"bad window values drop the value, not the window",
                 "[Window Titles]\nWindow00=Main\n[Window00]\n"
                 "size_mm=abc\nposition=9\nvisible=maybe\nident=NO_SUCH_PANEL\n"
                 "window_size=1.5,0.5\nwindow_pos=0.5\nzorder=front\nsize_mm=640,-1\n"
                 "gauge00=M!A, 1, 2\n",
                 "00 Main: M!A@1,2;",
                 {{4, "size_mm: expected a width and an optional height in millimetres"},
                  {5, "position: expected a screen grid cell from 0 to 8, got '9'"},
                  {6, "visible: expected 0 or 1, got 'maybe'"},
                  {7, "ident: expected a window number or a name such as MAIN_PANEL"},
                  {8, "window_size: expected 'width,height' as shares of the screen"},
                  {9, "window_pos: expected 'left,top' as shares of the screen"},
                  {10, "zorder: expected a whole number, got 'front'"},
                  {11, "'size_mm' is given again"}}},
        FileCase{"keys and sections this host does not use: one note for each section",
                 "[Window Titles]\nWindow00=Main\n[Window00]\nsize_mm=640\nnomenu=1\n"
                 "alpha_blend=0.5\ngauge00=M!A, 1, 2\nchild_3d=1\n[Views]\nVIEW_FORWARD_DIR=0\n"
                 "[Default View]\nX=0\n[Color]\nDay=255,255,255\nSunset=1,2,3\n",
                 "00 Main: M!A@1,2;",
                 {{5,
                   "[Window00] keys this host does not use: nomenu (line 5), alpha_blend "
                   "(line 6), child_3d (line 8)"},
                  {9,
                   "sections this host does not use: [Views] (line 9), [Default View] "
                   "(line 11)"},
                  {15, "[Color] keys this host does not use: Sunset (line 15)"}}},
        FileCase{"bad values of the newer keys drop the value, not the window",
                 "[Window Titles]\nWindow00=Main\n[Window00]\nwindow_size=0.5,\n"
                 "window_size_ratio=0\nbackground_color=0,0\nfile_0=a.bmp\nfile_1024=\n"
                 "gauge00=M!A, 1, 2\n[VCockpit01]\npixel_size=512\ntexture=$VC\n"
                 "gauge00=M!B, 3, 4\n[Color]\nDay=256,0,0\nNight=1,2,3,4\nLuminous=red\n"
                 "[VCockpit1]\n",
                 "00 Main: M!A@1,2; / VCockpit01: M!B@3,4;",
                 {{4,
                   "window_size: expected 'width,height' as shares of the screen (or one "
                   "share for both)"},
                  {5, "window_size_ratio: expected a number above 0, got '0'"},
                  {6, "background_color: expected 'red,green,blue', each 0 to 255, got '0,0'"},
                  {7, "file_0: a resolution variant names a screen width above 0"},
                  {8, "file_1024: expected a bitmap file name"},
                  {11, "pixel_size: expected 'width,height' in whole pixels, above 0, got '512'"},
                  {15, "Day: expected 'red,green,blue', each 0 to 255, got '256,0,0'"},
                  {16, "Night: expected 'red,green,blue'"},
                  {17, "Luminous: expected 'red,green,blue'"},
                  {18, "[VCockpit1] repeats virtual cockpit 01; skipped"}}},
        FileCase{"control bytes in a message are escaped",
                 one_window + "gauge00=M!A, \x01\x1b[2J, 2\n",
                 "00 Main:",
                 {{5, "x must be a whole number, got '\\x01\\x1b[2J'"}}}));

// Two windows are read side by side: the first sets many keys, the second leaves most of them out,
// so the defaults can be checked as well.
TEST(PanelWindowKeys, EveryKeyIsRead) {
    const PanelConfig config = parse_panel_config(
        "[Window Titles]\n"
        "Window00=Main Panel\n"
        "Window01=Radio Stack\n"
        "[Window00]\n"
        "file=Panel_Background.bmp\n"
        "size_mm=640,340\n"
        "position=7\n"
        "visible=1\n"
        "ident=MAIN_PANEL\n"
        "window_size=1.0,0.5\n"
        "window_pos=0.0,0.5\n"
        "zorder=2\n"
        "background_color=0,0,0\n"
        "[Window01]\n"
        "size_mm=200\n"
        "visible=0\n"
        "ident=radio_stack_panel\n"
        "[Window02]\n",
        "panel.cfg");
    ASSERT_EQ(config.windows.size(), 2u);
    // Taking references into the list is sound only because the ASSERT above has stopped the test
    // when the list is too short.
    const PanelWindow& main = config.windows[0];
    EXPECT_EQ(main.title, "Main Panel");
    // Both places are remembered, the entry in the title list and the section header, so that a
    // later message can point at either.
    EXPECT_EQ(main.title_line, 2);
    EXPECT_EQ(main.section_line, 4);
    EXPECT_EQ(main.file, "Panel_Background.bmp");
    ASSERT_TRUE(main.size_mm);
    EXPECT_EQ(main.size_mm->width_mm, 640);
    EXPECT_EQ(main.size_mm->height_mm, 340);
    EXPECT_EQ(main.position, 7);
    EXPECT_TRUE(main.visible);
    // MAIN_PANEL is number 0, so a stored ident of 0 is a real value and has to stay distinct from
    // one that was not given.
    EXPECT_EQ(main.ident, 0);
    // Both optionals are tested before the lines below dereference them.
    ASSERT_TRUE(main.window_size && main.window_pos);
    // Exact comparison is sound here, since 1.0, 0.5 and 0.0 have exact binary forms.
    EXPECT_EQ(main.window_size->width_frac, 1.0);
    EXPECT_EQ(main.window_size->height_frac, 0.5);
    EXPECT_EQ(main.window_pos->left_frac, 0.0);
    EXPECT_EQ(main.window_pos->top_frac, 0.5);
    EXPECT_EQ(main.zorder, 2);
    EXPECT_EQ(main.background_color, (Colour{0, 0, 0}));

    const PanelWindow& radios = config.windows[1];
    EXPECT_EQ(radios.number, 1);
    EXPECT_EQ(radios.size_mm->width_mm, 200);
    // With a single number in size_mm, only the width is known. The height stays unset instead of
    // being copied from the width, unlike window_size, where one share serves for both.
    EXPECT_FALSE(radios.size_mm->height_mm);
    EXPECT_FALSE(radios.visible);
    EXPECT_EQ(radios.ident, 50);
    // Keys that were not given stay unset, so code that uses them can tell an absent position or
    // zorder from one of 0.
    EXPECT_FALSE(radios.position || radios.window_size || radios.zorder);
    EXPECT_TRUE(radios.file.empty());

    ASSERT_EQ(config.diagnostics.size(), 1u);
    EXPECT_EQ(config.diagnostics[0].line, 18);  // [Window02] is listed nowhere
}

// A number is taken as it stands even when no known name has it, as with 10100. Names match in any
// case but only as a whole, which is stricter than parse_panel_ident, where text may follow the
// name.
TEST(PanelWindowKeys, IdentsByNumberAndByName) {
    EXPECT_EQ(panel_ident_by_name("GPS_PANEL"), 225);
    EXPECT_EQ(panel_ident_by_name("throttle_panel"), 10);
    EXPECT_EQ(panel_ident_by_name("MAIN_PANEL_X"), std::nullopt);  // whole names only
    const PanelConfig config =
        parse_panel_config("[Window Titles]\nWindow00=A\n[Window00]\nident=10100\n", "panel.cfg");
    // at() throws if the window was dropped, where indexing an empty list would be undefined.
    EXPECT_EQ(config.windows.at(0).ident, 10100);
}

// The conventions real aircraft panels use, in one file as such a panel writes them.
TEST(PanelWindowKeys, ClassicConventionsAreRead) {
    const PanelConfig config = parse_panel_config(
        "[Window Titles]\n"
        "Window00=Main Panel\n"
        "Window01=Mini\n"
        "Window02=GPS\n"
        "[Window00]\n"
        "file=panel.bmp\n"
        "file_1024=panel_1024.bmp\n"
        "file_640=Panel_640.BMP\n"
        "size_mm=640\n"
        "window_size_ratio=1.000\n"
        "window_size=0.5\n"
        "gauge00=orvex\\Orvex_Instr!Airspeed, 10, 10\n"
        "gauge01=orvex/Orvex_Instr!Machmeter, 120, 10\n"
        "[Window01]\n"
        "ident=MINIPANEL\n"
        "[Window02]\n"
        "ident=IDENT_GPS_PANEL\n"
        "[VCockpit01]\n"
        "file=vc.bmp\n"
        "texture=$VC01\n"
        "size_mm=512,256\n"
        "pixel_size=1024,512\n"
        "background_color=16,32,48\n"
        "gauge00=Orvex_Instr!Attitude, 0, 0, 256, 256\n"
        "[Color]\n"
        "Day=255,255,255\n"
        "Night=223,39,39\n"
        "Luminous=200,180,0\n",
        "panel.cfg");
    // No diagnostic is acceptable for this file, notes included; the loop reports each one by its
    // text instead of only a count.
    for (const Diagnostic& d : config.diagnostics) ADD_FAILURE() << to_string(d);
    ASSERT_EQ(config.windows.size(), 3u);
    const PanelWindow& main = config.windows[0];
    EXPECT_EQ(main.section, "Window00");
    EXPECT_EQ(main.file, "panel.bmp");
    EXPECT_EQ(main.file_line, 6);
    ASSERT_EQ(main.file_variants.size(), 2u);  // in order of width
    EXPECT_EQ(main.file_variants[0].width_px, 640);
    EXPECT_EQ(main.file_variants[0].file, "Panel_640.BMP");
    EXPECT_EQ(main.file_variants[0].line, 8);
    EXPECT_EQ(main.file_variants[1].width_px, 1024);
    EXPECT_EQ(main.window_size_ratio, 1.0);
    ASSERT_TRUE(main.window_size);
    // The single share in window_size=0.5 applies to both directions.
    EXPECT_EQ(main.window_size->width_frac, 0.5);
    EXPECT_EQ(main.window_size->height_frac, 0.5);
    ASSERT_EQ(main.gauges.size(), 2u);
    // The two gauges name the same subfolder with different separators. The parser keeps each
    // spelling, and finding the file is left to find_module.
    EXPECT_EQ(main.gauges[0].module, "orvex\\Orvex_Instr");
    EXPECT_EQ(main.gauges[1].module, "orvex/Orvex_Instr");
    EXPECT_EQ(config.windows[1].ident, 100);
    // The file says IDENT_GPS_PANEL; the leading IDENT_ is dropped before the name is looked up.
    EXPECT_EQ(config.windows[2].ident, 225);

    // Virtual cockpits have a list of their own and are found by section name, without an entry in
    // [Window Titles].
    ASSERT_EQ(config.virtual_cockpits.size(), 1u);
    const PanelWindow& vc = config.virtual_cockpits[0];
    EXPECT_EQ(vc.kind, WindowKind::virtual_cockpit);
    EXPECT_EQ(vc.section, "VCockpit01");
    // Since no title list covers it, a virtual cockpit takes its section name as its title.
    EXPECT_EQ(vc.title, "VCockpit01");
    EXPECT_EQ(vc.number, 1);
    EXPECT_EQ(vc.file, "vc.bmp");
    EXPECT_EQ(vc.texture, "$VC01");
    EXPECT_EQ(vc.size_mm->width_mm, 512);
    EXPECT_EQ(vc.size_mm->height_mm, 256);
    ASSERT_TRUE(vc.pixel_size);
    EXPECT_EQ(vc.pixel_size->width_px, 1024);
    EXPECT_EQ(vc.pixel_size->height_px, 512);
    EXPECT_EQ(vc.background_color, (Colour{16, 32, 48}));
    ASSERT_EQ(vc.gauges.size(), 1u);
    EXPECT_EQ(vc.gauges[0].gauge, "Attitude");
    // For a normal window these numbers would give 1024 / 512 = 2.0 units per millimetre. A
    // virtual cockpit places its gauges in the units of its own size, so the scale stays 1.0
    // whatever the bitmap measures.
    EXPECT_EQ(design_units_per_mm(vc, PixelSize{1024, 512}), 1.0);  // its own units

    EXPECT_EQ(config.colours.day, (Colour{255, 255, 255}));
    EXPECT_EQ(config.colours.night, (Colour{223, 39, 39}));
    EXPECT_EQ(config.colours.luminous, (Colour{200, 180, 0}));
}

TEST(PanelWindowKeys, UnusedKeysAreNotesNotProblems) {
    const PanelConfig config = parse_panel_config(
        "[Window Titles]\nWindow00=A\n[Window00]\nnomenu=1\n[fltsim]\nx=1\n", "panel.cfg");
    ASSERT_EQ(config.diagnostics.size(), 2u);
    for (const Diagnostic& d : config.diagnostics) {
        EXPECT_EQ(d.severity, Severity::note);
        // The severity is part of the printed text, in the form "panel.cfg:4: note: ".
        EXPECT_NE(to_string(d).find("panel.cfg:" + std::to_string(d.line) + ": note: "),
                  std::string::npos)
            << to_string(d);
    }
}

// Several names may share a number, as MINI_CONTROLS_PANEL and MINIPANEL both give 100. The table
// is spelled out here so that a changed number fails the test.
TEST(PanelWindowKeys, IdentNamesOfTheClassicHost) {
    const std::pair<const char*, int32_t> names[] = {
        {"MAIN_PANEL", 0},
        {"THROTTLE_PANEL", 10},
        {"RADIO_STACK_PANEL", 50},
        {"COMPASS_PANEL", 75},
        {"MINI_CONTROLS_PANEL", 100},
        {"MINIPANEL", 100},
        {"ANNUNCIATOR_PANEL", 125},
        {"ANNUNCIATOR2_PANEL", 150},
        {"IFR_MAIN_PANEL", 175},
        {"COLLECTIVE_PANEL", 200},
        {"GPS_PANEL", 225},
        {"OVERHEAD_PANEL", 250},
        {"IDENT_MAIN_PANEL", 0},
        {"ident_overhead_panel", 250},
        {"minipanel", 100},
    };
    for (const auto& [name, ident] : names) EXPECT_EQ(panel_ident_by_name(name), ident) << name;
    // The IDENT_ prefix is removed once at most, and what remains must be a whole known name. A
    // bare prefix leaves nothing, and a doubled one leaves IDENT_MAIN_PANEL, which is not in the
    // table itself.
    for (const char* name : {"IDENT_", "IDENT_IDENT_MAIN_PANEL", "MINI", "PANEL", ""}) {
        EXPECT_EQ(panel_ident_by_name(name), std::nullopt) << name;
    }
}

// Classic files are Windows-1252; UTF-8 when they say so with a byte-order mark or are
// valid UTF-8. Titles come out in UTF-8, gauge names and parameters in the module's
// Windows-1252, and no message carries a byte that is not UTF-8 or a control character.
TEST(PanelText, EncodingsAreReadAsTheFileIsWritten) {
    // The title and the gauge fields go separate ways on purpose: titles are text for this host,
    // while names and parameters are handed to modules that work in Windows-1252.
    struct Case {
        const char* what;
        std::string title_line;  // after "Window00="
        std::string gauge_line;  // after "gauge00=M!"
        TextEncoding encoding;
        std::string title;       // UTF-8
        std::string gauge;       // Windows-1252
        std::string parameters;  // Windows-1252
    };
    const std::string plain = "[Window Titles]\nWindow00=";
    // In the first case 0xE9 is followed by a plain t, which is not valid UTF-8, so the file is
    // read as Windows-1252, where 0x80 is the euro sign. In the second, the bytes are valid UTF-8
    // and the gauge text is converted down: the euro becomes 0x80, and the last character, which
    // has no Windows-1252 form, becomes a question mark. The unassigned byte 0x9D becomes U+FFFD
    // in the title.
    const Case cases[] = {
        {"Windows-1252", "Cockpit \xE9t\xE9 \x80", "Jauge\xE9, 1, 2, 3, 4,t\xE9",
         TextEncoding::windows_1252, "Cockpit \xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "Jauge\xE9",
         "t\xE9"},
        {"UTF-8 without a mark", "Cockpit \xC3\xA9t\xC3\xA9",
         "Jauge\xC3\xA9, 1, 2, 3, 4,"
         "t\xC3\xA9 \xE2\x82\xAC \xE2\x9C\x88",
         TextEncoding::utf8, "Cockpit \xC3\xA9t\xC3\xA9", "Jauge\xE9", "t\xE9 \x80 ?"},
        {"Windows-1252's unassigned byte", "A\x9D", "G, 1, 2", TextEncoding::windows_1252,
         "A\xEF\xBF\xBD", "G", ""},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure below, since the cases share these assertions.
        SCOPED_TRACE(c.what);
        const PanelConfig config = parse_panel_config(
            plain + c.title_line + "\n[Window00]\ngauge00=M!" + c.gauge_line + "\n", "p.cfg");
        EXPECT_EQ(config.encoding, c.encoding);
        ASSERT_EQ(config.windows.size(), 1u);
        EXPECT_EQ(config.windows[0].title, c.title);
        ASSERT_EQ(config.windows[0].gauges.size(), 1u);
        EXPECT_EQ(config.windows[0].gauges[0].gauge, c.gauge);
        EXPECT_EQ(config.windows[0].gauges[0].parameters, c.parameters);
    }
    // Here the byte-order mark settles the encoding. It must also be removed before parsing, or
    // the first line would not be seen as a section header.
    const PanelConfig marked =
        parse_panel_config("\xEF\xBB\xBF[Window Titles]\nWindow00=\xC3\xA9\n[Window00]\n", "p.cfg");
    EXPECT_EQ(marked.encoding, TextEncoding::utf8);
    EXPECT_EQ(marked.windows.at(0).title, "\xC3\xA9");
}

TEST(PanelText, MessagesAreValidUtf8WithTheUnprintableEscaped) {
    struct Case {
        const char* what;
        std::string text;
        std::string fragment;
    };
    // In the long case, 59 x's and the first two-byte letter are kept, 61 bytes in all, and the
    // second letter is cut. Counting 60 bytes instead would split the first letter and leave
    // invalid UTF-8.
    const Case cases[] = {
        {"a Windows-1252 byte decoded", "[Window Titles]\nWindow00=A\n[Window00]\nvisible=\xE9\n",
         "got '\xC3\xA9'"},
        {"a C1 control in UTF-8", "[Window Titles]\nWindow00=A\n[Window00]\nvisible=\xC2\x85x\n",
         "got '\\u{0085}x'"},
        {"a direction override",
         "[Window Titles]\nWindow00=A\n[Window00]\nvisible=\xE2\x80\xAEgpj\n",
         "got '\\u{202e}gpj'"},
        {"an escape sequence", "[Window Titles]\nWindow00=A\n[Window00]\nvisible=\x1b[31m\n",
         "got '\\x1b[31m'"},
        {"a long value cut at a character",
         "[Window Titles]\nWindow00=A\n[Window00]\nvisible=" + std::string(59, 'x') +
             "\xC3\xA9\xC3\xA9\n",
         "xx\xC3\xA9..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PanelConfig config = parse_panel_config(c.text, "p.cfg");
        // Each case has exactly one bad value, and the next line relies on that one diagnostic
        // being there.
        ASSERT_EQ(config.diagnostics.size(), 1u);
        const std::string message = to_string(config.diagnostics[0]);
        // Checked apart from the fragment, since a fragment can match while another part of the
        // message holds a broken sequence.
        EXPECT_TRUE(is_valid_utf8(message)) << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}

// A missing file is an exception, unlike bad content, which parse_panel_config reports in
// diagnostics while still returning a configuration.
TEST(PanelFileLoading, MissingFileNamesIt) {
    try {
        (void)load_panel_config("/nonexistent/panel.cfg");
        // Runs only when no exception was thrown.
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "panel configuration '/nonexistent/panel.cfg': no such file");
    }
}

TEST(PanelFileLoading, ShippedDefaultPanelReadsCleanly) {
    // The folder is a string literal supplied by the build, joined to the rest of the path by
    // literal concatenation; the test therefore reads the panel in that folder, not a copy of it.
    const PanelConfig config = load_panel_config(ORVEX_PANELS_DIR "/default/panel.cfg");
    for (const Diagnostic& d : config.diagnostics) ADD_FAILURE() << to_string(d);
    ASSERT_GE(config.windows.size(), 1u);
    const PanelWindow& main = config.windows[0];
    EXPECT_EQ(main.ident, 0);
    EXPECT_TRUE(main.visible);
    std::vector<std::string> names;
    for (const GaugePlacement& gauge : main.gauges) {
        EXPECT_EQ(gauge.module, "Orvex_Instr");
        names.push_back(gauge.gauge);
    }
    // These three gauges must be present, in any order. Further gauges may be added to the panel
    // without touching the test, as long as they come from the same module.
    for (const char* wanted : {"Airspeed", "Calibrated_Airspeed", "Machmeter"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
}

// A panel folder and a host folder with module files in them.
class ModuleFolders : public testing::Test {
protected:
    // Builds the root with panel/gauges and host below it. Files that a test puts directly in the
    // root lie outside both folders, which the tests of escaping paths depend on.
    void SetUp() override {
        // Per process and test: other builds may run these tests at the same time.
        root_ = std::filesystem::path(testing::TempDir()) /
                ("panel_config_test_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        panel_ = root_ / "panel";
        host_ = root_ / "host";
        // Process numbers are reused, so a folder left by an interrupted run could still be here
        // and its files would disturb the lookups.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(panel_ / "gauges");
        std::filesystem::create_directories(host_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The content is a single x, so such a file does not begin with the letters MZ that the
    // Windows module test writes. Here the existence of the file is what matters, not that it can
    // be loaded.
    static void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

    std::filesystem::path root_;
    std::filesystem::path panel_;
    std::filesystem::path host_;
};

// Orvex_Instr exists in both folders and the panel's copy wins, so an aircraft can bring its own
// version. The name may be given with or without .gau, and a name found nowhere gives an empty
// result, not an exception.
TEST_F(ModuleFolders, PanelGaugeFolderFirstThenBesideTheHost) {
    touch(host_ / "Orvex_Instr.gau");
    touch(host_ / "Other.gau");
    touch(panel_ / "gauges" / "Orvex_Instr.gau");
    EXPECT_EQ(find_module(panel_, host_, "Orvex_Instr"), panel_ / "gauges" / "Orvex_Instr.gau");
    EXPECT_EQ(find_module(panel_, host_, "Other"), host_ / "Other.gau");
    EXPECT_EQ(find_module(panel_, host_, "Other.gau"), host_ / "Other.gau");
    EXPECT_EQ(find_module(panel_, host_, "Missing"), std::nullopt);
}

TEST_F(ModuleFolders, CaseIsIgnoredWhenNoExactMatch) {
    // The lower-case folder made by SetUp has to go first. Otherwise it would be the exact match,
    // and the search without regard to case would not be exercised for the folder.
    std::filesystem::remove(panel_ / "gauges");
    std::filesystem::create_directories(panel_ / "Gauges");
    touch(panel_ / "Gauges" / "Orvex_Instr.GAU");
    touch(host_ / "other.gau");
    // The returned path has the spelling found on disk, which is needed to open the file on a file
    // system that distinguishes case.
    EXPECT_EQ(find_module(panel_, host_, "orvex_instr"), panel_ / "Gauges" / "Orvex_Instr.GAU");
    EXPECT_EQ(find_module(panel_, host_, "OTHER"), host_ / "other.gau");
}

TEST_F(ModuleFolders, NamesThatWalkOrAreNoFilesFindNothing) {
    // This file really exists one level above the host folder, so "../secret" would find it if the
    // name were simply joined to the path.
    touch(root_ / "secret.gau");
    // A directory whose name fits must not count as a module.
    std::filesystem::create_directories(host_ / "Folder.gau");
    for (const char* name : {"../secret", "../../secret", "gauges/../../secret", "..", "", "a\\b",
                             "C:secret", "Folder"}) {
        EXPECT_EQ(find_module(panel_, host_, name), std::nullopt) << name;
    }
    // The name check can be used without any folder, and it refuses control characters such as a
    // line feed as well as path steps.
    EXPECT_FALSE(is_safe_module_name("x\ny"));
    EXPECT_FALSE(is_safe_module_name(".."));
    EXPECT_TRUE(is_safe_module_name("Orvex_Instr"));
}

// Either separator may lead into a subfolder, below the panel's gauge folder or beside the host.
// The match ignores case in the folder part and in the extension too.
TEST_F(ModuleFolders, SubfoldersOfTheGaugeFolderAndBesideTheHost) {
    std::filesystem::create_directories(panel_ / "gauges" / "Orvex");
    std::filesystem::create_directories(host_ / "shared");
    touch(panel_ / "gauges" / "Orvex" / "Orvex_Instr.gau");
    touch(host_ / "shared" / "Other.gau");
    touch(root_ / "Outside.gau");
    const auto in_panel = panel_ / "gauges" / "Orvex" / "Orvex_Instr.gau";
    EXPECT_EQ(find_module(panel_, host_, "Orvex\\Orvex_Instr"), in_panel);
    EXPECT_EQ(find_module(panel_, host_, "Orvex/Orvex_Instr"), in_panel);
    EXPECT_EQ(find_module(panel_, host_, "orvex\\orvex_instr.GAU"), in_panel);
    EXPECT_EQ(find_module(panel_, host_, "shared\\Other"), host_ / "shared" / "Other.gau");
    // The first name climbs from gauges/Orvex to the root, where Outside.gau does exist, so the
    // refusal does not come from a missing file. A single dot is refused even though it would stay
    // inside, and a trailing separator or a bare folder names no file.
    for (const char* name : {"Orvex\\..\\..\\..\\Outside", "Orvex/./Orvex_Instr",
                             "/Orvex/Orvex_Instr", "Orvex\\", "Orvex", "Missing\\Orvex_Instr"}) {
        EXPECT_EQ(find_module(panel_, host_, name), std::nullopt) << name;
    }
}

// A window's background is a file inside the panel's folder, and nothing else.
TEST_F(ModuleFolders, BackgroundsAreConfinedToThePanelFolder) {
    std::filesystem::create_directories(panel_ / "Bitmaps");
    touch(panel_ / "Bitmaps" / "Day.bmp");
    touch(root_ / "secret.bmp");
    // One link leads out of the panel folder and one stays inside it, and the directory link leads
    // to the root. Checking the text of a name cannot tell them apart; the target has to be
    // resolved.
    std::filesystem::create_symlink(root_ / "secret.bmp", panel_ / "link_out.bmp");
    std::filesystem::create_symlink(panel_ / "Bitmaps" / "Day.bmp", panel_ / "link_in.bmp");
    std::filesystem::create_directory_symlink(root_, panel_ / "up");

    // The name in the file uses a backslash and the wrong case, yet the result is the path as it
    // is spelled on disk.
    EXPECT_EQ(find_panel_file(panel_, "bitmaps\\day.BMP"), panel_ / "Bitmaps" / "Day.bmp");
    EXPECT_EQ(find_panel_file(panel_, "Bitmaps/Day.bmp"), panel_ / "Bitmaps" / "Day.bmp");
    // The path returned is that of the link, not of its target, although the target decides
    // whether it is accepted.
    EXPECT_EQ(find_panel_file(panel_, "link_in.bmp"), panel_ / "link_in.bmp");

    // Backslash shares and drive letters count as absolute on this system too, where they could
    // otherwise pass as odd file names. The reasons differ so that the panel's author can see what
    // to correct, and link_out.bmp shows that a name without any path step can still be refused.
    const std::pair<std::string, std::string> refused[] = {
        {"/etc/passwd", "is an absolute path"},
        {"\\\\server\\share\\x.bmp", "is an absolute path"},
        {"C:\\panel.bmp", "is an absolute path"},
        {"../secret.bmp", "leads out of the panel's folder ('..')"},
        {"Bitmaps\\..\\..\\secret.bmp", "leads out of the panel's folder ('..')"},
        {"link_out.bmp", "leads outside the panel's folder through a symbolic link"},
        {"up/secret.bmp", "leads outside the panel's folder through a symbolic link"},
        {"missing.bmp", "no such file in"},
        {"Missing/Day.bmp", "no such file in"},
        {"", "names no file"},
    };
    for (const auto& [name, reason] : refused) {
        try {
            (void)find_panel_file(panel_, name);
            // Reached only if a path came back for a name that should have been refused.
            ADD_FAILURE() << name << " found";
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos)
                << name << ": " << error.what();
        }
    }
}

TEST_F(ModuleFolders, OnlyRegularFilesOfAtMostTheLimitAreRead) {
    std::ofstream(panel_ / "ten.bmp") << "0123456789";
    // The limit is inclusive: ten bytes pass with a limit of 10, and the same file is refused
    // below with a limit of 9.
    EXPECT_EQ(read_regular_file(panel_ / "ten.bmp", 10), "0123456789");
    // Opening a pipe for reading normally waits until a writer appears, and this one has no
    // writer. The type must therefore be known before a blocking read, or the test would hang.
    ASSERT_EQ(::mkfifo((panel_ / "pipe.bmp").c_str(), 0600), 0);
    // A sparse file one byte over the background limit costs no disk.
    std::ofstream(panel_ / "huge.bmp").close();
    // Resizing sets only the length, so the size check has to work from that length rather than
    // from data already read.
    std::filesystem::resize_file(panel_ / "huge.bmp", max_background_file_bytes + 1);

    // Besides files that are too large, the list has things that are no regular files. A device
    // such as /dev/zero has no end, so reading until the end of the file would never finish.
    const std::pair<std::filesystem::path, std::string> refused[] = {
        {panel_ / "ten.bmp", "is larger than"},  // with a limit of 9, below
        {panel_ / "huge.bmp", "is larger than 64 MiB"},
        {panel_ / "gauges", "is a folder, not a file"},
        {"/dev/zero", "is not a regular file"},
        {panel_ / "pipe.bmp", "is not a regular file"},
        {panel_ / "missing.bmp", "cannot be read"},
    };
    for (const auto& [file, reason] : refused) {
        // Only the ten-byte file gets the small limit; the others run with the real background
        // limit, so their reasons come from that value or from their type.
        const std::uintmax_t limit = file.filename() == "ten.bmp" ? 9 : max_background_file_bytes;
        try {
            (void)read_regular_file(file, limit);
            ADD_FAILURE() << file << " read";
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos)
                << file << ": " << error.what();
        }
    }
}

// A module file that is no gauge module costs all its gauges and is said once.
TEST_F(ModuleFolders, ABrokenModuleIsReportedOnceWithTheLinesItCosts) {
    touch(panel_ / "gauges" / "Broken.gau");
    touch(panel_ / "gauges" / "Good.gau");
    PanelConfig config = parse_panel_config(
        "[Window Titles]\nWindow00=Main\nWindow01=Other\n[Window00]\n"
        "gauge00=Broken!A, 1, 2\n"
        "gauge01=Good!A, 1, 2\n"
        "gauge02=broken!B, 1, 2\n"
        "[Window01]\n"
        "gauge00=Broken!C, 1, 2\n",
        "panel.cfg");
    // Counts how often the callback is asked about the broken file, to show that a failure is
    // remembered and not tried again for each gauge.
    int asked_broken = 0;
    // The callback stands in for loading a module and asking whether it has a gauge. It returns
    // true or false for a readable module and throws HostError for a bad one. The last argument
    // says whether this host can load Windows modules.
    drop_unknown_gauges(
        config, panel_, host_,
        [&](const std::filesystem::path& module, std::string_view) {
            if (module.filename() == "Broken.gau") {
                ++asked_broken;
                throw HostError("module '" + module.string() + "': not a gauge module");
            }
            return true;
        },
        false);
    // Three gauges in two windows use the file, one of them spelled broken in lower case, and
    // still it is asked about once.
    EXPECT_EQ(asked_broken, 1);
    // The second window keeps its place although its only gauge is gone.
    EXPECT_EQ(placements(config), "00 Main: Good!A@1,2; / 01 Other:");
    ASSERT_EQ(config.diagnostics.size(), 1u) << to_string(config.diagnostics.back());
    EXPECT_EQ(config.diagnostics[0].line, 5);
    EXPECT_EQ(config.diagnostics[0].message,
              "gauge00: module '" + (panel_ / "gauges" / "Broken.gau").string() +
                  "': not a gauge module; the gauge is skipped, and so are the gauges of this "
                  "module at lines 7, 9");
}

// Three different causes are told apart: the module lacks the gauge, the module is not found, or
// the module cannot be used. For the module that is not found, the message lists both places
// searched.
TEST_F(ModuleFolders, UnknownModulesAndGaugesAreDroppedWithTheirLine) {
    touch(host_ / "Orvex_Instr.gau");
    touch(host_ / "Broken.gau");
    PanelConfig config = parse_panel_config(
        "[Window Titles]\nWindow00=Main\n[Window00]\n"
        "gauge00=Orvex_Instr!Airspeed, 1, 2\n"
        "gauge01=Orvex_Instr!Airspeeed, 1, 2\n"
        "gauge02=Nowhere!Airspeed, 1, 2\n"
        "gauge03=Broken!Airspeed, 1, 2\n",
        "panel.cfg");
    // Parsing alone finds nothing wrong, because it checks only the form of the names. Whether the
    // modules and gauges exist is settled by the call below.
    ASSERT_TRUE(config.diagnostics.empty());
    drop_unknown_gauges(
        config, panel_, host_,
        [](const std::filesystem::path& module, std::string_view gauge) {
            if (module.filename() == "Broken.gau") {
                throw HostError("module '" + module.string() + "': not a gauge module");
            }
            return gauge == "Airspeed";
        },
        false);
    EXPECT_EQ(placements(config), "00 Main: Orvex_Instr!Airspeed@1,2;");
    // The lookup also fills in module_path for the gauges that stay, so the file found here is the
    // one to load later.
    EXPECT_EQ(config.windows[0].gauges[0].module_path, host_ / "Orvex_Instr.gau");
    const std::vector<Diagnostic> expected{
        {"panel.cfg", 5,
         "gauge01: module 'Orvex_Instr' ('" + (host_ / "Orvex_Instr.gau").string() +
             "') has no gauge 'Airspeeed'; the gauge is skipped"},
        {"panel.cfg", 6,
         "gauge02: module 'Nowhere' not found (looked in '" + (panel_ / "gauges").string() +
             "' and beside the host in '" + host_.string() + "'); the gauge is skipped"},
        {"panel.cfg", 7,
         "gauge03: module '" + (host_ / "Broken.gau").string() +
             "': not a gauge module; the gauge is skipped"},
    };
    // Whole diagnostics are compared, with file, line and severity, so the order must follow the
    // lines too.
    EXPECT_EQ(config.diagnostics, expected);
}

// A panel folder laid out for the simulator holds the Windows module: a host that cannot
// load it draws the module of that name built for its own system, from beside the host,
// and says so once; without one it says plainly why the gauges are skipped. A host that
// loads Windows modules takes the panel's own.
TEST_F(ModuleFolders, AWindowsModuleGivesWayToTheHostsOwnBuildOfIt) {
    // The letters MZ open a Windows executable, and these three bytes are enough for the file to
    // be recognised as one. Only Orvex_Instr also has a file beside the host, so the two modules
    // show the two outcomes.
    std::ofstream(panel_ / "gauges" / "Orvex_Instr.gau") << "MZ\x90";
    std::ofstream(panel_ / "gauges" / "Windows_Only.gau") << "MZ\x90";
    touch(host_ / "Orvex_Instr.gau");
    const std::string text =
        "[Window Titles]\nWindow00=Main\n[Window00]\n"
        "gauge00=Orvex_Instr!Airspeed, 1, 2\n"
        "gauge01=Orvex_Instr!Altimeter, 3, 4\n"
        "gauge02=Windows_Only!Airspeed, 5, 6\n"
        "gauge03=Windows_Only!Altimeter, 7, 8\n";
    // Accepts any gauge, so whatever is dropped below is dropped because of its module.
    const auto declares = [](const std::filesystem::path&, std::string_view) { return true; };

    PanelConfig config = parse_panel_config(text, "panel.cfg");
    drop_unknown_gauges(config, panel_, host_, declares, false);
    EXPECT_EQ(placements(config), "00 Main: Orvex_Instr!Airspeed@1,2; Orvex_Instr!Altimeter@3,4;");
    // The second gauge is checked, to show that the replacement holds for later gauges of the
    // module and not only for the one that triggered the note.
    EXPECT_EQ(config.windows[0].gauges[1].module_path, host_ / "Orvex_Instr.gau");
    const std::vector<Diagnostic> expected{
        {"panel.cfg", 4,
         "module 'Orvex_Instr' ('" + (panel_ / "gauges" / "Orvex_Instr.gau").string() +
             "') is a Windows module, which this host cannot load: its gauges are those of '" +
             (host_ / "Orvex_Instr.gau").string() + "', built for this system",
         Severity::note},
        {"panel.cfg", 6,
         "gauge02: module 'Windows_Only' ('" + (panel_ / "gauges" / "Windows_Only.gau").string() +
             "') is a Windows module, which this host cannot load, and no module of that name "
             "built for this system is beside the host in '" +
             host_.string() +
             "' to draw instead; the gauge is skipped, and so are the gauges of this module at "
             "line 7"},
    };
    EXPECT_EQ(config.diagnostics, expected);

    PanelConfig on_windows = parse_panel_config(text, "panel.cfg");
    // With true as the last argument the same files lead to no replacement and no message, and the
    // copy in the panel's folder is used.
    drop_unknown_gauges(on_windows, panel_, host_, declares, true);
    EXPECT_TRUE(on_windows.diagnostics.empty());
    EXPECT_EQ(on_windows.windows[0].gauges.at(0).module_path,
              panel_ / "gauges" / "Orvex_Instr.gau");
}

// The result is either a box or the reason why none can be worked out, so a row expects one or the
// other through the variant.
struct BoxCase {
    const char* what;
    std::optional<int32_t> width;
    std::optional<int32_t> height;
    double units_per_mm;
    double default_width_mm;
    PixelSize background;
    std::variant<GaugeBox, std::string> expected;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }

class GaugeBoxes : public testing::TestWithParam<BoxCase> {};

TEST_P(GaugeBoxes, SizesFollowTheGivenFieldsThenTheDefaults) {
    const BoxCase& c = GetParam();
    // The position is the same for all rows and must come out unchanged as 10, 20; only the size
    // depends on the row.
    GaugePlacement placement;
    placement.x = 10;
    placement.y = 20;
    placement.width = c.width;
    placement.height = c.height;
    EXPECT_EQ(place_gauge(placement, c.units_per_mm, c.default_width_mm, c.background), c.expected);
}

// Given sizes are already in design units and are not scaled: a width of 60 stays 60 at 2 units
// per millimetre. Only the default width is converted, 100 mm * 2.0 = 200. A missing side follows
// the 200 by 100 background, so a width of 60 gives a height of 30 and a height of 40 gives a
// width of 80. A zero background side leaves no ratio to divide by.
INSTANTIATE_TEST_SUITE_P(
    Placements, GaugeBoxes,
    testing::Values(
        BoxCase{"both sizes given", 50, 30, 2.0, 100, {200, 100}, GaugeBox{10, 20, 50, 30}},
        BoxCase{"default width at 2 units per mm, aspect kept",
                {},
                {},
                2.0,
                100,
                {200, 100},
                GaugeBox{10, 20, 200, 100}},
        BoxCase{"width given, aspect kept", 60, {}, 2.0, 100, {200, 100}, GaugeBox{10, 20, 60, 30}},
        BoxCase{"height given, width from the aspect",
                {},
                40,
                2.0,
                100,
                {200, 100},
                GaugeBox{10, 20, 80, 40}},
        BoxCase{"no default width",
                {},
                {},
                1.0,
                0,
                {200, 100},
                std::string("it has no default width; give one in the panel")},
        BoxCase{"a background without size cannot give a height",
                60,
                {},
                1.0,
                100,
                {0, 0},
                std::string("its background has no size to take a height from")},
        BoxCase{"nor a width",
                {},
                40,
                1.0,
                100,
                {200, 0},
                std::string("its background has no size to take a width from")}));

TEST(DesignUnits, BitmapPixelsPerMillimetreOrOne) {
    PanelWindow window;
    window.size_mm = SizeMm{640, 340};
    // Without a background file there is no bitmap to set a scale, so the size passed in is
    // ignored.
    EXPECT_EQ(design_units_per_mm(window, PixelSize{1280, 680}), 1.0);  // no file named
    window.file = "panel.bmp";
    // The scale is the bitmap's width over the panel's width in millimetres: 1280 / 640 = 2.0.
    EXPECT_EQ(design_units_per_mm(window, PixelSize{1280, 680}), 2.0);
    EXPECT_EQ(design_units_per_mm(window), 1.0);  // bitmap size not known
    window.size_mm.reset();
    // The scale needs a named file, a known bitmap size and a size in millimetres; with any one of
    // them missing, it falls back to 1.0.
    EXPECT_EQ(design_units_per_mm(window, PixelSize{1280, 680}), 1.0);
}

}  // namespace
}  // namespace orvex::panel
