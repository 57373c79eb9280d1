// Snapshots of panel folders: output size limits, the choice of window, the background
// picture nearest the output size, virtual cockpits and the panel's own light colours.
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/front/draw/snapshot.h"
#include "tests/support/panel_folder.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

using testing_support::PanelFolder;
using testing_support::Rgb8;
using testing_support::solid_bmp;

// A loaded panel folder with no modules: windows and backgrounds only.
struct LoadedPanel {
    // Declared before the cockpit and so destroyed after it: the files are still there while the
    // cockpit is taken down.
    PanelFolder folder;
    TestCockpit test;

    // Writes the panel file but does not load it, so that a test can add its bitmaps to the folder
    // before calling load().
    explicit LoadedPanel(const std::string& panel_text) { folder.write_panel(panel_text); }
    void load() {
        test.cockpit.load_panel(folder.panel_file(), folder.host());
        // These panels are meant to load without a word, so every diagnostic, even a note, fails
        // the test; loading itself goes on.
        for (const panel::Diagnostic& d : test.cockpit.take_diagnostics()) {
            ADD_FAILURE() << panel::to_string(d);
        }
    }
};

// The colour at a point of a drawn picture (opaque pictures only).
Rgb8 pixel(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // Cairo keeps such a pixel as one native-endian word with alpha in the top byte, so shifts
    // find the channels on any byte order. The colours are stored multiplied by alpha, which is
    // why only opaque pixels give back the true colour.
    uint32_t argb = 0;
    std::memcpy(&argb, row + x * 4, 4);
    return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
            static_cast<uint8_t>(argb)};
}

// Each channel may be off by one, to allow for rounding in scaling and lighting: 201 passes for
// 200, 202 does not.
testing::AssertionResult near(Rgb8 got, Rgb8 wanted) {
    const auto off = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) > 1; };
    if (off(got.r, wanted.r) || off(got.g, wanted.g) || off(got.b, wanted.b)) {
        return testing::AssertionFailure()
               << "(" << int{got.r} << "," << int{got.g} << "," << int{got.b} << ") instead of ("
               << int{wanted.r} << "," << int{wanted.g} << "," << int{wanted.b} << ")";
    }
    return testing::AssertionSuccess();
}

std::string joined(const std::vector<std::string>& notes) {
    std::string out;
    for (const std::string& note : notes) out += note + "\n";
    return out;
}

// At scale 1 a unit of size_mm comes out as one pixel. The three large windows break the limit in
// different ways: Huge by side and by area, Wide by side alone (20000 x 10 is only 200,000
// pixels), Many pixels by area alone (80 million, with both sides under 16384).
TEST(SnapshotLimits, AWindowTooLargeIsLeftOutWithItsNameAndTheLimit) {
    LoadedPanel panel(
        "[Window Titles]\nWindow00=Small\nWindow01=Huge\nWindow02=Wide\nWindow03=Many pixels\n"
        "[Window00]\nsize_mm=40,30\n"
        "[Window01]\nsize_mm=30000,30000\n"
        "[Window02]\nsize_mm=20000,10\n"
        "[Window03]\nsize_mm=10000,8000\n");
    panel.load();
    const auto png = panel.folder.root() / "out.png";
    SnapshotOptions options;
    const std::vector<std::string> notes = write_snapshot(panel.test.cockpit, options, png);
    // Has to be an ASSERT, because the loop below reads three notes.
    ASSERT_EQ(notes.size(), 3u) << joined(notes);
    const std::array<std::string, 3> named{"'Huge' (Window01) would be 30000 x 30000 px",
                                           "'Wide' (Window02) would be 20000 x 10 px",
                                           "'Many pixels' (Window03) would be 10000 x 8000 px"};
    for (size_t i = 0; i < named.size(); ++i) {
        // rfind with position 0 can match only at the start, so this asks whether the note begins
        // with the expected text.
        EXPECT_EQ(notes[i].rfind(named[i], 0), 0u) << notes[i];
        EXPECT_NE(notes[i].find("over the limit of 16384 px a side and 64 million pixels"),
                  std::string::npos)
            << notes[i];
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(png)) << "the small window is still drawn";

    // Alone, the huge window leaves nothing to draw: an error, and no file.
    options.window = "1";
    // The first snapshot wrote this file; it has to go, or the check that no file is made would
    // find the old one.
    std::filesystem::remove(png);
    try {
        (void)write_snapshot(panel.test.cockpit, options, png);
        // Reached only when nothing was thrown. The try block stands in place of EXPECT_THROW
        // because the message is looked at too.
        ADD_FAILURE() << "drawn";
    } catch (const HostError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("nothing to draw: 'Huge' (Window01) would be", 0),
                  0u)
            << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(png));
    const Cockpit& cockpit = panel.test.cockpit;
    // draw_window keeps the limit by itself, by throwing where write_snapshot leaves a note. In
    // the second call the 40 x 30 window at scale 1000 would be 40000 px wide.
    EXPECT_THROW(draw_window(cockpit, cockpit.windows()[1], 1.0, {}), HostError);
    // A scale can make a fitting window too large, too.
    EXPECT_THROW(draw_window(cockpit, cockpit.windows()[0], 1000.0, {}), HostError);
}

