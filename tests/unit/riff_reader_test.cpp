// The multimedia file reader over memory: chunk search inside the file and the parent,
// sequential reads that cross chunk boundaries, and refusal of anything past the end.
#include <gtest/gtest.h>

#include <ostream>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "tests/unit/riff_builder.h"

namespace {

using orvex::test::Bytes;
using orvex::test::chunk;
using orvex::test::concat;
using orvex::test::container;
using orvex::test::GuardedBytes;

// Wave and info are matched against a record's form_type, in RIFF and LIST searches. Fmt and
// data_id are matched against its id, in plain chunk searches.
constexpr uint32_t wave = PLATFORM_FOURCC('W', 'A', 'V', 'E');
constexpr uint32_t fmt = PLATFORM_FOURCC('f', 'm', 't', ' ');
constexpr uint32_t data_id = PLATFORM_FOURCC('d', 'a', 't', 'a');
constexpr uint32_t info = PLATFORM_FOURCC('I', 'N', 'F', 'O');

// A stateless deleter for the unique_ptr below. unique_ptr skips its deleter for a null pointer,
// so a file that failed to open is not closed.
struct Closer {
    void operator()(PLATFORM_MMIO* file) const { platform_mmio_close(file); }
};

// A file over guarded bytes, so that a stray read past the end faults.
class RiffFile {
public:
    // The file is opened on the bytes_ member and not on the argument, because callers pass
    // temporaries that are gone once the constructor has returned.
    explicit RiffFile(const Bytes& bytes)
        : bytes_(bytes), file_(platform_mmio_open_memory(bytes_.data(), bytes_.size())) {}
    PLATFORM_MMIO* get() const { return file_.get(); }
    // The record goes both ways: the caller sets the id or form type to look for, and a successful
    // descend fills in what was found. The method is const because the pointer itself does not
    // change, yet the file's read position does move.
    int32_t descend(PLATFORM_CHUNK_INFO& chunk_info, const PLATFORM_CHUNK_INFO* parent,
                    uint32_t flags) const {
        return platform_mmio_descend(get(), &chunk_info, parent, flags);
    }
    // Enters the top-level "WAVE" chunk and returns its record for use as a parent. It uses EXPECT
    // because ASSERT needs a function returning void, so after a failure the caller still runs on
    // with the record.
    PLATFORM_CHUNK_INFO riff() const {
        PLATFORM_CHUNK_INFO riff_info{};
        riff_info.form_type = wave;
        EXPECT_EQ(descend(riff_info, nullptr, PLATFORM_MMIO_FIND_RIFF), PLATFORM_MMIO_OK);
        return riff_info;
    }

private:
    // The order of these two members matters. The bytes are built first, since opening needs their
    // address, and destroyed last, so the file is closed while its memory still exists.
    GuardedBytes bytes_;
    std::unique_ptr<PLATFORM_MMIO, Closer> file_;
};

PLATFORM_CHUNK_INFO wanted(uint32_t id) {
    PLATFORM_CHUNK_INFO info_record{};
    info_record.id = id;
    return info_record;
}

TEST(RiffReader, ShortFormatChunkLendsTheFollowingBytesToASequentialRead) {
    const Bytes fmt_data = orvex::test::format_16();
    const RiffFile file(orvex::test::riff_wave(
        concat({chunk("fmt ", fmt_data), chunk("data", orvex::test::samples_8_bit(4))})));
    const PLATFORM_CHUNK_INFO riff = file.riff();
    PLATFORM_CHUNK_INFO format = wanted(fmt);
    ASSERT_EQ(file.descend(format, &riff, PLATFORM_MMIO_FIND_CHUNK), PLATFORM_MMIO_OK);
    EXPECT_EQ(format.size, 16u);
    // The RIFF header takes 8 bytes, the form type 4 and the "fmt " header 8, so its data begins
    // at 20.
    EXPECT_EQ(format.data_offset, 20u);

    // A read is not bounded by the chunk that was entered. 18 bytes from offset 20 end at 38, two
    // past the chunk's end at 36.
    uint8_t read[18] = {};
    ASSERT_EQ(platform_mmio_read(file.get(), read, 18), 18);
    EXPECT_EQ(0, std::memcmp(read, fmt_data.data(), 16));
    EXPECT_EQ(read[16], 'd');  // the start of the next chunk's id
    EXPECT_EQ(read[17], 'a');

    // Ascending goes back to the end of "fmt ", so "data" is found after all.
    ASSERT_EQ(platform_mmio_ascend(file.get(), &format), PLATFORM_MMIO_OK);
    // The read left the position at 38, inside the next header. The ascend put it back at 20 + 16
    // = 36, where that header starts and a search can recognise it.
    PLATFORM_CHUNK_INFO samples = wanted(data_id);
    ASSERT_EQ(file.descend(samples, &riff, PLATFORM_MMIO_FIND_CHUNK), PLATFORM_MMIO_OK);
    EXPECT_EQ(samples.size, 4u);
    EXPECT_EQ(samples.data_offset, 44u);
}

TEST(RiffReader, AReadPastTheEndFailsWholeAndMovesNothing) {
    const RiffFile file(Bytes{1, 2, 3, 4, 5});
    // The buffer is larger than any count asked for below, so a refusal can only come from the
    // file's five bytes or from the count itself.
    uint8_t buffer[8] = {};
    EXPECT_EQ(platform_mmio_read(file.get(), buffer, 6), -1);
    // The file starts with 1, so a partial copy before the refusal would show here.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(platform_mmio_read(file.get(), buffer, 5), 5);  // from the start still
    EXPECT_EQ(buffer[4], 5);
    // The position is now exactly at the end. One more byte fails, a read of nothing succeeds with
    // 0, and a negative count gives the same -1 as a read past the end.
    EXPECT_EQ(platform_mmio_read(file.get(), buffer, 1), -1);
    EXPECT_EQ(platform_mmio_read(file.get(), buffer, 0), 0);
    EXPECT_EQ(platform_mmio_read(file.get(), buffer, -1), -1);
}

// The layout is "odd " at 12 with 3 bytes and a pad, LIST at 24 with a size of 16, and "data" at
// 48. Missing the pad would put the search one byte off from the LIST onwards.
TEST(RiffReader, ASearchSkipsOddChunksWithTheirPadAndNestedLists) {
    const RiffFile file(orvex::test::riff_wave(concat({
        chunk("odd ", Bytes{1, 2, 3}),
        container("LIST", "INFO", chunk("INAM", Bytes{'x', 0, 0})),
        chunk("data", Bytes{9, 8}),
    })));
    const PLATFORM_CHUNK_INFO riff = file.riff();
    PLATFORM_CHUNK_INFO list{};
    // The id stays zero, as a LIST search goes by form type. The descend writes the id it found
    // into the record.
    list.form_type = info;
    ASSERT_EQ(file.descend(list, &riff, PLATFORM_MMIO_FIND_LIST), PLATFORM_MMIO_OK);
    EXPECT_EQ(list.id, PLATFORM_FOURCC('L', 'I', 'S', 'T'));
    PLATFORM_CHUNK_INFO name{};
    // This works because entering the list leaves the position just behind its form type, at the
    // first chunk inside it.
    ASSERT_EQ(file.descend(name, &list, 0), PLATFORM_MMIO_OK);  // the chunk right here
    EXPECT_EQ(name.id, PLATFORM_FOURCC('I', 'N', 'A', 'M'));
    // The list is left straight from inside "INAM". Its own record gives the end, 32 + 16 = 48, so
    // the inner chunk needs no ascend of its own.
    ASSERT_EQ(platform_mmio_ascend(file.get(), &list), PLATFORM_MMIO_OK);
    PLATFORM_CHUNK_INFO samples = wanted(data_id);
    ASSERT_EQ(file.descend(samples, &riff, PLATFORM_MMIO_FIND_CHUNK), PLATFORM_MMIO_OK);
    uint8_t read[2] = {};
    ASSERT_EQ(platform_mmio_read(file.get(), read, 2), 2);
    EXPECT_EQ(read[0], 9);
}

TEST(RiffReader, AscendForgivesOnlyAMissingPadByteAtTheVeryEnd) {
    // An odd "data" chunk ends the file without its pad byte.
    Bytes bytes = orvex::test::riff_wave(chunk("data", Bytes{1, 2, 3}));
    // The whole file is 12 + 8 + 3 + 1 = 24 bytes, and 23 after this. The RIFF size still says 16,
    // which from offset 8 ends at 24.
    bytes.pop_back();
    const RiffFile file(bytes);
    PLATFORM_CHUNK_INFO samples = wanted(data_id);
    ASSERT_EQ(file.descend(samples, nullptr, PLATFORM_MMIO_FIND_CHUNK),
              PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND)
        << "a top-level search sees only the RIFF chunk";
    PLATFORM_CHUNK_INFO riff{};
    riff.form_type = wave;
    // The RIFF size counts the pad byte that is missing: the RIFF chunk passes the end.
    EXPECT_EQ(file.descend(riff, nullptr, PLATFORM_MMIO_FIND_RIFF),
              PLATFORM_MMIO_ERROR_CANNOT_READ);

    // The record is filled by hand, since the RIFF chunk could not be entered. Ascend needs no
    // more than the data offset and the size.
    PLATFORM_CHUNK_INFO forged{};
    forged.data_offset = 20;
    forged.size = 3;  // 20 + 3 = the file's size: the pad byte is past the end
    EXPECT_EQ(platform_mmio_ascend(file.get(), &forged), PLATFORM_MMIO_OK);
    // 20 + 4 = 24 is even, so no pad byte is involved: the data itself passes the end at 23 and
    // gets no allowance.
    forged.size = 4;
    EXPECT_EQ(platform_mmio_ascend(file.get(), &forged), PLATFORM_MMIO_ERROR_CANNOT_SEEK);
    // In 32 bits UINT32_MAX + 4 would wrap to 3, an offset inside the file, so the end has to be
    // computed without wrapping.
    forged.data_offset = UINT32_MAX;
    EXPECT_EQ(platform_mmio_ascend(file.get(), &forged), PLATFORM_MMIO_ERROR_CANNOT_SEEK);
}

// One descend into a prepared file: what it looks for and what it must answer.
struct DescendCase {
    // Also the test's name through the generator below the table, so it must be unique and made of
    // letters, digits and underscores.
    std::string name;
    Bytes bytes;
    uint32_t flags;
    uint32_t id;
    uint32_t form;
    bool inside_riff;  // search inside the RIFF "WAVE" chunk entered first
    // A match whose size passes the end of the file gives CANNOT_READ. Running out of chunks to
    // look at gives CHUNK_NOT_FOUND. With no search flag, a header that is cut short is
    // CANNOT_READ too.
    int32_t result;
    uint32_t size = 0;  // of the chunk found
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const DescendCase& c, std::ostream* os) { *os << c.name; }

class RiffDescend : public testing::TestWithParam<DescendCase> {};

TEST_P(RiffDescend, FindsOnlyChunksWhollyInsideFileAndParent) {
    const DescendCase& c = GetParam();
    const RiffFile file(c.bytes);
    PLATFORM_CHUNK_INFO parent{};
    // Entering the parent is itself an expectation, so rows with inside_riff need a RIFF chunk
    // that is well formed. The damage in them lies further in.
    if (c.inside_riff) parent = file.riff();
    PLATFORM_CHUNK_INFO found{};
    found.id = c.id;
    found.form_type = c.form;
    EXPECT_EQ(file.descend(found, c.inside_riff ? &parent : nullptr, c.flags), c.result);
    if (c.result == PLATFORM_MMIO_OK) {
        EXPECT_EQ(found.size, c.size);
    }
}

const Bytes one_byte_data = chunk("data", Bytes{7});

// A last number given to chunk or container is the size written in the header in place of the true
// one. The huge sizes are chosen to wrap in 32 bits: the LIST at 12 has its data at 20, and 20 +
// 0xFFFFFFF8 wraps to 12, the LIST itself, so a wrapping search would never leave it. In
// data_past_its_parent the RIFF size is 4, so the parent ends at 12, just where "data" begins.
INSTANTIATE_TEST_SUITE_P(
    Cases, RiffDescend,
    testing::Values(
        DescendCase{"empty",
                    {},
                    PLATFORM_MMIO_FIND_RIFF,
                    0,
                    wave,
                    false,
                    PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND},
        DescendCase{"shorter_than_a_header", Bytes{'R', 'I', 'F', 'F', 4, 0, 0},
                    PLATFORM_MMIO_FIND_RIFF, 0, wave, false, PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND},
        DescendCase{"header_only_at_position", Bytes{'d', 'a', 't', 'a', 0, 0}, 0, 0, 0, false,
                    PLATFORM_MMIO_ERROR_CANNOT_READ},
        DescendCase{"riff_without_room_for_its_form", chunk("RIFF", Bytes{'W', 'A'}),
                    PLATFORM_MMIO_FIND_RIFF, 0, wave, false, PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND},
        DescendCase{"riff_of_another_form", container("RIFF", "AVI ", one_byte_data),
                    PLATFORM_MMIO_FIND_RIFF, 0, wave, false, PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND},
        DescendCase{"riff_size_past_the_end", container("RIFF", "WAVE", one_byte_data, 100),
                    PLATFORM_MMIO_FIND_RIFF, 0, wave, false, PLATFORM_MMIO_ERROR_CANNOT_READ},
        DescendCase{"riff_size_near_2_32", container("RIFF", "WAVE", one_byte_data, 0xFFFFFFFF),
                    PLATFORM_MMIO_FIND_RIFF, 0, wave, false, PLATFORM_MMIO_ERROR_CANNOT_READ},
        DescendCase{"found_chunk_past_the_end",
                    orvex::test::riff_wave(chunk("data", Bytes{1, 2}, 3)), PLATFORM_MMIO_FIND_CHUNK,
                    data_id, 0, true, PLATFORM_MMIO_ERROR_CANNOT_READ},
        DescendCase{
            "skipped_chunk_size_near_2_32",
            orvex::test::riff_wave(concat({chunk("LIST", Bytes{'I', 'N', 'F', 'O'}, 0xFFFFFFF8),
                                           one_byte_data})),
            PLATFORM_MMIO_FIND_CHUNK, data_id, 0, true, PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND},
        DescendCase{"data_past_its_parent", concat({container("RIFF", "WAVE", {}), one_byte_data}),
                    PLATFORM_MMIO_FIND_CHUNK, data_id, 0, true,
                    PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND},
        DescendCase{"data_size_past_the_end",
                    orvex::test::riff_wave(concat({chunk("fmt ", orvex::test::format_16()),
                                                   chunk("data", Bytes{1, 2}, 0xFFFFFFF0)})),
                    PLATFORM_MMIO_FIND_CHUNK, data_id, 0, true, PLATFORM_MMIO_ERROR_CANNOT_READ},
        DescendCase{"odd_data_found_after_odd_chunk",
                    orvex::test::riff_wave(concat({chunk("junk", Bytes{1}), one_byte_data})),
                    PLATFORM_MMIO_FIND_CHUNK, data_id, 0, true, PLATFORM_MMIO_OK, 1},
        DescendCase{"two_search_flags", orvex::test::riff_wave(one_byte_data),
                    PLATFORM_MMIO_FIND_RIFF | PLATFORM_MMIO_FIND_LIST, 0, wave, false,
                    PLATFORM_MMIO_ERROR_INVALID}),
    [](const testing::TestParamInfo<DescendCase>& info_param) { return info_param.param.name; });

TEST(RiffReader, NullArgumentsAreRefused) {
    // Null with a size is refused, but an empty file does open: the table's first row expects
    // CHUNK_NOT_FOUND, where a null file would give INVALID.
    EXPECT_EQ(platform_mmio_open_memory(nullptr, 4), nullptr);
    PLATFORM_CHUNK_INFO chunk_info{};
    EXPECT_EQ(platform_mmio_descend(nullptr, &chunk_info, nullptr, 0), PLATFORM_MMIO_ERROR_INVALID);
    EXPECT_EQ(platform_mmio_ascend(nullptr, &chunk_info), PLATFORM_MMIO_ERROR_INVALID);
    // The record serves merely as a valid destination for one byte, which leaves the null file as
    // the one bad argument.
    EXPECT_EQ(platform_mmio_read(nullptr, &chunk_info, 1), -1);
    EXPECT_EQ(platform_mmio_close(nullptr), PLATFORM_MMIO_ERROR_INVALID);
}

}  // namespace
