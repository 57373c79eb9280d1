// Which simulator runs the module, from its executable's name.
#include <gtest/gtest.h>

#include "host/core/loader/host_window.h"
#include "module/host_services.h"

namespace {

struct HostCase {
    const char* path;
    int expected;
};

class DetectHost : public testing::TestWithParam<HostCase> {};

TEST_P(DetectHost, ReadsSingleCharactersOfTheBaseName) {
    EXPECT_EQ(detect_host_from_path(GetParam().path), GetParam().expected) << GetParam().path;
}

TEST_P(DetectHost, HostRegistersTheClassTheModuleLooksFor) {
    const int host = detect_host_from_path(GetParam().path);
    EXPECT_EQ(orvex::main_window_class(GetParam().path),
              host == 2 || host == 4 ? "MSCFSMAIN" : "FS98MAIN")
        << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Names, DetectHost,
    testing::Values(HostCase{"C:\\Program Files\\FS9\\fs9.exe", 1}, HostCase{"C:\\FSX\\fsx.exe", 1},
                    HostCase{"D:\\Sim\\fsx2.exe", 4},    // fourth character '2'
                    HostCase{"D:\\Sim\\Combat.exe", 2},  // first character 'C'
                    HostCase{"D:\\Sim\\fs2002.exe", 3},  // third character '2'
                    HostCase{"D:\\Sim\\Cs12.exe", 4},    // '2' fourth wins over 'C'
                    HostCase{"/opt/orvex/orvex-panel", 1},
                    HostCase{"c:fs2", 3},                  // drive without a slash
                    HostCase{"C:\\dir.with.dots\\ab", 1},  // short name: no position matches
                    HostCase{"", 1},
                    HostCase{"/x/abc2.d/xy", 1},  // a dot in a directory is not an extension
                    HostCase{"/x/.2", 1}));       // the extension is all there is

}  // namespace
