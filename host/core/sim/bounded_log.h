// A log that keeps only its latest entries: what the host records for a front end to take
// (key events, window calls) must not grow for as long as the host runs when nobody takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "host/core/cockpit/invariant.h"

namespace orvex {

template <class Entry>
class BoundedLog {
public:
    explicit BoundedLog(size_t capacity) : capacity_(capacity) {}

    void push(Entry entry) {
        if (capacity_ == 0) {
            ++dropped_;
            return;
        }
        if (entries_.size() == capacity_) {
            entries_.pop_front();
            ++dropped_;
        }
        entries_.push_back(std::move(entry));
        ORVEX_ASSERT(entries_.size() <= capacity_, "only the latest capacity entries kept");
    }

    struct Taken {
        std::vector<Entry> entries;  // oldest first
        uint64_t dropped = 0;        // older entries let go since the last take
    };
    // Everything kept, and how many were let go; the log is empty afterwards.
    Taken take() {
        Taken taken{{entries_.begin(), entries_.end()}, dropped_};
        entries_.clear();
        dropped_ = 0;
        return taken;
    }

    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] size_t capacity() const { return capacity_; }

private:
    size_t capacity_;
    std::deque<Entry> entries_;
    uint64_t dropped_ = 0;
};

}  // namespace orvex
