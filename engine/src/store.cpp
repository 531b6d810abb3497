// The save file: a JSON object of strings, read once at start and replaced whole on flush.
// The replacement goes through a temporary file so a crash or a full disk never tears it.
#include "engine/store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"

namespace engine {

namespace {

// Takes `what` as a plain string so that nothing allocates (and touches errno) before `err`.
[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int err) {
    throw std::runtime_error(std::string("store: ") + what + " " + path.string() + ": " + std::strerror(err));
}

// Closes a descriptor on every way out, so an error on the way does not leak it.
class fd_guard {
public:
    explicit fd_guard(int fd) : fd_(fd) {}
    fd_guard(const fd_guard&) = delete;
    fd_guard& operator=(const fd_guard&) = delete;
    ~fd_guard() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closing can report a late write error (NFS, quotas), so the caller sees it.
    int release_and_close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

// Reads the whole file; false when there is no file, which is a fresh start, not damage.
bool read_whole(const std::filesystem::path& path, std::string& out) {
    fd_guard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // A missing folder on the way (or a file where a folder should be) also means no save
        // yet; the first flush reports what is in the way.
        if (errno == ENOENT || errno == ENOTDIR) return false;
        fail("cannot open", path, errno);
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", path, errno);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

void write_all(int fd, const std::string& bytes, const std::filesystem::path& path) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", path, errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// Why the text is no store, or empty when it is one (then `values` holds it).
std::string parse_values(const std::string& text, std::map<std::string, std::string>& values) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return std::string("not JSON (") + e.what() + ")";
    }
    if (!doc.is_object()) return std::string("not a JSON object but ") + doc.type_name();
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return "value of \"" + key + "\" is " + value.type_name() + ", not a string";
        values[key] = value.get<std::string>();
    }
    return {};
}

std::filesystem::path with_suffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

}  // namespace

store::store(std::filesystem::path file) : file_(std::move(file)) { read(); }

void store::read() {
    std::string text;
    if (!read_whole(file_, text)) return;

    std::map<std::string, std::string> parsed;
    std::string problem = parse_values(text, parsed);
    if (problem.empty()) {
        values_ = std::move(parsed);
        return;
    }

    // The player's save is never silently thrown away: the damaged file goes aside for a
    // person to look at, and the game goes on from a fresh start.
    auto aside = with_suffix(file_, ".damaged");
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        throw std::runtime_error("store: cannot move damaged file " + file_.string() + " to " + aside.string() +
                                 ": " + ec.message());
    }
    log_line("store: damaged file kept aside as " + aside.string() + ": " + problem);
}

std::optional<std::string> store::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void store::set(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    unflushed_ = true;
}

void store::del(const std::string& key) {
    values_.erase(key);
    unflushed_ = true;
}

void store::flush() {
    std::string bytes;
    try {
        bytes = nlohmann::json(values_).dump();
    } catch (const nlohmann::json::type_error& e) {
        // JSON holds only UTF-8 text; refuse before anything on disk is touched.
        throw std::runtime_error("store: cannot save to " + file_.string() + ": " + e.what());
    }

    std::filesystem::path folder = file_.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("store: cannot create folder " + folder.string() + ": " + ec.message());

    auto temp = with_suffix(file_, ".tmp");
    {
        fd_guard fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) fail("cannot create", temp, errno);
        try {
            write_all(fd.get(), bytes, temp);
            // The data must be on the disk before the rename makes it the save, or a power
            // cut could leave a renamed but empty file.
            if (::fsync(fd.get()) != 0) fail("cannot sync", temp, errno);
            if (fd.release_and_close() != 0) fail("cannot close", temp, errno);
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }

    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail("cannot replace", file_, err);
    }

    // The rename itself lives in the folder; syncing the folder makes it survive a power cut.
    fd_guard dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) fail("cannot open folder", folder, errno);
    if (::fsync(dir.get()) != 0) fail("cannot sync folder", folder, errno);

    unflushed_ = false;
}

}  // namespace engine
