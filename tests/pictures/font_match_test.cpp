// A face the machine lacks is drawn in the nearest installed one, with its weight kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/front/draw/font_match.h"

namespace orvex {
namespace {

// Checks font choice at two levels. The first test asks match_font directly by face name and
// boldness, and looks at the properties of the font returned, because the family found depends on
// the machine. The second fills a StringView and goes through string_font, where exact families
// and weights are expected for the host's own choices.
TEST(FontMatch, AFaceTheMachineLacksFallsBackToAnInstalledOneOfItsKind) {
    struct Case {
        const char* face;
        bool bold;
        int least_weight;  // OpenType scale
        bool monospace;
    };
    const Case cases[] = {
        {"Arial Black", false, 700, false}, {"Courier New", false, 400, true},
        {"Courier New", true, 700, true},   {"Zqxj Grotesk Unheard", false, 400, false},
        {"Verdana", true, 700, false},
    };
    for (const Case& c : cases) {
        const MatchedFont font = match_font(c.face, c.bold);
        SCOPED_TRACE(c.face);
        EXPECT_FALSE(font.family.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(font.file)) << font.file;
        // The weight is that of the font found, while wanted_weight is what was asked for. Arial
        // Black may thus be met by a 700 font although 900 is wanted.
        EXPECT_GE(font.weight, c.least_weight) << font.family;
        EXPECT_GE(font.wanted_weight, c.least_weight);
        // Checked one way only: a monospace font returned for a proportional face does not fail.
        if (c.monospace) {
            EXPECT_TRUE(font.monospace) << font.family;
        }
    }
    EXPECT_GE(match_font("Arial Black", false).wanted_weight, 900) << "black, not just bold";
}

TEST(FontMatch, TheHostsOwnChoicesStand) {
    struct Case {
        const char* face;
        bool bold;
        const char* family;
        int weight;
    };
    const Case cases[] = {
        {"Quartz", false, "DSEG7 Classic", 400},
        {"Arial", true, "Liberation Sans", 700},
        {"", false, "Liberation Sans", 400},
    };
    for (const Case& c : cases) {
        StringView string;
        string.font_face = c.face;
        string.font_family = std::string(c.face) == "Quartz" ? "DSEG7 Classic" : "Liberation Sans";
        string.bold = c.bold;
        const StringFont font = string_font(string);
        EXPECT_EQ(font.family, c.family) << c.face;
        EXPECT_EQ(font.weight, c.weight) << c.face;
    }
    // A face it does not know is the font library's: "Arial Black" is drawn heavy.
    StringView black;
    black.font_face = "Arial Black";
    black.font_family = "Liberation Sans";
    // The bold flag is left unset, so the heavy weight has to come from the face name.
    EXPECT_GE(string_font(black).weight, 900);
}

}  // namespace
}  // namespace orvex