// Each window fits alone, but their heights add up: two make 12000, the third would make 18000,
// past 16384. The windows before it stay on the sheet.
TEST(SnapshotLimits, TheSheetOfStackedWindowsKeepsToTheLimitToo) {
    LoadedPanel panel(
        "[Window Titles]\nWindow00=A\nWindow01=B\nWindow02=C\n"
        "[Window00]\nsize_mm=100,6000\n[Window01]\nsize_mm=100,6000\n[Window02]\nsize_mm=100,"
        "6000\n");
    panel.load();
    const auto png = panel.folder.root() / "out.png";
    const std::vector<std::string> notes = write_snapshot(panel.test.cockpit, {}, png);
    ASSERT_EQ(notes.size(), 1u) << joined(notes);
    // The whole text is compared, since it tells the user which option to use; the lines after it
    // follow that advice and expect no note.
    EXPECT_EQ(notes[0],
              "'C' (Window02) would take the sheet past the limit of 16384 px a side and 64 "
              "million pixels; it is left out (draw it alone with --window Window02)");
    SnapshotOptions alone;
    alone.window = "Window02";
    EXPECT_TRUE(write_snapshot(panel.test.cockpit, alone, png).empty());
}

TEST(SnapshotWindows, ChosenByNumberSectionOrTitle) {
    LoadedPanel panel(
        "[Window Titles]\nWindow00=Main Panel\nWindow01=Radios\n"
        "[Window00]\nsize_mm=10\n[Window01]\nsize_mm=10\n"
        "[VCockpit01]\nsize_mm=16\n[VCockpit02]\nsize_mm=16\n");
    panel.load();
    // A bare number picks a WindowNN section and leading zeros do not matter; sections and titles
    // are matched without regard to case. So "vcockpit2" finds VCockpit02 and "RADIOS" finds
    // Window01 by its title.
    const std::pair<std::string, std::string> choices[] = {{"0", "Window00"},
                                                           {"01", "Window01"},
                                                           {"Window01", "Window01"},
                                                           {"window1", "Window01"},
                                                           {"main panel", "Window00"},
                                                           {"RADIOS", "Window01"},
                                                           {"VCockpit01", "VCockpit01"},
                                                           {"vcockpit2", "VCockpit02"}};
    for (const auto& [choice, section] : choices) {
        const auto chosen = choose_windows(panel.test.cockpit, choice);
        ASSERT_EQ(chosen.size(), 1u) << choice;
        EXPECT_EQ(chosen[0]->config.section, section) << choice;
    }
    // With no choice both windows and both virtual cockpits come back.
    EXPECT_EQ(choose_windows(panel.test.cockpit, std::nullopt).size(), 4u);
    // "2" must fail although four windows exist: bare numbers do not run on into the virtual
    // cockpits.
    for (const char* none : {"2", "VCockpit03", "Window07", "Throttle"}) {
        try {
            (void)choose_windows(panel.test.cockpit, std::string(none));
            ADD_FAILURE() << none << " chosen";
        } catch (const HostError& error) {
            // The error lists what could have been chosen, a window with a title as title and
            // section, one without by its section alone.
            EXPECT_NE(std::string(error.what())
                          .find("(it has 'Main Panel' (Window00), 'Radios' (Window01), "
                                "VCockpit01, VCockpit02)"),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST(SnapshotBackgrounds, ThePictureNearestTheOutputWidthIsDrawn) {
    LoadedPanel panel(
        "[Window Titles]\nWindow00=Main\n"
        "[Window00]\nfile=base.bmp\nfile_1024=big.bmp\nfile_640=small.bmp\n");
    // The pictures' real widths decide, not the numbers in the keys: big.bmp stands under
    // file_1024 but is 80 px wide, and it is chosen when the output is 80 px.
    panel.folder.write("base.bmp", solid_bmp(40, 30, {200, 0, 0}));
    panel.folder.write("big.bmp", solid_bmp(80, 60, {0, 200, 0}));
    panel.folder.write("small.bmp", solid_bmp(20, 15, {0, 0, 200}));
    panel.load();
    const CockpitWindow& window = panel.test.cockpit.windows().at(0);
    // The window is 40 units wide, taken from base.bmp. At 1.4 the output is 56 px, 16 away from
    // 40 and 24 from 80, so base wins; at 1.6 it is 64 px and the distances change places.
    const std::pair<double, Rgb8> cases[] = {
        {1.0, {200, 0, 0}},   // 40 px: the frame's own picture
        {2.0, {0, 200, 0}},   // 80 px
        {1.4, {200, 0, 0}},   // 56 px: nearer 40 than 80
        {1.6, {0, 200, 0}},   // 64 px: nearer 80
        {0.5, {0, 0, 200}},   // 20 px
        {0.75, {200, 0, 0}},  // 30 px: as near 20 as 40, and the larger wins
    };
    for (const auto& [scale, colour] : cases) {
        const Surface drawn = draw_window(panel.test.cockpit, window, scale, {});
        // The output size follows the frame's own picture whichever one is drawn, so a change of
        // picture must not change the size.
        EXPECT_EQ(cairo_image_surface_get_width(drawn.get()), std::lround(40 * scale));
        // The point lies inside even the smallest output, 20 x 15 px.
        EXPECT_TRUE(near(pixel(drawn.get(), 5, 5), colour)) << "scale " << scale;
    }
}

// The panel's [Color] lights its unlit parts at night and everything by day; without it
// the host's own light holds (a fifth of the light at night).
TEST(SnapshotLight, ThePanelsColoursLightItsBackground) {
    struct Case {
        const char* what;
        std::string colour_section;
        Lighting lighting;
        Rgb8 expected;  // a background of (200, 100, 50)
    };
    // Light multiplies each channel as a share of 255: Day=128 turns red 200 into 200 * 128 / 255,
    // about 100, and 255 leaves a channel as it is. In the last case Night lets only red through;
    // the blue of Luminous must not show, because a background is an unlit part.
    const Case cases[] = {
        {"by day, the host's light", "", Lighting::day, {200, 100, 50}},
        {"at night, the host's light", "", Lighting::night, {40, 20, 10}},
        {"by day, the panel's", "[Color]\nDay=128,255,255\n", Lighting::day, {100, 100, 50}},
        {"at night, the panel's",
         "[Color]\nNight=255,0,0\nLuminous=0,0,255\n",
         Lighting::night,
         {200, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The section is added after [Window00]; an empty string leaves the panel without a
        // [Color] section.
        LoadedPanel panel("[Window Titles]\nWindow00=Main\n[Window00]\nfile=bg.bmp\n" +
                          c.colour_section);
        panel.folder.write("bg.bmp", solid_bmp(8, 8, {200, 100, 50}));
        panel.load();
        const DrawOptions options =
            panel_draw_options(c.lighting, panel.test.cockpit.panel_colours());
        const Cockpit& cockpit = panel.test.cockpit;
        const Surface drawn = draw_window(cockpit, cockpit.windows().at(0), 1.0, options);
        EXPECT_TRUE(near(pixel(drawn.get(), 4, 4), c.expected));
    }
    // A panel that gives no colours must leave the defaults of DrawOptions untouched, even at
    // night.
    const DrawOptions defaults = panel_draw_options(Lighting::night, {});
    EXPECT_EQ(defaults.night_unlit, DrawOptions{}.night_unlit);
    EXPECT_EQ(defaults.panel_light, DrawOptions{}.panel_light);
}

TEST(SnapshotVirtualCockpits, DrawnAsWindowsOverTheirBackgroundColour) {
    LoadedPanel panel(
        "[Window Titles]\nWindow00=Main\n[Window00]\nsize_mm=10\n"
        "[VCockpit01]\ntexture=$VC01\nsize_mm=64,32\nbackground_color=10,60,110\n"
        "[VCockpit02]\nfile=vc.bmp\nsize_mm=64,64\n");
    panel.folder.write("vc.bmp", solid_bmp(16, 16, {0, 200, 0}));
    panel.load();
    const auto& vcs = panel.test.cockpit.virtual_cockpits();
    // Has to be an ASSERT, because both entries are used below.
    ASSERT_EQ(vcs.size(), 2u);
    // This one names a texture but no picture file, so the colour alone has to fill its 64 x 32
    // units.
    const Surface filled = draw_window(panel.test.cockpit, vcs[0], 1.0, {});
    EXPECT_EQ(cairo_image_surface_get_width(filled.get()), 64);
    EXPECT_EQ(cairo_image_surface_get_height(filled.get()), 32);
    EXPECT_TRUE(near(pixel(filled.get(), 32, 16), {10, 60, 110}));
    // The 16-pixel texture stretched over the 64-unit panel.
    const Surface textured = draw_window(panel.test.cockpit, vcs[1], 1.0, {});
    // The point (60, 60) lies well outside 16 x 16, so it is green only if the picture was
    // stretched and not just placed in the corner.
    EXPECT_TRUE(near(pixel(textured.get(), 60, 60), {0, 200, 0}));
    EXPECT_EQ(window_label(vcs[0]), "VCockpit01 texture '$VC01'");
}

}  // namespace
}  // namespace orvex
