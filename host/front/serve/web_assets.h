// The browser side of the live cockpit (web/), compiled into the host: nothing the server
// sends is read from disk.
#pragma once

#include <span>
#include <string_view>

namespace orvex::serve {

struct WebAsset {
    std::string_view path;  // as requested: "/", "/cockpit.js"
    std::string_view type;  // its media type
    std::string_view bytes;
};

std::span<const WebAsset> web_assets();

}  // namespace orvex::serve
