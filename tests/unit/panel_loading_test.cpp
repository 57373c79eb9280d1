// A cockpit loading real panel folders: backgrounds that cannot be read cost only
// themselves, modules in subfolders, a broken module said once, windows sized by their
// gauges, virtual cockpits, resolution variants and the panel's colours.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/core/panel/panel_text.h"
#include "tests/support/panel_folder.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

using testing_support::PanelFolder;
using testing_support::solid_bmp;

// Starts a new line for each diagnostic, so a failed count assertion prints the whole list under
// its own message. An empty list gives an empty string.
std::string all(const std::vector<panel::Diagnostic>& diagnostics) {
    std::string out;
    for (const panel::Diagnostic& d : diagnostics) out += "\n  " + panel::to_string(d);
    return out;
}

// Every way a background can fail, one window each, and each window keeps its gauge.
TEST(PanelLoading, ABackgroundThatCannotBeReadCostsOnlyItself) {
    PanelFolder folder;
    folder.copy_module(ORVEX_FIXTURE_MODULE, "gauges/Fixture.gau");
    folder.write("Bitmaps/Good.bmp", solid_bmp(64, 56, {90, 90, 90}));
    folder.write("Folder/inside.txt", "x");
    // Plain text under a .bmp name. Its first bytes are 'ro' rather than 'BM', and the string
    // 'root:' is what the loop below looks for to show that none of the content reached a message.
    folder.write("passwd.bmp", "root:x:0:0:root:/root:/bin/bash\n");
    // Keeps the first 60 bytes of a valid bitmap, enough for the loader to get past the 'BM' check
    // and complain about the pixel rows instead.
    folder.write("short.bmp", solid_bmp(8, 4, {1, 2, 3}).substr(0, 60));
    // A readable bitmap one level above the panel's folder. Because the image itself is valid,
    // out.bmp, which links to it, can only be refused for where it leads.
    folder.write("../secret.bmp", solid_bmp(2, 2, {9, 9, 9}));
    std::filesystem::create_symlink("/dev/zero", folder.dir() / "zero.bmp");
    std::filesystem::create_symlink(folder.root() / "secret.bmp", folder.dir() / "out.bmp");
    // Opening a pipe for reading normally blocks until a writer appears, and nothing writes to
    // this one. A loader that opened it before checking the file type would hang the test rather
    // than fail it.
    ASSERT_EQ(::mkfifo((folder.dir() / "pipe.bmp").c_str(), 0600), 0);

    // One failing background: the key to write, its value, and the start of the message expected.
    // The reason is matched as a prefix, so an entry can stop before details such as the folder's
    // path.
    struct Case {
        std::string key;
        std::string file;
        std::string reason;
    };
    // The order matters: entry i becomes Window i, and the diagnostics and windows are later read
    // by the same index. The titles, the sections and the expected line numbers all follow from
    // the size of this table, so a case can be added without other edits.
    const std::vector<Case> cases = {
        {"file", "Folder", "file: 'Folder': is a folder, not a file"},
        {"file", "/dev/zero", "file: '/dev/zero': is an absolute path"},
        {"file", "zero.bmp",
         "file: 'zero.bmp': leads outside the panel's folder through a symbolic link"},
        {"file", "pipe.bmp", "file: 'pipe.bmp': is not a regular file"},
        {"file", "../../../../etc/passwd",
         "file: '../../../../etc/passwd': leads out of the panel's folder ('..')"},
        {"file", "out.bmp", "file: 'out.bmp': leads outside the panel's folder"},
        {"file", "passwd.bmp", "file: 'passwd.bmp': not a BMP file (it does not start with 'BM')"},
        {"file", "short.bmp", "file: 'short.bmp': the pixel rows need"},
        {"file", "missing.bmp", "file: 'missing.bmp': no such file in"},
        {"file_1024", "Missing_1024.bmp", "file_1024: 'Missing_1024.bmp': no such file in"},
    };
    // Window NN: its title, its section, the key, then a gauge line at a known place.
    std::string text = "[Window Titles]\n";
    // Runs one past the last case, because the extra window at the end holds the background that
    // does load. Numbers are padded to two digits, so ten cases give Window00 to Window10.
    for (size_t i = 0; i <= cases.size(); ++i) {
        text += "Window" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=W\n";
    }
    std::vector<int> key_lines;
    // Counts the lines written so far: the [Window Titles] header plus one title for each case and
    // one for the good window. With ten cases that is 1 + 11 = 12.
    int line = static_cast<int>(cases.size()) + 2;
    for (size_t i = 0; i <= cases.size(); ++i) {
        const std::string number = std::string(i < 10 ? "0" : "") + std::to_string(i);
        text += "[Window" + number + "]\n";
        if (i < cases.size()) {
            text += cases[i].key + "=" + cases[i].file + "\n";
        } else {
            text += "file=bitmaps\\good.BMP\n";  // the one that reads, named as Windows would
        }
        key_lines.push_back(line + 2);
        text += "gauge00=Fixture!Needles, 0, 0\n";
        line += 3;
    }
    folder.write_panel(text);

    TestCockpit test;
    test.cockpit.load_panel(folder.panel_file(), folder.host());
    const std::vector<panel::Diagnostic> diagnostics = test.cockpit.take_diagnostics();
    // Stops the test on a mismatch, since the loop below indexes the diagnostics by case. An equal
    // count also shows that the good window and the gauges added no messages.
    ASSERT_EQ(diagnostics.size(), cases.size()) << all(diagnostics);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_EQ(diagnostics[i].line, key_lines[i]);  // line order, at the key's own line
        // rfind with position 0 can match only at the start of the message, so this is a prefix
        // test.
        EXPECT_EQ(diagnostics[i].message.rfind(cases[i].reason, 0), 0u) << diagnostics[i].message;
        EXPECT_NE(diagnostics[i].message.find("the window is drawn without it"), std::string::npos);
        EXPECT_EQ(diagnostics[i].message.find("root:"), std::string::npos)
            << "file contents quoted";
        const CockpitWindow& window = test.cockpit.windows().at(i);
        EXPECT_FALSE(window.background);
        EXPECT_EQ(window.gauges.size(), 1u) << "the rest of the window is drawn";
    }
    const CockpitWindow& good = test.cockpit.windows().back();
    ASSERT_TRUE(good.background);
    EXPECT_EQ(good.design_width, 64);
    EXPECT_EQ(good.design_height, 56);
}

