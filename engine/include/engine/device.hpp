// What the game may ask of the device it runs on. The window backend answers from SDL; the
// headless device answers from command-line settings and never starts a browser.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct pixel_size {
    int width = 0;
    int height = 0;
};

enum class platform_kind { android, ios, other };

class device {
public:
    virtual ~device() = default;
    virtual pixel_size display_size() const = 0;
    // Height in pixels of the resolution now in use (the window's drawable height).
    virtual int current_height() const { return display_size().height; }
    int target_frame_rate() const { return frame_rate_; }
    void set_target_frame_rate(int fps) { frame_rate_ = fps; }
    virtual bool splash_showing() const = 0;
    virtual platform_kind platform() const = 0;
    // "Japanese", "English", "ChineseTraditional", "ChineseSimplified", "Korean", ...
    virtual std::string system_language() const = 0;
    // Opens a web address in the user's browser, never through a shell.
    virtual void open_url(const std::string& url) = 0;

private:
    int frame_rate_ = 30;
};

std::string platform_name(platform_kind p);
// Parses "android", "ios" or "other"; anything else is other.
platform_kind parse_platform(const std::string& name);

// The device of headless runs: fixed answers, web addresses only logged and remembered.
class headless_device : public device {
public:
    pixel_size display = {540, 960};
    platform_kind plat = platform_kind::other;
    std::string language = "English";
    double splash_seconds = 0;  // the splash "shows" until stage time passes this
    double clock = 0;           // advanced by the app with every frame
    std::vector<std::string> opened_urls;

    pixel_size display_size() const override { return display; }
    bool splash_showing() const override { return clock < splash_seconds; }
    platform_kind platform() const override { return plat; }
    std::string system_language() const override { return language; }
    void open_url(const std::string& url) override;
};

}  // namespace engine
