// Platform names and the headless device, whose web addresses are only remembered and logged
// so that tests and play scripts can check them without a browser opening on the machine.
#include "engine/device.hpp"

#include "engine/log.hpp"

namespace engine {

std::string platform_name(platform_kind p) {
    switch (p) {
        case platform_kind::android: return "android";
        case platform_kind::ios: return "ios";
        case platform_kind::other: return "other";
    }
    return "other";
}

platform_kind parse_platform(const std::string& name) {
    if (name == "android") return platform_kind::android;
    if (name == "ios") return platform_kind::ios;
    return platform_kind::other;
}

void headless_device::open_url(const std::string& url) {
    opened_urls.push_back(url);
    log_line("open url " + url);
}

}  // namespace engine
