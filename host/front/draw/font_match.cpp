// Face names matched through fontconfig, the library Pango finds its fonts with.
#include "host/front/draw/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "host/core/instance/font_faces.h"
#include "host/core/text/ascii.h"

namespace orvex {

namespace {

constexpr int regular_weight_opentype = 400;
constexpr int bold_weight_opentype = 700;

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Weight words that classic face names end in ("Arial Black", "Franklin Gothic Medium"),
// longest first so that "Extra Bold" is not read as "Bold".
struct WeightWord {
    std::string_view word;
    int weight_opentype;
};
constexpr std::array<WeightWord, 12> weight_words{{
    {"Extra Black", 950},
    {"Ultra Black", 950},
    {"Extra Bold", 800},
    {"Ultra Bold", 800},
    {"ExtraBold", 800},
    {"Semibold", 600},
    {"Demibold", 600},
    {"Black", 900},
    {"Heavy", 900},
    {"Bold", 700},
    {"Medium", 500},
    {"Light", 300},
}};

struct NamedWeight {
    std::string base;         // the family without its weight word
    int weight_opentype = 0;  // 0: the name says none
};

NamedWeight weight_in_name(std::string_view face) {
    for (const WeightWord& entry : weight_words) {
        if (face.size() > entry.word.size() + 1 &&
            ascii_iequals(face.substr(face.size() - entry.word.size()), entry.word) &&
            face[face.size() - entry.word.size() - 1] == ' ') {
            return {std::string(face.substr(0, face.size() - entry.word.size() - 1)),
                    entry.weight_opentype};
        }
    }
    return {std::string(face), 0};
}

MatchedFont match_uncached(const std::string& face, bool bold) {
    const NamedWeight named = weight_in_name(face);
    MatchedFont matched;
    matched.wanted_weight =
        std::max(named.weight_opentype, bold ? bold_weight_opentype : regular_weight_opentype);
    // Built field by field rather than parsed, so that no character of a module's face
    // name can read as fontconfig's own syntax.
    Pattern pattern(FcPatternCreate());
    if (!pattern) return matched;
    const auto family = [](const std::string& name) {
        return reinterpret_cast<const FcChar8*>(name.c_str());
    };
    if (!face.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, family(face));
    // Then the family without its weight word: "Arial" for "Arial Black", whose aliases
    // the machine's configuration knows.
    if (named.base != face && !named.base.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY, family(named.base));
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        static_cast<int>(FcWeightFromOpenTypeDouble(matched.wanted_weight)));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern font(FcFontMatch(nullptr, pattern.get(), &result));
    if (!font) return matched;
    FcChar8* text = nullptr;
    if (FcPatternGetString(font.get(), FC_FAMILY, 0, &text) == FcResultMatch) {
        matched.family = reinterpret_cast<const char*>(text);
    }
    if (FcPatternGetString(font.get(), FC_FILE, 0, &text) == FcResultMatch) {
        matched.file = reinterpret_cast<const char*>(text);
    }
    int weight = 0;
    if (FcPatternGetInteger(font.get(), FC_WEIGHT, 0, &weight) == FcResultMatch) {
        matched.weight = FcWeightToOpenType(weight);
    }
    int spacing = 0;
    matched.monospace = FcPatternGetInteger(font.get(), FC_SPACING, 0, &spacing) == FcResultMatch &&
                        spacing == FC_MONO;
    return matched;
}

}  // namespace

MatchedFont match_font(std::string_view face, bool bold) {
    static std::mutex guard;
    static std::map<std::pair<std::string, bool>, MatchedFont, std::less<>> matched;
    const std::lock_guard lock(guard);
    auto key = std::pair{std::string(face), bold};
    auto found = matched.find(key);
    if (found == matched.end()) {
        MatchedFont font = match_uncached(key.first, bold);
        found = matched.emplace(std::move(key), std::move(font)).first;
    }
    return found->second;
}

StringFont string_font(const StringView& string) {
    if (host_chooses_family(string.font_face)) {
        return {string.font_family, string.bold ? bold_weight_opentype : regular_weight_opentype};
    }
    MatchedFont matched = match_font(string.font_face, string.bold);
    // A machine without any font still draws with the host's choice.
    if (matched.family.empty()) {
        return {string.font_family, string.bold ? bold_weight_opentype : regular_weight_opentype};
    }
    return {std::move(matched.family), matched.wanted_weight};
}

}  // namespace orvex