TEST(PanelLoading, AWindowWithNoSizeTakesBothSidesFromItsGauges) {
    PanelFolder folder;
    folder.copy_module(ORVEX_FIXTURE_MODULE, "gauges/Fixture.gau");
    folder.write_panel(
        "[Window Titles]\nWindow00=Gauges only\nWindow01=Empty\n"
        "[Window00]\ngauge00=Fixture!Needles, 10, 20\ngauge01=Fixture!Needles, 100, 5, 30\n"
        "[Window01]\n");
    TestCockpit test;
    test.cockpit.load_panel(folder.panel_file(), folder.host());
    const std::vector<panel::Diagnostic> diagnostics = test.cockpit.take_diagnostics();
    const CockpitWindow& window = test.cockpit.windows().at(0);
    ASSERT_EQ(window.gauges.size(), 2u);
    // Needles is 50 mm wide by default and square: 10+50 by 20+50, and 100+30 by 5+30.
    EXPECT_EQ(window.design_width, 130);
    EXPECT_EQ(window.design_height, 70);
    ASSERT_EQ(diagnostics.size(), 1u) << all(diagnostics);
    EXPECT_EQ(diagnostics[0].line, 7);
    EXPECT_EQ(diagnostics[0].severity, panel::Severity::note);
    EXPECT_NE(diagnostics[0].message.find("[Window01] has no size"), std::string::npos);
}

