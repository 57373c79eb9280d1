// Little-endian reads of bytes that came from outside (a module's resources, a DLL file),
// each checked against the end before it is made: a read past it throws HostError naming
// the context, what was read and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/core/cockpit/host_error.h"
#include "host/core/cockpit/invariant.h"

namespace orvex {

class BoundedBytes {
public:
    // end_name says what the end is in messages ("the end", "the end of the file").
    BoundedBytes(std::span<const std::byte> bytes, std::string_view context,
                 std::string_view end_name = "the end")
        : bytes_(bytes), context_(context), end_name_(end_name) {}

    [[nodiscard]] uint64_t size() const { return bytes_.size(); }
    [[nodiscard]] uint8_t u8(uint64_t at, std::string_view what = "a byte") const {
        need(at, 1, what);
        return static_cast<uint8_t>(raw(at));
    }
    [[nodiscard]] uint16_t u16(uint64_t at, std::string_view what = "a 16-bit word") const {
        need(at, 2, what);
        return static_cast<uint16_t>(raw(at) | raw(at + 1) << 8);
    }
    [[nodiscard]] uint32_t u32(uint64_t at, std::string_view what = "a 32-bit word") const {
        need(at, 4, what);
        return raw(at) | raw(at + 1) << 8 | raw(at + 2) << 16 | raw(at + 3) << 24;
    }
    [[nodiscard]] uint64_t u64(uint64_t at, std::string_view what = "a 64-bit word") const {
        need(at, 8, what);
        return u32(at, what) | uint64_t{u32(at + 4, what)} << 32;
    }
    [[nodiscard]] int32_t i32(uint64_t at, std::string_view what = "a 32-bit word") const {
        return static_cast<int32_t>(u32(at, what));
    }
    // The bytes from offset on; check with need() first.
    [[nodiscard]] const std::byte* at(uint64_t offset) const {
        ORVEX_ASSERT(offset <= bytes_.size(), "an offset checked with need()");
        return bytes_.data() + static_cast<size_t>(offset);
    }

    // Throws unless count bytes from at lie inside.
    void need(uint64_t at, uint64_t count, std::string_view what) const {
        if (at > bytes_.size() || count > bytes_.size() - at) {
            fail(std::string(what) + " at offset " + std::to_string(at) + " lies past " +
                 std::string(end_name_) + " (" + std::to_string(bytes_.size()) + " bytes)");
        }
    }
    [[noreturn]] void fail(const std::string& message) const {
        throw HostError(context_ + ": " + message);
    }

private:
    [[nodiscard]] uint32_t raw(uint64_t at) const {
        ORVEX_ASSERT(at < bytes_.size(), "a byte checked with need()");
        return static_cast<uint32_t>(bytes_[static_cast<size_t>(at)]);
    }

    std::span<const std::byte> bytes_;
    std::string context_;
    std::string_view end_name_;
};

}  // namespace orvex
