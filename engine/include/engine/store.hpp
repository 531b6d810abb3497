// A string key-value store kept in one file. Values live in memory until flush(), which
// replaces the file atomically (a fresh temporary file, fsync, rename, fsync of the folder), so
// a crash leaves either the old file or the new one. A damaged file is kept aside, logged, and
// the store starts empty; a file it cannot read at all is left alone and never replaced.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

class store {
public:
    // The largest file read as a store: a save text is a few kB, so anything near this is no
    // store of ours, and reading it whole would only cost time and memory.
    static constexpr long long max_file_bytes = 4 << 20;

    explicit store(std::filesystem::path file);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, std::string value);
    void del(const std::string& key);
    // Writes every value to disk; throws std::runtime_error when the disk refuses. The values
    // stay in memory either way, so a later flush can still write them.
    void flush();
    bool unflushed() const { return unflushed_; }
    // From now on flush keeps the values in memory only: for runs that fork many copies of one
    // game, which must neither share one file nor spend a disk sync on each save.
    void keep_in_memory() { in_memory_ = true; }
    const std::filesystem::path& file() const { return file_; }

private:
    void read();
    void set_aside(const std::string& problem);
    void remove_stale_temporaries() const;

    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
    bool unflushed_ = false;
    bool in_memory_ = false;
    // Why the file at start could neither be read nor set aside; while set, flush refuses to
    // replace it, since it may hold a save this run could not see.
    std::string left_alone_;
};

}  // namespace engine