TEST(PanelLoading, ABrokenModuleIsSaidOnceAndRememberedAsFailed) {
    PanelFolder folder;
    const auto broken = folder.write("gauges/Broken.gau", "not a shared object");
    folder.write_panel(
        "[Window Titles]\nWindow00=Main\n[Window00]\nsize_mm=100\n"
        "gauge00=Broken!A, 0, 0\ngauge01=Broken!B, 0, 0\ngauge02=Broken!C, 0, 0\n");
    TestCockpit test;
    test.cockpit.load_panel(folder.panel_file(), folder.host());
    const std::vector<panel::Diagnostic> diagnostics = test.cockpit.take_diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u) << all(diagnostics);
    EXPECT_EQ(diagnostics[0].line, 5);
    EXPECT_NE(diagnostics[0].message.find("and so are the gauges of this module at lines 6, 7"),
              std::string::npos)
        << diagnostics[0].message;

    std::string first;
    // If this call did not throw, first would stay empty and the check after the block would fail.
    try {
        test.cockpit.module(broken);
    } catch (const HostError& error) {
        first = error.what();
    }
    EXPECT_FALSE(first.empty());
    // The module file is mended meanwhile, but the cockpit does not try again.
    std::filesystem::copy_file(ORVEX_FIXTURE_MODULE, broken,
                               std::filesystem::copy_options::overwrite_existing);
    try {
        test.cockpit.module(broken);
        // Records a failure without throwing, so the handler below does not swallow it.
        ADD_FAILURE() << "loaded on a second try";
    } catch (const HostError& error) {
        // Compares the text, as first is a std::string. An equal message shows that the first
        // failure is repeated, not replaced by a new one.
        EXPECT_EQ(error.what(), first);
    }
}

TEST(PanelLoading, ModulesInSubfoldersOfTheGaugeFolder) {
    PanelFolder folder;
    folder.copy_module(ORVEX_FIXTURE_MODULE, "gauges/Orvex/Fixture.gau");
    folder.write_panel(
        "[Window Titles]\nWindow00=Main\n[Window00]\nsize_mm=200\n"
        "gauge00=Orvex\\Fixture!Needles, 0, 0\ngauge01=orvex/fixture!Needles, 60, 0\n"
        "gauge02=Orvex\\..\\Orvex\\Fixture!Needles, 120, 0\n");
    TestCockpit test;
    test.cockpit.load_panel(folder.panel_file(), folder.host());
    const std::vector<panel::Diagnostic> diagnostics = test.cockpit.take_diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u) << all(diagnostics);
    EXPECT_EQ(diagnostics[0].line, 7);
    const CockpitWindow& window = test.cockpit.windows().at(0);
    ASSERT_EQ(window.gauges.size(), 2u);
    EXPECT_EQ(window.gauges[0].module, window.gauges[1].module) << "one module, loaded once";
}

