// A Linux module's resources given back after reading: the pages they lie on leave the
// process (the kernel's page map says so), the bytes read the same afterwards, and nothing
// that was written, the module's relocated records or the host's own memory, is touched.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/core/module_file/module_bitmaps.h"
#include "host/seams/posix/posix_seams.h"

namespace {

size_t page_bytes() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

uintptr_t first_page(std::span<const std::byte> bytes) {
    return reinterpret_cast<uintptr_t>(bytes.data()) / page_bytes();
}
uintptr_t last_page(std::span<const std::byte> bytes) {
    return (reinterpret_cast<uintptr_t>(bytes.data()) + bytes.size() - 1) / page_bytes();
}

// How many of the pages under the bytes this process has mapped in, from its page map.
size_t present_pages(std::span<const std::byte> bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> map(std::fopen("/proc/self/pagemap", "rb"),
                                                        &std::fclose);
    if (!map || std::fseek(map.get(), static_cast<long>(first_page(bytes) * 8), SEEK_SET) != 0) {
        return 0;
    }
    size_t present = 0;
    for (uintptr_t page = first_page(bytes); page <= last_page(bytes); ++page) {
        uint64_t entry = 0;
        if (std::fread(&entry, sizeof entry, 1, map.get()) != 1) break;
        present += (entry >> 63) & 1;
    }
    return present;
}

std::vector<std::byte> copy_of(std::span<const std::byte> bytes) {
    return {bytes.begin(), bytes.end()};
}

bool same(std::span<const std::byte> bytes, const std::vector<std::byte>& copy) {
    return bytes.size() == copy.size() && std::memcmp(bytes.data(), copy.data(), copy.size()) == 0;
}

struct LoadedFixture {
    std::unique_ptr<orvex::ModuleLoader> loader = orvex::make_dlopen_loader();
    std::unique_ptr<orvex::ModuleLibrary> library = loader->open(ORVEX_FIXTURE_MODULE);
    const orvex::ResourceReader& resources = library->resources();
};

TEST(ReleasedResources, LeaveThePagesTheyFillAndReadTheSameAfter) {
    const LoadedFixture fixture;
    const std::vector<orvex::ModuleResource> listed = fixture.resources.list();
    ASSERT_FALSE(listed.empty());
    bool some_page_whole = false;
    for (const orvex::ModuleResource& resource : listed) {
        const std::vector<std::byte> before = copy_of(resource.bytes);  // every page touched
        fixture.resources.release(resource.bytes);
        // The pages the bytes fill alone are gone; one shared at either end may stay.
        if (resource.bytes.size() >= 3 * page_bytes()) {
            some_page_whole = true;
            EXPECT_LE(present_pages(resource.bytes), 2u) << resource.label();
        }
        EXPECT_TRUE(same(resource.bytes, before)) << resource.label();
    }
    EXPECT_TRUE(some_page_whole) << "the fixture has a resource of several pages";
}

TEST(ReleasedResources, WhatWasWrittenIsLeftAsItIs) {
    const LoadedFixture fixture;
    // The module's records, relocated as it loaded: their pages are its own copies.
    const auto* linkage = static_cast<const std::byte*>(fixture.library->symbol("Linkage"));
    ASSERT_NE(linkage, nullptr);
    // The host's memory: a private page written, and a heap buffer.
    void* mapped = ::mmap(nullptr, 2 * page_bytes(), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    std::memset(mapped, 0x5a, 2 * page_bytes());
    const std::vector<std::byte> heap(3 * page_bytes(), std::byte{0x77});
    const std::span<const std::byte> written[] = {
        std::span(linkage, 64),
        std::span(static_cast<const std::byte*>(mapped), 2 * page_bytes()),
        std::span(heap),
    };
    for (const std::span<const std::byte> bytes : written) {
        const std::vector<std::byte> before = copy_of(bytes);
        fixture.resources.release(bytes);
        EXPECT_TRUE(same(bytes, before));
        EXPECT_EQ(present_pages(bytes), last_page(bytes) - first_page(bytes) + 1);
    }
    EXPECT_EQ(::munmap(mapped, 2 * page_bytes()), 0);
}

// The fixture's resources, with every release written down.
class RecordingResources final : public orvex::ResourceReader {
public:
    explicit RecordingResources(const orvex::ResourceReader& read) : read_(read) {}
    std::vector<orvex::ModuleResource> list() const override { return read_.list(); }
    std::optional<orvex::ModuleResource> find(uint32_t type_id, uint32_t id) const override {
        return read_.find(type_id, id);
    }
    void release(std::span<const std::byte> bytes) const override { released.push_back(bytes); }

    mutable std::vector<std::span<const std::byte>> released;

private:
    const orvex::ResourceReader& read_;
};

// Each way of reading a bitmap gives its bytes back once it is done with them: its size at
// once, its pixels when the lent pixels go, its decoding once decoded.
TEST(ReleasedResources, BitmapsAreGivenBackOnceRead) {
    const LoadedFixture fixture;
    constexpr uint32_t bitmap = 100;
    const auto resource = fixture.resources.find(orvex::resource_type_bitmap, bitmap);
    ASSERT_TRUE(resource);
    const auto released_once = [&](const RecordingResources& recording) {
        return recording.released.size() == 1 &&
               recording.released[0].data() == resource->bytes.data() &&
               recording.released[0].size() == resource->bytes.size();
    };
    {
        const RecordingResources recording(fixture.resources);
        orvex::ModuleBitmaps bitmaps(recording, "fixture");
        ASSERT_TRUE(bitmaps.size(bitmap));
        EXPECT_TRUE(released_once(recording));
    }
    {
        const RecordingResources recording(fixture.resources);
        orvex::ModuleBitmaps bitmaps(recording, "fixture");
        {
            const std::optional<orvex::LentPixels> lent = bitmaps.pixels(bitmap);
            ASSERT_TRUE(lent);
            EXPECT_TRUE(recording.released.empty()) << "given back while still lent";
        }
        EXPECT_TRUE(released_once(recording));
    }
    {
        const RecordingResources recording(fixture.resources);
        orvex::ModuleBitmaps bitmaps(recording, "fixture");
        ASSERT_NE(bitmaps.get(bitmap), nullptr);
        EXPECT_TRUE(released_once(recording));
    }
}

}  // namespace
