// Our corpus of panel files in the forms real aircraft panels take (tests/panels/): each
// loads with nothing but the notes it should give, has the windows it should, and draws
// by day and by night. The module is put where each panel looks for it, gauges/orvex/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/front/draw/snapshot.h"
#include "tests/support/panel_folder.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

// Diagnostics are matched by position: line and severity must be equal, while the message only has
// to contain the fragment, so the wording around it may change.
struct Expected {
    int line;
    panel::Severity severity;
    std::string fragment;
};

// A background the panel names, written when the panel is laid out (the tree keeps no
// bitmaps: the build makes every one).
struct Background {
    // Relative to the panel's folder, and may lie in a subfolder, as bitmaps/Panel_1024.bmp does;
    // the test makes the parent folders.
    const char* file;
    int width;
    int height;
};

struct CorpusPanel {
    // Names both the source folder under tests/panels and the end of the work folder's name, which
    // keeps the cases of one run apart.
    const char* folder;
    std::vector<Background> backgrounds;
    std::vector<Expected> diagnostics;
    std::vector<std::string> windows;  // section: title
    std::vector<size_t> gauges;        // per window, then per virtual cockpit
};

// GoogleTest finds this by argument-dependent lookup and prints the folder's name for the
// parameter, so it has to stay in the namespace of CorpusPanel.
void PrintTo(const CorpusPanel& panel, std::ostream* os) { *os << panel.folder; }

class Corpus : public testing::TestWithParam<CorpusPanel> {};

TEST_P(Corpus, LoadsWithItsNotesAndDraws) {
    const CorpusPanel& c = GetParam();
    const std::filesystem::path work =
        std::filesystem::path(testing::TempDir()) /
        ("orvex_corpus_" + std::to_string(::getpid()) + "_" + c.folder);
    // Without this the copy below would throw on files left by an earlier run that had the same
    // process id, since it is given no option to overwrite.
    std::filesystem::remove_all(work);
    std::filesystem::copy(std::filesystem::path(ORVEX_SOURCE_DIR) / "tests/panels" / c.folder, work,
                          std::filesystem::copy_options::recursive);
    for (const Background& background : c.backgrounds) {
        std::filesystem::create_directories((work / background.file).parent_path());
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the panel is loaded.
        std::ofstream(work / background.file, std::ios::binary)
            << testing_support::paletted_bmp(background.width, background.height);
    }
    std::filesystem::create_directories(work / "gauges/orvex");
    // The copy has to be in place before load_panel. The second path given there is a folder this
    // test does not create, so the gauges have to come from this copy.
    std::filesystem::copy_file(ORVEX_MODULE_PATH, work / "gauges/orvex/Orvex_Instr.gau");

    TestCockpit test;
    test.cockpit.load_panel(work / "panel.cfg", work / "no_host_modules");
    const std::vector<panel::Diagnostic> diagnostics = test.cockpit.take_diagnostics();
    // The whole list is put together first, so that a wrong count shows every diagnostic that came
    // and not just two numbers.
    std::string listed;
    for (const panel::Diagnostic& d : diagnostics) listed += "\n  " + panel::to_string(d);
    // Has to be an ASSERT: the loop below uses one index for both lists and would read past the
    // shorter one if the counts differed.
    ASSERT_EQ(diagnostics.size(), c.diagnostics.size()) << listed;
    for (size_t i = 0; i < diagnostics.size(); ++i) {
        EXPECT_EQ(diagnostics[i].line, c.diagnostics[i].line) << diagnostics[i].message;
        EXPECT_EQ(diagnostics[i].severity, c.diagnostics[i].severity) << diagnostics[i].message;
        EXPECT_NE(diagnostics[i].message.find(c.diagnostics[i].fragment), std::string::npos)
            << diagnostics[i].message;
    }

    // No choice given means every window, virtual cockpits included: the virtual_cockpit case
    // expects VCockpit01 and VCockpit02 from this call.
    const std::vector<const CockpitWindow*> all = choose_windows(test.cockpit, std::nullopt);
    std::vector<std::string> windows;
    std::vector<size_t> gauges;
    for (const CockpitWindow* window : all) {
        windows.push_back(window->config.section + ": " + window->config.title);
        gauges.push_back(window->gauges.size());
        EXPECT_GT(window->design_width, 0) << window->config.section;
        EXPECT_GT(window->design_height, 0) << window->config.section;
    }
    // Whole lists are compared, so order and count matter as well as content. For classic_1252 the
    // second window must be "Window01: Mini panneau" and hold 2 gauges.
    EXPECT_EQ(windows, c.windows);
    EXPECT_EQ(gauges, c.gauges);

    test.cockpit.connect();
    test.cockpit.update(2);
    // No update runs between the two drawings, so both show the same state of the instruments and
    // differ only in the light.
    for (const Lighting lighting : {Lighting::day, Lighting::night}) {
        SnapshotOptions options;
        options.scale = 2;
        options.draw = panel_draw_options(lighting, test.cockpit.panel_colours());
        const auto png = work / (lighting == Lighting::day ? "day.png" : "night.png");
        // write_snapshot returns a note for each window it leaves out; an empty result means that
        // every window fitted on the sheet.
        EXPECT_TRUE(write_snapshot(test.cockpit, options, png).empty());
        EXPECT_GT(std::filesystem::file_size(png), 0u);
    }
    std::filesystem::remove_all(work);
}

using panel::Severity;

INSTANTIATE_TEST_SUITE_P(
    Panels, Corpus,
    testing::Values(
        CorpusPanel{"classic_1252",
                    {{"Panel.bmp", 80, 34}, {"bitmaps/Panel_1024.bmp", 160, 68}},
                    {{20, Severity::note,
                      "[Window00] keys this host does not use: nomenu (line 20), child_3d (line "
                      "21)"},
                     {47, Severity::note,
                      "sections this host does not use: [Views] (line 47), [Default View] "
                      "(line 50)"}},
                    {"Window00: Tableau de bord \u2014 \u00e9t\u00e9", "Window01: Mini panneau",
                     "Window02: Radios"},
                    {4, 2, 2}},
        CorpusPanel{"variants_only",
                    {{"panel_1024.bmp", 102, 38}, {"panel_640.bmp", 64, 24}},
                    {},
                    {"Window00: Z\u00fcrich trainer"},
                    {4}},
        CorpusPanel{"virtual_cockpit",
                    {{"vc_texture.bmp", 32, 32}},
                    {{0, Severity::note, "the panel's only windows are its virtual cockpit's"}},
                    {"VCockpit01: VCockpit01", "VCockpit02: VCockpit02"},
                    {4, 2}}));

}  // namespace
}  // namespace orvex
