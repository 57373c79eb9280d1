// A cockpit on the Linux seams for tests and benchmarks: modules through dlopen, sounds
// recorded and never heard.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "host/core/cockpit/cockpit.h"
#include "host/seams/posix/posix_seams.h"

namespace orvex {

// A gauge's element records in drawing order (root first, children after their parent),
// the order of the cockpit's view of them.
inline std::vector<ELEMENT_HEADER*> elements_in_drawing_order(const GAUGEHDR& header) {
    std::vector<ELEMENT_HEADER*> records;
    const auto collect = [&records](auto& self, ELEMENT_HEADER** list) -> void {
        for (; list != nullptr && *list != nullptr; ++list) {
            records.push_back(*list);
            self(self, (*list)->children);
        }
    };
    collect(collect, header.elements_list);
    return records;
}

struct TestCockpit {
    std::unique_ptr<ModuleLoader> loader = make_dlopen_loader();
    std::unique_ptr<SoundRouter> sound = make_platform_sound_router(Audible::nowhere);
    Cockpit cockpit{*loader, *sound};
};

}  // namespace orvex
