// A string key-value store kept in one file. Values live in memory until flush(), which
// replaces the file atomically (temporary file, fsync, rename, fsync of the folder), so a
// crash leaves either the old file or the new one. A damaged file is kept aside, logged,
// and the store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

class store {
public:
    explicit store(std::filesystem::path file);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, std::string value);
    void del(const std::string& key);
    // Writes every value to disk; throws std::runtime_error when the disk refuses.
    void flush();
    bool unflushed() const { return unflushed_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void read();

    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
    bool unflushed_ = false;
};

}  // namespace engine