// One panel covers several sizing rules: Window00 has a main image and a variant, Window01 has
// variants alone, VCockpit01 is sized in millimetres and VCockpit02 in pixels. The images have
// different widths, so each width checked below tells which file was used.
TEST(PanelLoading, VirtualCockpitsResolutionVariantsAndColours) {
    PanelFolder folder;
    folder.copy_module(ORVEX_FIXTURE_MODULE, "gauges/Fixture.gau");
    folder.write("panel.bmp", solid_bmp(64, 32, {200, 0, 0}));
    folder.write("panel_1024.bmp", solid_bmp(128, 64, {0, 200, 0}));
    folder.write("only_640.bmp", solid_bmp(40, 20, {1, 1, 1}));
    folder.write("only_1600.bmp", solid_bmp(100, 50, {2, 2, 2}));
    folder.write("vc.bmp", solid_bmp(16, 16, {0, 0, 200}));
    folder.write_panel(
        "[Window Titles]\nWindow00=Main\nWindow01=Variants only\n"
        "[Window00]\nfile=panel.bmp\nfile_1024=panel_1024.bmp\nsize_mm=32\n"
        "gauge00=Fixture!Needles, 0, 0\n"
        "[Window01]\nfile_640=only_640.bmp\nfile_1600=only_1600.bmp\n"
        "[VCockpit01]\ntexture=$VC01\nfile=vc.bmp\nsize_mm=256,128\n"
        "gauge00=Fixture!Needles, 10, 10, 100\n"
        "[VCockpit02]\npixel_size=512,256\n"
        "[Color]\nDay=250,250,250\nNight=10,20,30\nLuminous=200,100,0\n");
    TestCockpit test;
    test.cockpit.load_panel(folder.panel_file(), folder.host());
    const std::vector<panel::Diagnostic> diagnostics = test.cockpit.take_diagnostics();
    // The 100-unit gauge is larger than its 64 x 32 window, and said to be.
    ASSERT_EQ(diagnostics.size(), 1u) << all(diagnostics);
    EXPECT_EQ(diagnostics[0].line, 8);
    EXPECT_EQ(diagnostics[0].message,
              "'Needles' at 0,0, 100 x 100, runs past the right and bottom edges of [Window00] "
              "(64 x 32): what lies beyond is not drawn");

    ASSERT_EQ(test.cockpit.windows().size(), 2u);
    const CockpitWindow& main = test.cockpit.windows()[0];
    ASSERT_TRUE(main.background);
    EXPECT_EQ(main.background->width, 64) << "file= sets the frame";
    EXPECT_EQ(main.design_width, 64);
    ASSERT_EQ(main.variants.size(), 1u);
    EXPECT_EQ(main.variants[0].screen_width_px, 1024);
    EXPECT_EQ(main.variants[0].image.width, 128);
    // 64 pixels over 32 mm: the 50 mm gauge is 100 units wide.
    EXPECT_EQ(main.gauges.at(0).box.width, 100);

    const CockpitWindow& variants_only = test.cockpit.windows()[1];
    ASSERT_TRUE(variants_only.background);
    EXPECT_EQ(variants_only.background->width, 100) << "without file=, the widest sets the frame";
    // The 1600 image has become the background and is not listed again as a variant, so only the
    // 640 one remains.
    ASSERT_EQ(variants_only.variants.size(), 1u);
    EXPECT_EQ(variants_only.variants[0].screen_width_px, 640);

    ASSERT_EQ(test.cockpit.virtual_cockpits().size(), 2u);
    const CockpitWindow& vc = test.cockpit.virtual_cockpits()[0];
    EXPECT_EQ(vc.config.section, "VCockpit01");
    // The background is only 16 x 16, so a design size taken from the image, as in Window00, would
    // fail here.
    EXPECT_EQ(vc.design_width, 256) << "a virtual cockpit is designed in its size_mm";
    EXPECT_EQ(vc.design_height, 128);
    ASSERT_TRUE(vc.background);
    ASSERT_EQ(vc.gauges.size(), 1u);
    // One unit is one millimetre here, so the gauge's width of 100 stays 100, and its height
    // follows because the gauge is square.
    EXPECT_EQ(vc.gauges[0].box, (panel::GaugeBox{10, 10, 100, 100}));
    // This section has no background and no gauges, yet it is still listed, with its size taken
    // from pixel_size.
    const CockpitWindow& bare = test.cockpit.virtual_cockpits()[1];
    EXPECT_EQ(bare.design_width, 512);
    EXPECT_EQ(bare.design_height, 256);
    // One gauge in Window00 and one in VCockpit01: gauges in virtual cockpits count along with
    // those in windows, and the one that overruns its window is still created.
    EXPECT_EQ(test.cockpit.instances().size(), 2u);

    const panel::PanelColours& colours = test.cockpit.panel_colours();
    EXPECT_EQ(colours.day, (panel::Colour{250, 250, 250}));
    EXPECT_EQ(colours.night, (panel::Colour{10, 20, 30}));
    EXPECT_EQ(colours.luminous, (panel::Colour{200, 100, 0}));
}

}  // namespace
}  // namespace orvex
