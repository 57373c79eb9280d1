// The Linux module reader on the fixture module as the linker made it, and on damaged
// copies of it: it must read what dlopen shows, and every damage must end in an error that
// says where, never in a read past the bytes (they lie flush against an unreadable page).
#include "host/seams/posix/elf_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "tests/support/test_cockpit.h"
#include "tests/unit/riff_builder.h"

namespace {

using orvex::ElfFile;
using orvex::HostError;
using orvex::test::GuardedBytes;

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector and no error, so a caller has to check the size.
std::vector<uint8_t> fixture_bytes() {
    std::ifstream in(ORVEX_FIXTURE_MODULE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts at the highest byte and shifts down to the lowest: bytes 02 01 with a count of 2 give 1,
// then 1 << 8 | 2 = 258. The value holds at most eight bytes, and at() throws if the field leaves
// the vector.
uint64_t read_le(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint64_t value = 0;
    for (int i = count; i-- > 0;) value = value << 8 | bytes.at(at + i);
    return value;
}

// The inverse of read_le, overwriting in place without changing the file's length: 40 in two bytes
// is stored as 28 00 hex. Bits above count bytes are dropped.
void write_le(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

struct ReadBack {
    std::vector<orvex::ElfGauge> gauges;
    std::vector<orvex::ModuleResource> resources;
};

// Runs both readers, so damage that either one or the ElfFile constructor notices surfaces as an
// exception here. The guarded copy is declared first because the file is only a view of it. The
// label passed in is the prefix DamagedFilesFailSayingWhere looks for in each message.
ReadBack read_all(const std::vector<uint8_t>& bytes) {
    const GuardedBytes guarded(bytes);
    const ElfFile file(std::as_bytes(std::span(guarded.data(), guarded.size())), "module 'm.gau'");
    ReadBack back{orvex::read_elf_gauge_list(file), orvex::read_elf_resources(file)};
    for (auto& resource : back.resources) resource.bytes = {};  // they die with guarded
    return back;
}

// The file's reading agrees with the loaded module's: gauge names, widths and resources
// (their sizes not: the fixture works two of them out as it loads, which a file cannot show).
TEST(ElfFile, ReadsTheGaugeListAndResourcesThatDlopenShows) {
    const std::vector<uint8_t> bytes = fixture_bytes();
    ASSERT_FALSE(bytes.empty());
    const ReadBack read = read_all(bytes);

    orvex::TestCockpit test;
    const orvex::GaugeModule& loaded = test.cockpit.module(ORVEX_FIXTURE_MODULE).module;
    const std::vector<std::string> names = loaded.gauge_names();
    // Fatal on a mismatch, since the loop indexes both lists with one counter. Comparing by index
    // also requires both readers to give the same order.
    ASSERT_EQ(read.gauges.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(read.gauges[i].name, names[i]);
        EXPECT_EQ(read.gauges[i].width_mm, loaded.summary(names[i])->width_mm) << names[i];
    }
    const std::vector<orvex::ModuleResource> resources = loaded.resources().list();
    ASSERT_EQ(read.resources.size(), resources.size());
    for (size_t i = 0; i < resources.size(); ++i) {
        EXPECT_EQ(read.resources[i].label(), resources[i].label());
        EXPECT_EQ(read.resources[i].language, resources[i].language);
    }
}

// Cut anywhere, the file is refused before anything past its end is read.
TEST(ElfFile, AFileCutShortIsRefusedWherever) {
    const std::vector<uint8_t> whole = fixture_bytes();
    ASSERT_GT(whole.size(), 4096u);
    // Every length up to 128 is tried, which covers the 64-byte ELF header and what follows it
    // closely; after that the step is 509 (128, 637, 1146), an odd stride that varies the
    // alignment of the cut.
    for (size_t size = 0; size < whole.size(); size += size < 128 ? 1 : 509) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_THROW(read_all(cut), HostError) << "cut to " << size << " bytes";
    }
    // The stride need not land on the longest possible cut, so it is tried by itself.
    EXPECT_THROW(read_all({whole.begin(), whole.end() - 1}), HostError) << "one byte short";
}

// One edit to an intact copy, and a piece of text the resulting error must contain.
struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* message;
};

TEST(ElfFile, DamagedFilesFailSayingWhere) {
    constexpr size_t program_at = 32;
    constexpr size_t section_at = 40;
    // Gives the offset of the first program header, which is also the start of the table. Within
    // an entry, +16 is the virtual address, +32 the size in the file and +40 the size in memory.
    const auto first_load = [](std::vector<uint8_t>& m) { return read_le(m, program_at, 8); };
    // Section headers are 64 bytes and their count is at offset 60: a table at 1000 with 3 entries
    // gives 1000 + 2 * 64 = 1128.
    const auto last_section = [](std::vector<uint8_t>& m) {
        return read_le(m, section_at, 8) + (read_le(m, 60, 2) - 1) * 64;
    };
    // Some messages depend on the fixture's layout: 504 bytes are nine program headers of 56. The
    // huge offsets test overflow too: 0xFFFFFFFFFFFFFFF0 + 504 wraps to 488, which a plain sum
    // would accept as inside the file.
    const std::vector<Damage> cases = {
        {"no ELF header", [](auto& m) { m[1] = 'X'; }, "not a Linux module"},
        {"32-bit", [](auto& m) { m[4] = 1; }, "not a 64-bit ELF file"},
        {"big-endian", [](auto& m) { m[5] = 2; }, "not a little-endian ELF file"},
        {"an executable", [](auto& m) { write_le(m, 16, 2, 2); },
         "not a shared library (ELF type 2)"},
        {"another machine", [](auto& m) { write_le(m, 18, 40, 2); },
         "built for another processor (ELF machine 40"},
        {"program headers past the end",
         [](auto& m) { write_le(m, program_at, 0xFFFFFFFFFFFFFFF0u, 8); },
         "the program headers (504 bytes at offset 18446744073709551600) runs past the end"},
        {"program headers of another size", [](auto& m) { write_le(m, 54, 32, 2); },
         "program headers of 32 bytes"},
        {"no program headers", [](auto& m) { write_le(m, 56, 0, 2); }, "no program headers"},
        {"the escaped program count", [](auto& m) { write_le(m, 56, 0xFFFF, 2); },
         "65535 program headers"},
        {"a segment past the end", [&](auto& m) { write_le(m, first_load(m) + 32, 0x7FFFFFFF, 8); },
         "segment 1's data (2147483647 bytes at offset 0) runs past the end"},
        {"a segment larger in the file than in memory",
         [&](auto& m) { write_le(m, first_load(m) + 40, 16, 8); }, "more than the 16 it maps"},
        {"a segment at the end of the address space",
         [&](auto& m) { write_le(m, first_load(m) + 16, 0xFFFFFFFFFFFFF000u, 8); },
         "runs past the end of the address space"},
        {"no loadable segment",
         [&](auto& m) {
             // Retypes each loadable entry (type 1) but leaves the count alone, so the table
             // itself stays well formed and only the missing segments can be reported.
             for (uint64_t i = 0; i < read_le(m, 56, 2); ++i) {
                 if (read_le(m, first_load(m) + i * 56, 4) == 1)
                     write_le(m, first_load(m) + i * 56, 6, 4);
             }
         },
         "no loadable segment"},
        {"section headers past the end", [](auto& m) { write_le(m, section_at, m.size() - 64, 8); },
         "the section headers"},
        {"section headers of another size", [](auto& m) { write_le(m, 58, 40, 2); },
         "section headers of 40 bytes"},
        {"a section past the end",
         [&](auto& m) {
             // Type 1 marks a section whose data lies in the file, so the size written next has to
             // fit there; 0x10000000 is the 268435456 in the message.
             write_le(m, last_section(m) + 4, 1, 4);
             write_le(m, last_section(m) + 32, 0x10000000, 8);
         },
         "'s data (268435456 bytes at offset"},
    };
    for (const Damage& c : cases) {
        // A fresh copy for each case keeps damage from adding up.
        std::vector<uint8_t> m = fixture_bytes();
        c.change(m);
        try {
            read_all(m);
            // Reached only if read_all returns, so a case that is accepted fails by name and the
            // loop goes on.
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const HostError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("module 'm.gau': "), std::string::npos)
                << c.name << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        }
    }
}

}  // namespace
