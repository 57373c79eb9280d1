// The Windows module reader on a hand-made 32-bit gauge module and on malformed copies of
// it: every way out of the file must end in an error that says where, never in a read past
// the bytes (they lie flush against an unreadable page) or a run without end.
#include "host/core/module_file/pe_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/core/cockpit/host_error.h"
#include "tests/support/pe_image.h"
#include "tests/unit/riff_builder.h"

namespace {

using orvex::HostError;
using orvex::PeFile;
using orvex::test::GuardedBytes;

using namespace orvex::test::pe;

// Everything info reads: exports, resources and the gauge list.
struct ReadBack {
    // The order of the members is the order of reading: read_all fills them by position, and a
    // braced list is evaluated left to right.
    std::vector<orvex::PeExport> exports;
    // As read_all returns them, these keep their labels, types and languages but no bytes.
    std::vector<orvex::PeResource> resources;
    std::vector<orvex::PeGauge> gauges;
};

// Reads a whole module in the order exports, resources, gauge list. The first error ends it, so a
// fault in the exports hides one in the resources. Its callers get only what stays valid once the
// guarded copy is gone.
ReadBack read_all(const std::vector<uint8_t>& bytes) {
    const GuardedBytes guarded(bytes);
    // The name given here is the prefix that the malformed cases expect in front of each error.
    // The file only views the bytes, so `guarded` has to be declared first and outlive it.
    const PeFile file(std::as_bytes(std::span(guarded.data(), guarded.size())), "module 'm.gau'");
    ReadBack back{file.exports(), file.resources(), orvex::read_pe_gauge_list(file)};
    for (auto& resource : back.resources) resource.resource.bytes = {};  // they die with guarded
    return back;
}

TEST(PeFile, ReadsExportsResourcesAndTheGaugeListOfAGaugeModule) {
    // The image has to stay alive and unchanged to the end of the test, since the resource bytes
    // compared below are views into it.
    const Image m = gauge_module();
    const PeFile file(std::as_bytes(std::span(m.bytes)), "module 'm.gau'");
    EXPECT_TRUE(file.is_32bit());
    EXPECT_EQ(file.machine(), 0x14C);
    EXPECT_EQ(file.image_base(), image_base);
    // The size checks are ASSERTs because the lines after them index into the vector; going on
    // after a wrong size would read past its end.
    ASSERT_EQ(file.sections().size(), 2u);
    EXPECT_EQ(file.sections()[1].name, ".rsrc");

    const auto exports = file.exports();
    ASSERT_EQ(exports.size(), 2u);
    EXPECT_EQ(exports[0].name, "ImportTable");
    EXPECT_EQ(exports[0].ordinal, 1u);
    EXPECT_EQ(exports[0].rva, import_table_at);
    EXPECT_EQ(exports[1].name, "Linkage");
    EXPECT_EQ(exports[1].rva, linkage_at);
    EXPECT_FALSE(exports[1].forwarded);
    // A name that is not exported gives an empty result here, not an error. Only the gauge list
    // insists on particular exports.
    EXPECT_FALSE(file.find_export("ResourceDirectory"));

    const auto resources = file.resources();
    ASSERT_EQ(resources.size(), 3u);
    const auto text_of = [](const orvex::PeResource& r) {
        // Resource bytes carry no closing null, so the string is built from pointer and size.
        return std::string(reinterpret_cast<const char*>(r.resource.bytes.data()),
                           r.resource.bytes.size());
    };
    EXPECT_EQ(resources[0].label(), "WAVE 10");
    EXPECT_EQ(resources[0].resource.type_name, "WAVE");
    EXPECT_EQ(text_of(resources[0]), "RIFF");
    EXPECT_EQ(resources[1].label(), "BITMAP 2000");
    EXPECT_EQ(text_of(resources[1]), "BMP");
    EXPECT_EQ(resources[2].label(), "VERSION 1");
    // A resource of no bytes is still listed, with its label and language; it is not dropped.
    EXPECT_TRUE(resources[2].resource.bytes.empty());
    for (const auto& resource : resources) EXPECT_EQ(resource.resource.language, 1036u);

    const auto gauges = orvex::read_pe_gauge_list(file);
    ASSERT_EQ(gauges.size(), 3u);
    EXPECT_EQ(gauges[0].name, "Needles");
    EXPECT_EQ(gauges[0].width_mm, 50);
    EXPECT_EQ(gauges[1].name, "Caf\u00e9");
    // The width is a signed number: a negative one is passed on as it stands, neither refused nor
    // turned into a large positive one.
    EXPECT_EQ(gauges[1].width_mm, -7);
    EXPECT_EQ(gauges[2].name, "Needles") << "one header listed twice";

    // Mapped bytes past a section's file data read as zeros; no section, no bytes.
    EXPECT_EQ(file.u32_at(zero_filled_at), 0u);
    // Address 0x5000 is past the end of .rsrc, the last section, which starts at 0x2000 and holds
    // 0x400 bytes. The cast discards the result on purpose, as only the exception matters.
    EXPECT_THROW(static_cast<void>(file.u32_at(0x5000)), HostError);
    // Pointers stored in the module are absolute, so rva_of takes the image base off again.
    EXPECT_EQ(file.rva_of(image_base + linkage_at), linkage_at);
}

TEST(PeFile, NamedResourcesAndAListFilledToItsEnd) {
    Image m = gauge_module();
    // The bitmap named "OK" rather than numbered; 85 gauges with no closing null.
    m.u32(rsrc_at + 0x058 + 12, 0x00000001);  // one named entry, no numbered one
    // An entry's first word is a number, or, with its high bit set, the offset of a name from the
    // start of the directory. Here the name is at 0x310.
    m.u32(rsrc_at + 0x058 + 16, table | 0x310);
    // A resource name is a 16-bit count of UTF-16 units followed by the units, with no closing
    // null: 2, 'O', 'K' fill 0x310 to 0x315.
    m.u16(rsrc_at + 0x310, 2);
    m.u16(rsrc_at + 0x312, 'O');
    m.u16(rsrc_at + 0x314, 'K');
    // The header must lie clear of the list, whose 85 pointers of 4 bytes take 340 bytes; inside
    // it, the loop below would overwrite the name pointer.
    constexpr uint32_t header_past_the_list = 0x1600;
    m.u32(header_past_the_list + header_name_at, image_base + 0x1500);
    // Every slot is filled, so no null pointer ends the list and only its capacity can stop the
    // reader. All slots share one header, which also shows that repeats are counted.
    for (uint32_t i = 0; i < 85; ++i)
        m.u32(gauge_list_at + 4 * i, image_base + header_past_the_list);
    const ReadBack back = read_all(m.bytes);
    EXPECT_EQ(back.resources[1].label(), "BITMAP \"OK\"");
    EXPECT_EQ(back.gauges.size(), 85u) << "a host reads no further than the list's capacity";
}

TEST(PeFile, TellsAWindowsModuleByItsFirstBytes) {
    // The span covers the text without its closing null, so "M" is one byte. It points into a
    // string literal, which outlives the call.
    const auto bytes_of = [](std::string_view text) { return std::as_bytes(std::span(text)); };
    // The two letters MZ are enough at this point; three bytes could not hold a PE header, and
    // whether one follows is for PeFile to find out.
    EXPECT_TRUE(orvex::looks_like_pe(bytes_of("MZ\x90")));
    // The literal is in two pieces because E is a hexadecimal digit and would otherwise be taken
    // into the \x7f escape.
    EXPECT_FALSE(
        orvex::looks_like_pe(bytes_of("\x7f"
                                      "ELF")));
    // A file shorter than the two letters is answered with false, not with an error.
    EXPECT_FALSE(orvex::looks_like_pe(bytes_of("M")));
}

// One kind of damage. Each `change` gets its own fresh gauge module, so the cases do not depend on
// each other or on their order.
struct Malformed {
    const char* name;
    std::function<void(Image&)> change;
    const char* message;  // a part of the error
};

TEST(PeFile, MalformedModulesFailSayingWhere) {
    // Since the first error wins, a change must leave everything read before its target intact: a
    // gauge case needs good exports and resources. Many values sit just beyond a limit or near the
    // top of 32 bits. A PE header offset of 0xFFFFFFF0 (4294967280) would wrap round to a small
    // number if a size were added in 32 bits. An export directory at 0x1FF0 has 16 bytes left
    // before .rsrc at 0x2000, but needs 40.
    const std::vector<Malformed> cases = {
        {"cut inside the DOS header", [](Image& m) { m.bytes.resize(32); }, "the DOS header"},
        {"no MZ", [](Image& m) { m.text(0, "ZM"); }, "not a Windows module"},
        {"PE header past the end", [](Image& m) { m.u32(0x3C, 0xFFFFFFF0); },
         "the PE header at offset 4294967280"},
        {"no PE signature", [](Image& m) { m.text(0x40, "NE"); }, "no PE signature"},
        {"optional header past the end", [](Image& m) { m.u16(0x54, 0xFFFF); },
         "the optional header"},
        {"unknown optional header", [](Image& m) { m.u16(optional_at, 0x999); },
         "neither PE32 nor PE32+"},
        {"optional header shorter than its fields", [](Image& m) { m.u16(0x54, 64); },
         "optional header is too short"},
        {"too many sections", [](Image& m) { m.u16(0x46, 200); }, "200 sections"},
        {"section table cut", [](Image& m) { m.bytes.resize(sections_at + 50); },
         "the section table"},
        {"section data past the end", [](Image& m) { m.u32(sections_at + 16, 0xFFFFFFFF); },
         "the data of section \".data\""},
        {"section past the image", [](Image& m) { m.u32(optional_at + 56, rsrc_at + 0x100); },
         "section \".rsrc\" (1024 bytes at address 0x2000) lies past the image's 8448 bytes"},
        {"section named in terminal controls",
         [](Image& m) {
             // These seven bytes fit the eight-byte name field of a section header. The error must
             // show ESC and BEL as the texts \x1b and \x07.
             m.text(sections_at, "\x1b]0;x\x07");
             // The name is only quoted when something is wrong with the section, so its data size
             // is made impossible too.
             m.u32(sections_at + 16, 0xFFFFFFFF);
         },
         "the data of section \"\\x1b]0;x\\x07\""},
        {"export directory outside every section",
         [](Image& m) { m.u32(export_directory_entry_at, 0x9000); }, "the export directory"},
        {"export directory in the zero fill's last bytes",
         [](Image& m) { m.u32(export_directory_entry_at, 0x1FF0); }, "the export directory"},
        {"huge export count", [](Image& m) { m.u32(data_at + 24, 0x7FFFFFFF); }, "more than 65536"},
        {"name table outside", [](Image& m) { m.u32(data_at + 32, 0x1FFC); },
         "the export name table"},
        {"export name outside", [](Image& m) { m.u32(export_names_at, 0x7000); },
         "outside the image's sections"},
        {"export name running off its section",
         [](Image& m) {
             // The second export's name now starts at 0x23FE, the last two bytes of .rsrc. Both
             // become 'A', so the search for the closing null has to stop at 0x2400.
             m.u32(export_names_at + 4, rsrc_at + 0x3FE);
             m.text(rsrc_at + 0x3FE, "AA");
             // The file ends exactly where the section does, so one byte read too many would hit
             // the unreadable page.
             m.bytes.resize(rsrc_at + 0x400);
         },
         "address 0x2400 lies outside"},
        {"ordinal past the functions", [](Image& m) { m.u16(export_ordinals_at + 2, 9); },
         "names entry 9 of 2"},
        {"export named in terminal controls",
         [](Image& m) {
             m.text(0x1080, "\x1b[2J");
             // Entry 9 of a table of two brings out an error that quotes the export's name.
             m.u16(export_ordinals_at + 2, 9);
         },
         "export \"\\x1b[2J\" names entry 9"},
        {"no Linkage", [](Image& m) { m.text(0x1080, "Linkagf"); }, "it exports no 'Linkage'"},
        {"neither export", [](Image& m) { m.u32(data_at + 24, 0); },
         "no 'Linkage' and 'ImportTable'"},
        {"forwarded Linkage", [](Image& m) { m.u32(0x1044, data_at + 0x90); },
         "is another module's"},
        {"ImportTable asks for nothing", [](Image& m) { m.u32(import_table_at, 0x0E); },
         "asks for no panel services"},
        {"gauge pointer below the image", [](Image& m) { m.u32(gauge_list_at + 4, 0x100); },
         "the pointer 0x100 leads outside"},
        {"gauge pointer past the image",
         [](Image& m) { m.u32(gauge_list_at, image_base + 0x2400); }, "leads outside the image"},
        {"gauge without a name", [](Image& m) { m.u32(second_header_at + header_name_at, 0); },
         "gauge at position 2 has no name"},
        {"gauge name outside the sections",
         [](Image& m) { m.u32(first_header_at + header_name_at, image_base + 0x800); },
         "lies outside the image's sections"},
        {"resource directory outside", [](Image& m) { m.u32(resource_directory_entry_at, 0x3000); },
         "the resource directory"},
        {"resource directory larger than its section",
         [](Image& m) { m.u32(resource_directory_entry_at + 4, 0x401); }, "the resource directory"},
        {"huge resource table", [](Image& m) { m.u32(rsrc_at + 12, 0xFFFFFFFF); },
         "the entries of a type table"},
        {"type leading to data", [](Image& m) { m.u32(rsrc_at + 16 + 8 + 4, 0x058); },
         "leads to data, not to a table"},
        {"language leading to a table",
         [](Image& m) { m.u32(rsrc_at + 0x070 + 16 + 4, table | 0x070); },
         "leads to a table, not to data"},
        {"a table that is its own child",
         [](Image& m) { m.u32(rsrc_at + 0x058 + 16 + 4, table | 0x058); },
         "leads to a table, not to data"},
        {"table offset past the directory",
         [](Image& m) { m.u32(rsrc_at + 0x028 + 16 + 4, table | 0x3FFC); },
         "a language table at offset 16380"},
        {"data entry past the directory", [](Image& m) { m.u32(rsrc_at + 0x040 + 16 + 4, 0x3F8); },
         "a resource data entry"},
        {"resource data past its section", [](Image& m) { m.u32(rsrc_at + 0x214, 0xFFFFFFFF); },
         "the data of resource BITMAP 2000"},
        {"resource data in the zero fill", [](Image& m) { m.u32(rsrc_at + 0x210, zero_filled_at); },
         "is not all in the file's data"},
        {"resource name past the directory", [](Image& m) { m.u16(rsrc_at + 0x300, 0x7FFF); },
         "a resource name"},
        {"empty resource name", [](Image& m) { m.u16(rsrc_at + 0x300, 0); }, "an empty name"},
        {"language given as a name", [](Image& m) { m.u32(rsrc_at + 0x040 + 16, table | 0x300); },
         "language given as a name"},
    };
    for (const Malformed& c : cases) {
        Image m = gauge_module();
        c.change(m);
        try {
            read_all(m.bytes);
            // This does not end the test, so the remaining cases still run and one run shows every
            // case that fails.
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const HostError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("module 'm.gau': "), std::string::npos)
                << c.name << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
            // Names from the module end up in these messages, so control characters must have been
            // escaped. The cast matters where char is signed: a byte such as 0xC3 would be -61,
            // and be counted as below 0x20.
            EXPECT_TRUE(std::none_of(message.begin(), message.end(),
                                     [](char k) { return static_cast<unsigned char>(k) < 0x20; }))
                << c.name << ": a control character reaches the message";
        }
    }
}

