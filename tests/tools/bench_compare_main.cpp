// orvex-bench-compare EXPECTED ACTUAL: exit 0 when the bench output agrees with the
// expected lines, 1 with a report of the first differing line, 2 when a file is unreadable.
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/tools/bench_compare.h"

namespace {

std::optional<std::string> read_file(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orvex-bench-compare EXPECTED ACTUAL\n";
        return 2;
    }
    const auto expected = read_file(argv[1]);
    const auto actual = read_file(argv[2]);
    if (!expected || !actual) {
        std::cerr << "cannot read " << (expected ? argv[2] : argv[1]) << "\n";
        return 2;
    }
    const auto difference = orvex::bench_compare::compare_output(*expected, *actual);
    if (!difference) return 0;
    std::cout << orvex::bench_compare::describe(*difference);
    return 1;
}
