// Reads resources/resource_list.txt: every resource the module carries, with the size and
// role of each bitmap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::painter {

// What a bitmap is for; decides how the host uses it (faces first, needles point right...).
enum class Role { face, needle, cover, strip, window, icon, mask, texture, slider, image };

std::string_view role_name(Role role);
std::optional<Role> role_from_name(std::string_view name);

struct ListedResource {
    std::string type;  // "BITMAP", "VERSION", "WAVE", ...
    uint32_t id = 0;
    int width_px = 0;  // bitmaps only
    int height_px = 0;
    std::string role;  // as written; bitmaps carry a Role as well
    std::optional<Role> bitmap_role;
    std::string what;  // the free text after the role
    int line = 0;      // where it stands in the list, for messages
};

struct ResourceList {
    std::filesystem::path path;
    std::vector<ListedResource> entries;

    // The listed bitmap of that id, or null.
    [[nodiscard]] const ListedResource* bitmap(int32_t id) const;
    // "resources/resource_list.txt:17" for messages.
    [[nodiscard]] std::string where(const ListedResource& entry) const;
};

// Throws PainterError naming the file and line of anything malformed or repeated.
ResourceList read_resource_list(const std::filesystem::path& path);

}  // namespace orvex::painter
