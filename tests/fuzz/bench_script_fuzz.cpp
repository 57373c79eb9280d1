// libFuzzer harness for the bench's script reader: the input is a script, run line by line
// against the fixture module in a fresh cockpit. Whatever the lines say, the bench must
// answer each one with at most one line of JSON (an error names its line) and nothing may
// escape it.
//
// Each input's work stays bounded: scripts of more than max_lines lines or with more than
// max_updates updates in all are refused, and `module` may only name files in the harness's
// own folder (any other path would load whatever library the machine has there).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/front/bench/bench.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_cockpit.h"

namespace {

using orvex::fuzz::require;

constexpr size_t max_lines = 64;
constexpr double max_updates = 256;

// Files `module` may name: the fixture, a file that is empty and one that is text.
struct ModuleFolder {
    orvex::fuzz::ScratchFolder scratch{"orvex-bench-fuzz"};

    ModuleFolder() {
        orvex::fuzz::copy_fixture_module(scratch.root(), "Fixture.gau");
        orvex::fuzz::write_file(scratch.root() / "empty.gau", {});
        constexpr std::string_view text = "not a module\n";
        orvex::fuzz::write_file(scratch.root() / "text.gau", std::as_bytes(std::span(text)));
    }
};

const std::filesystem::path& module_folder() {
    static const ModuleFolder folder;
    return folder.scratch.root();
}

// The number an update count means, when the whole word is one (the bench reads a subset
// of what strtod reads, to the same values).
std::optional<double> number_of(const std::string& word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size()) return std::nullopt;
    return value;
}

// The lines to run, as the bench splits a file, or nothing when the input is refused.
std::optional<std::vector<std::string>> bounded_script(std::string_view text) {
    std::vector<std::string> lines;
    double updates = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (lines.size() == max_lines) return std::nullopt;

        std::vector<std::string> words;
        try {
            words = orvex::split_words(line);
        } catch (...) {
            // The bench reports it; the line does nothing.
        }
        if (!words.empty() && words[0] == "update") {
            const std::optional<double> count =
                words.size() == 2 ? number_of(words[1]) : std::optional<double>(1);
            if (count) updates += *count > 0 ? *count : 0;
            if (!(updates <= max_updates)) return std::nullopt;
        } else if (words.size() == 2 && words[0] == "module") {
            if (words[1].find_first_of("/\"") != std::string::npos) return std::nullopt;
            line = "module \"" + (module_folder() / words[1]).string() + "\"";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void check_answers(const std::string& output, size_t line_count) {
    std::istringstream answers(output);
    std::string answer;
    size_t count = 0;
    while (std::getline(answers, answer)) {
        ++count;
        const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
        require(parsed.is_object(), "every answer is one JSON object on one line");
        if (parsed.contains("error")) {
            require(parsed["error"].is_string() && parsed["line"].is_number_integer(),
                    "an error says what and where");
            const auto line = parsed["line"].get<int64_t>();
            require(line >= 1 && static_cast<size_t>(line) <= line_count,
                    "an error names a line of the script");
        }
    }
    require(count <= line_count, "at most one answer a line");
    require(output.empty() || output.back() == '\n', "answers end their lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::vector<std::string>> lines =
        bounded_script(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!lines) return -1;

    std::ostringstream output;
    std::ostringstream notes;
    {
        orvex::TestCockpit test;
        orvex::Bench bench(output, test.cockpit, ORVEX_FIXTURE_MODULE, &notes);
        for (size_t i = 0; i < lines->size(); ++i) {
            bench.run_line((*lines)[i], static_cast<int>(i + 1));
        }
    }
    check_answers(output.str(), lines->size());
    return 0;
}
