/*
 * Finds files by a "folder/name" path under a list of roots and keeps what it has read, raw bytes
 * in cache_ and decoded images in images_. Both maps hold shared pointers, so a use count of 1
 * means that nobody outside still uses the entry, and release_unused goes by that. Cached bytes
 * are returned without a look at the disk, whereas an image is compared with its file on each
 * load.
 */
#include "engine/resources.hpp"

#include <algorithm>
#include <fstream>

namespace engine {

namespace {

// Reckoned from the dimensions, since load_image may have emptied the pixel vector: 100 by 50
// counts as 20000 bytes.
std::size_t pixel_bytes(const image& img) {
    return static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * sizeof(std::uint32_t);
}

// The whole file in one read: a stage start reads a few hundred of them.
std::shared_ptr<const bytes> read_file(const std::filesystem::path& file) {
    // Opened at its end, so that tellg gives the size; the read needs the seek back to 0.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 0) return nullptr;
    auto data = std::make_shared<bytes>(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data->data()), size)) return nullptr;
    return data;
}

}  // namespace

bool resources::valid_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return name.find("..") == std::string_view::npos;
}

// The path splits at its first slash, and valid_name refuses a second one. An earlier root wins
// over a later one whatever the extension; within a root the extensions are tried in their listed
// order.
std::filesystem::path resources::locate(std::string_view path) const {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return {};
    auto folder = path.substr(0, slash);
    auto name = path.substr(slash + 1);
    auto extensions = folders_.find(folder);
    if (extensions == folders_.end() || !valid_name(name)) return {};
    for (auto& root : roots_) {
        for (auto& ext : extensions->second) {
            auto candidate = root / std::string(folder) / (std::string(name) + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return {};
}

bool resources::exists(std::string_view path) const { return !locate(path).empty(); }

std::shared_ptr<const bytes> resources::load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto file = locate(path);
    if (file.empty()) return nullptr;
    auto data = read_file(file);
    // A failed read is not remembered, so the next load tries again.
    if (data) cache_.emplace(std::string(path), data);
    return data;
}

std::shared_ptr<const image> resources::load_image(std::string_view path) {
    auto file = locate(path);
    if (file.empty()) return nullptr;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return nullptr;
    // This counter doubles as a clock: its value in last_load tells which image was asked for more
    // recently.
    ++image_loads_;
    auto it = images_.find(path);
    if (it != images_.end() && it->second.file == file && it->second.written == written && it->second.size == size) {
        ++it->second.loads;
        it->second.last_load = image_loads_;
        return it->second.img;
    }
    auto data = read_file(file);
    auto decoded_img = data ? decode_image(*data) : nullptr;
    if (!decoded_img) return nullptr;
    // decode_image creates the image as non-const and nobody else holds it yet, so it may still be
    // changed here.
    auto img = std::const_pointer_cast<image>(decoded_img);
    // Captures the path and dimensions but not img, because an image whose own function held a
    // pointer to it would never be freed.
    img->reload = [file, w = img->width, h = img->height] {
        auto again = read_file(file);
        auto fresh = again ? decode_image(*again) : nullptr;
        // A file that changed meanwhile is not this image: its next load decodes it anew.
        if (!fresh || fresh->width != w || fresh->height != h) return std::vector<std::uint32_t>{};
        return std::move(fresh->pixels);
    };
    ++images_decoded_;
    // Swapping with an empty vector gives the memory back, which clear would not.
    if (drop_pixels_) std::vector<std::uint32_t>().swap(img->pixels);
    // An object that still shows the old image keeps it; it is no longer found by name.
    images_.insert_or_assign(std::string(path), decoded{img, file, written, size, 1, image_loads_});
    return decoded_img;
}

void resources::release_unused() {
    std::erase_if(cache_, [](auto& entry) { return entry.second.use_count() == 1; });
    std::vector<std::map<std::string, decoded, std::less<>>::iterator> unused;
    for (auto it = images_.begin(); it != images_.end(); ++it)
        if (it->second.img.use_count() == 1) unused.push_back(it);
    // Most often loaded first, then most recently loaded, so the budget goes to those.
    std::sort(unused.begin(), unused.end(), [](auto a, auto b) {
        if (a->second.loads != b->second.loads) return a->second.loads > b->second.loads;
        return a->second.last_load > b->second.last_load;
    });
    const std::size_t budget = loading_ ? image_budget_ : 0;
    std::size_t kept = 0;
    for (auto it : unused) {
        // Dropped images stay in the sum, so all after the first one over budget go too: with 100
        // allowed, sizes 60, 50 and 30 keep only the 60. Erasing from a map leaves the other
        // iterators valid.
        kept += pixel_bytes(*it->second.img);
        if (kept > budget) images_.erase(it);
    }
}

std::size_t resources::image_bytes_held() const {
    std::size_t held = 0;
    for (auto& [path, d] : images_) held += pixel_bytes(*d.img);
    return held;
}

}  // namespace engine