// read_all would not do here: it empties the bytes itself, which would make the last check pass
// whatever was read, and it also needs the exports, which lie in the .data section emptied here.
TEST(PeFile, AnEmptyResourceInASectionWithoutFileDataReadsEmpty) {
    Image m = gauge_module();
    m.u32(sections_at + 16, 0);           // .data: no bytes in the file,
    m.u32(sections_at + 20, 0xFFFFF000);  // so its file offset means nothing
    m.u32(rsrc_at + 0x210, data_at);      // BITMAP 2000: no bytes, in .data
    m.u32(rsrc_at + 0x214, 0);
    const GuardedBytes guarded(m.bytes);
    const PeFile file(std::as_bytes(std::span(guarded.data(), guarded.size())), "module 'm.gau'");
    const std::vector<orvex::PeResource> resources = file.resources();
    const auto bitmap = std::find_if(resources.begin(), resources.end(),
                                     [](const auto& r) { return r.label() == "BITMAP 2000"; });
    // An ASSERT, because the next line dereferences the iterator.
    ASSERT_NE(bitmap, resources.end());
    EXPECT_TRUE(bitmap->resource.bytes.empty());
}

TEST(PeFile, SharedResourceTablesCannotMultiplyTheWork) {
    // 600 types that share one table of 600 names, each naming one empty language table:
    // 360,000 entries from 10 kB of directory.
    constexpr uint16_t fan_out = 600;
    // A table is a 16-byte header and 8 bytes an entry: 600 entries take 4816 (0x12D0) bytes. So
    // the type table at 0 ends before 0x1400, and this one ends at 0x26D0, before 0x2800.
    constexpr uint32_t names_table = 0x1400;
    constexpr uint32_t languages_table = 0x2800;
    Image m = gauge_module(0x3000);
    std::vector<std::pair<uint32_t, uint32_t>> types(fan_out, {2, table | names_table});
    std::vector<std::pair<uint32_t, uint32_t>> names(fan_out, {1, table | languages_table});
    m.resource_table(0, 0, fan_out, types);
    m.resource_table(names_table, 0, fan_out, names);
    // With no languages there is no resource at the end of any path, so a limit on the resources
    // found would never be reached; the entries walked have to be counted.
    m.resource_table(languages_table, 0, 0, {});
    try {
        read_all(m.bytes);
        ADD_FAILURE() << "read without an error";
    } catch (const HostError& error) {
        // The walk would visit 600 types and 600 names under each, 360,600 entries, so it passes
        // 262,144 well before its end.
        EXPECT_NE(std::string(error.what()).find("more than 262144 resource directory entries"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
