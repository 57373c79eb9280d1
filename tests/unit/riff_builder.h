// Test helpers: RIFF files put together chunk by chunk, and bytes laid flush against an
// unreadable page so that any read past their end crashes the test instead of passing.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace orvex::test {

using Bytes = std::vector<uint8_t>;

inline void put_16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void put_32(Bytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A chunk with the size its data has (or the size given), padded to a word.
inline Bytes chunk(std::string_view id, const Bytes& data, int64_t declared_size = -1) {
    Bytes out(id.begin(), id.end());
    put_32(out, declared_size < 0 ? static_cast<uint32_t>(data.size())
                                  : static_cast<uint32_t>(declared_size));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
    return out;
}

// A container ("RIFF" or "LIST") of a form holding the given chunks.
inline Bytes container(std::string_view id, std::string_view form, const Bytes& chunks,
                       int64_t declared_size = -1) {
    Bytes data(form.begin(), form.end());
    data.insert(data.end(), chunks.begin(), chunks.end());
    return chunk(id, data, declared_size);
}

inline Bytes riff_wave(const Bytes& chunks) { return container("RIFF", "WAVE", chunks); }

inline Bytes info_list() {
    return container("LIST", "INFO", chunk("INAM", {'c', 'l', 'i', 'c', 'k', 0, 0}));
}

struct FormatFields {
    uint32_t tag = 1;
    uint32_t channels = 1;
    uint32_t rate_hz = 22050;
    uint32_t bytes_per_second = 22050;
    uint32_t block_align = 1;
    uint32_t bits = 8;
};

// The 16 bytes of a plain PCM "fmt " chunk's data.
inline Bytes format_16(const FormatFields& f = {}) {
    Bytes out;
    put_16(out, f.tag);
    put_16(out, f.channels);
    put_32(out, f.rate_hz);
    put_32(out, f.bytes_per_second);
    put_16(out, f.block_align);
    put_16(out, f.bits);
    return out;
}

inline Bytes samples_8_bit(size_t count, uint8_t value = 0x80) { return Bytes(count, value); }

// Bytes whose last one sits just before a page that cannot be read.
class GuardedBytes {
public:
    explicit GuardedBytes(std::span<const uint8_t> bytes) : size_(bytes.size()) {
        const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t data_pages = (bytes.size() + page - 1) / page;
        mapped_ = (data_pages + 1) * page;
        void* base =
            mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) throw std::runtime_error("mmap failed");
        base_ = static_cast<uint8_t*>(base);
        guard_ = base_ + data_pages * page;
        if (mprotect(guard_, page, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
        if (!bytes.empty()) std::memcpy(guard_ - bytes.size(), bytes.data(), bytes.size());
    }
    ~GuardedBytes() { munmap(base_, mapped_); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    [[nodiscard]] const uint8_t* data() const { return guard_ - size_; }
    [[nodiscard]] uint32_t size() const { return static_cast<uint32_t>(size_); }

private:
    size_t size_;
    size_t mapped_ = 0;
    uint8_t* base_ = nullptr;
    uint8_t* guard_ = nullptr;
};

}  // namespace orvex::test
