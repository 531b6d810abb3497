// Raw byte resources by path "folder/name" from resource roots searched in order (hand-made
// assets first, then generated ones), and the pictures decoded from them. A name is one path
// segment: a separator or ".." makes it no resource at all, so a stage file can never reach
// outside its folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.hpp"

namespace engine {

class resources {
public:
    void add_root(std::filesystem::path root) { roots_.push_back(std::move(root)); }
    // A folder of resources whose files carry this extension on disk ("pict_binary", ".qoi").
    // Called again for the same folder, it adds another extension, tried after the first in
    // each root.
    void add_folder(const std::string& folder, std::string extension) {
        folders_[folder].push_back(std::move(extension));
    }

    // The bytes at "folder/name", or null when there is no such resource. Bytes stay cached
    // while someone holds them or until release_unused().
    std::shared_ptr<const bytes> load(std::string_view path);
    // Whether a resource exists, without loading it.
    bool exists(std::string_view path) const;

    // The picture decoded from the resource at path, or null when there is none or it is no
    // picture. Every object that shows one picture shares one decoded image, and an image is
    // decoded again only when its file has changed since: what is shown is what the file says.
    std::shared_ptr<const image> load_image(std::string_view path);

    // Frees every cached resource that nobody else holds. While a stage loads, decoded images
    // nobody shows are kept up to the image budget, the most often shown first, so that the
    // pictures the next stage shows again (those every stage shares) are not decoded again.
    void release_unused();
    // Bytes of decoded pixels (4 a pixel) kept beyond those in use while a stage loads.
    void set_image_budget(std::size_t pixel_bytes) { image_budget_ = pixel_bytes; }
    // The world calls these around a stage load. At its end, whatever the new stage did not
    // take up goes: the budget never stays in memory beside a running stage.
    void begin_stage_load() { loading_ = true; }
    void end_stage_load() {
        loading_ = false;
        release_unused();
    }
    // For a run that never draws (the search of every order of taps): a picture keeps its size
    // and can reload its pixels, but holds none, so that a copy of the process is cheap to make.
    void drop_pixels() { drop_pixels_ = true; }
    // Decodes done since the start, and the pixel bytes of the decoded images held now.
    std::uint64_t images_decoded() const { return images_decoded_; }
    std::size_t image_bytes_held() const;

    static bool valid_name(std::string_view name);

private:
    struct decoded {
        std::shared_ptr<const image> img;
        std::filesystem::path file;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        std::uint64_t loads = 0;      // how often it was asked for since it was decoded
        std::uint64_t last_load = 0;  // when it was last asked for, in calls of load_image
    };

    std::filesystem::path locate(std::string_view path) const;

    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::vector<std::string>, std::less<>> folders_;
    std::map<std::string, std::shared_ptr<const bytes>, std::less<>> cache_;
    std::map<std::string, decoded, std::less<>> images_;
    std::size_t image_budget_ = 0;
    bool loading_ = false;
    bool drop_pixels_ = false;
    std::uint64_t image_loads_ = 0;
    std::uint64_t images_decoded_ = 0;
};

}  // namespace engine
