// The device as the window answers it: display size is the window's drawable size, the
// language comes from the user's locales unless a setting names one.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/device.hpp"

namespace engine {

class sdl_window;

class window_device : public device {
public:
    // Reads the preferred locales once; the window must outlive the device.
    explicit window_device(const sdl_window& win);

    pixel_size display_size() const override;
    int current_height() const override { return display_size().height; }

    bool splash_showing() const override { return splash_; }
    void set_splash_showing(bool on) { splash_ = on; }

    platform_kind platform() const override { return platform_; }
    // The --platform setting: pretend to be android or ios.
    void set_platform(platform_kind p) { platform_ = p; }

    std::string system_language() const override;
    // The --system-language setting: a name such as "ChineseTraditional" instead of the locale.
    void set_system_language(std::string name) { language_override_ = std::move(name); }

    // SDL_OpenURL: xdg-open or the system's handler, never a shell. Failures are logged.
    void open_url(const std::string& url) override;

private:
    const sdl_window& window_;
    bool splash_ = false;
    platform_kind platform_ = platform_kind::other;
    std::string locale_language_;
    std::optional<std::string> language_override_;
};

}  // namespace engine
