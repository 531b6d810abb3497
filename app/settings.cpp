#include "settings.hpp"

#include <charconv>
#include <stdexcept>

namespace app {
namespace {

template <class T>
T number(const std::string& flag, const std::string& text) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size())
        throw std::invalid_argument(flag + " needs a number, not \"" + text + "\"");
    return v;
}

engine::pixel_size display(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) throw std::invalid_argument("--display needs WIDTHxHEIGHT, not \"" + text + "\"");
    engine::pixel_size s{number<int>("--display", text.substr(0, x)), number<int>("--display", text.substr(x + 1))};
    if (s.width <= 0 || s.height <= 0) throw std::invalid_argument("--display needs a positive size");
    return s;
}

}  // namespace

std::string usage() {
    return "usage: hopebox [--headless --script FILE | --explore [--explore-budget STATES]]\n"
           "               [--data-dir DIR] [--system-language NAME]\n"
           "               [--platform android|ios|other] [--display WxH] [--stage NN] [--progress N]\n"
           "               [--splash SECONDS] [--screenshots DIR] [--stages DIR]\n"
           "               [--log FILE] [--log-stderr]\n";
}

settings parse_settings(const std::vector<std::string>& args) {
    settings s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") s.headless = true;
        else if (a == "--script") s.script = value();
        else if (a == "--explore") s.explore = true;
        else if (a == "--explore-budget") {
            s.explore_budget = number<long>(a, value());
            if (*s.explore_budget < 1) throw std::invalid_argument("--explore-budget needs at least one state");
        }
        else if (a == "--data-dir") s.data_dir = value();
        else if (a == "--system-language") s.system_language = value();
        else if (a == "--platform") s.platform = engine::parse_platform(value());
        else if (a == "--display") s.display = display(value());
        else if (a == "--stage") {
            int st = number<int>(a, value());
            if (st < 0 || st > 6) throw std::invalid_argument("--stage takes 00 to 06");
            s.stage = st;
        } else if (a == "--progress") s.progress = number<int>(a, value());
        else if (a == "--splash") s.splash_seconds = number<double>(a, value());
        else if (a == "--screenshots") s.screenshots = value();
        else if (a == "--stages") s.stages = value();
        else if (a == "--log") s.log_file = value();
        else if (a == "--log-stderr") s.log_stderr = true;
        else throw std::invalid_argument("unknown setting " + a);
    }
    if (s.headless && s.script.empty()) throw std::invalid_argument("--headless needs --script FILE");
    if (s.explore && (s.headless || !s.script.empty())) throw std::invalid_argument("--explore runs without a play script");
    if (s.explore_budget && !s.explore) throw std::invalid_argument("--explore-budget belongs to --explore");
    if (!s.script.empty() && !s.headless) throw std::invalid_argument("--script runs headless: add --headless");
    return s;
}

}  // namespace app
