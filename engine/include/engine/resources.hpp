// Raw byte resources by path "folder/name" from resource roots searched in order (hand-made
// assets first, then generated ones). A name is one path segment: a separator or ".." makes it
// no resource at all, so a stage file can never reach outside its folder.
#pragma once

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
    // A folder of resources whose files carry this extension on disk ("pict_binary", ".png").
    void add_folder(std::string folder, std::string extension) { folders_[std::move(folder)] = std::move(extension); }

    // The bytes at "folder/name", or null when there is no such resource. Bytes stay cached
    // while someone holds them or until release_unused().
    std::shared_ptr<const bytes> load(std::string_view path);
    // Whether a resource exists, without loading it.
    bool exists(std::string_view path) const;

    // Frees every cached resource that nobody else holds.
    void release_unused();

    static bool valid_name(std::string_view name);

private:
    std::filesystem::path locate(std::string_view path) const;

    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::string, std::less<>> folders_;
    std::map<std::string, std::shared_ptr<const bytes>, std::less<>> cache_;
};

}  // namespace engine
