// The save file: a JSON object of strings, read once at start and replaced whole on flush.
// The replacement goes through a temporary file so a crash or a full disk never tears it.
#include "engine/store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// What was found at the store's path when the game started.
struct found_file {
    enum kind_t { absent, readable, unusable, unreadable } kind = absent;
    std::string text;     // the bytes, when readable
    std::string problem;  // why it is no store, for `unusable` and `unreadable`
};

const char* kind_name(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Reads the file only when it is a regular file of a sane size. The open never waits (a pipe
// would hang the start) and follows a link only to look at what it points to.
found_file read_store_file(const std::filesystem::path& path) {
    found_file f;
    fd_guard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        int err = errno;
        // A missing folder on the way (or a file where a folder should be) also means no save
        // yet; the first flush reports what is in the way.
        if (err == ENOENT || err == ENOTDIR) return f;
        // A socket, a link loop or a device without its driver: something in the way, no save.
        f.kind = err == ENXIO || err == ELOOP || err == ENODEV ? found_file::unusable : found_file::unreadable;
        f.problem = std::string("cannot open: ") + std::strerror(err);
        return f;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        f.kind = found_file::unreadable;
        f.problem = std::string("cannot look at it: ") + std::strerror(errno);
        return f;
    }
    if (S_ISDIR(st.st_mode)) {
        // A folder may hold anything of the player's; it is never moved or replaced.
        f.kind = found_file::unreadable;
        f.problem = "it is a folder";
        return f;
    }
    if (!S_ISREG(st.st_mode)) {
        f.kind = found_file::unusable;
        f.problem = std::string("it is ") + kind_name(st.st_mode) + ", not a regular file";
        return f;
    }
    if (st.st_size > store::max_file_bytes) {
        f.kind = found_file::unusable;
        f.problem = std::to_string(st.st_size) + " bytes, more than a store ever holds";
        return f;
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            f.kind = found_file::unreadable;
            f.problem = std::string("cannot read: ") + std::strerror(errno);
            return f;
        }
        if (n == 0) break;
        f.text.append(buffer, static_cast<size_t>(n));
        if (static_cast<long long>(f.text.size()) > store::max_file_bytes) {
            // It grew while being read: still no store.
            f.kind = found_file::unusable;
            f.problem = "more than " + std::to_string(store::max_file_bytes) + " bytes";
            f.text.clear();
            return f;
        }
    }
    f.kind = found_file::readable;
    return f;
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
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number too large to hold (1e999) is refused here too.
        return std::string("not JSON (") + e.what() + ")";
    }
    if (!doc.is_object()) return std::string("not a JSON object but ") + doc.type_name();
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return "value of \"" + key + "\" is " + value.type_name() + ", not a string";
        values[key] = value.get<std::string>();
    }
    return {};
}

std::filesystem::path with_suffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Temporary files are named after the store and a random tail, so one can be told from the
// store's other neighbours and cleared away after a crash.
std::string temporary_prefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp"; }

std::filesystem::path folder_of(const std::filesystem::path& file) {
    auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// rename() that never replaces what is at `to`; 0 or -1 with errno as rename sets it.
int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return -1;
    // A file system without the flag: look first. Only another copy of the game could slip in
    // between, and it would be setting aside the same file.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

store::store(std::filesystem::path file) : file_(std::move(file)) {
    read();
    remove_stale_temporaries();
}

void store::read() {
    auto found = read_store_file(file_);
    switch (found.kind) {
        case found_file::absent: return;
        case found_file::unreadable:
            left_alone_ = "left " + file_.string() + " alone, " + found.problem;
            log_line("store: " + left_alone_ + "; the game starts without it and will not replace it");
            return;
        case found_file::unusable: set_aside(found.problem); return;
        case found_file::readable: break;
    }
    std::map<std::string, std::string> parsed;
    std::string problem = parse_values(found.text, parsed);
    if (problem.empty()) {
        values_ = std::move(parsed);
        return;
    }
    set_aside(problem);
}

void store::set_aside(const std::string& problem) {
    // The player's save is never silently thrown away: the damaged file goes aside for a person
    // to look at, under a name no earlier damaged file holds, and the game goes on afresh.
    constexpr int most_kept_aside = 100;
    for (int n = 1; n <= most_kept_aside; ++n) {
        auto aside = with_suffix(file_, n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n));
        if (move_without_replacing(file_, aside) == 0) {
            log_line("store: damaged file kept aside as " + aside.string() + ": " + problem);
            return;
        }
        if (errno == EEXIST) continue;
        left_alone_ = "cannot move damaged " + file_.string() + " (" + problem + ") to " + aside.string() + ": " +
                      std::strerror(errno);
        log_line("store: " + left_alone_ + "; the game starts without it and will not replace it");
        return;
    }
    left_alone_ = "damaged " + file_.string() + " (" + problem + ") and " + std::to_string(most_kept_aside) +
                  " damaged files already kept aside";
    log_line("store: " + left_alone_ + "; the game starts without it and will not replace it");
}

void store::remove_stale_temporaries() const {
    // A save killed half-way leaves its temporary file; no flush of this run has begun yet, so
    // every one found now is stale. Removing a name never touches what a link points to.
    const auto prefix = temporary_prefix(file_);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_of(file_), ec), end; !ec && it != end; it.increment(ec)) {
        auto name = it->path().filename().string();
        if (name.size() == prefix.size() + 7 && name.compare(0, prefix.size() + 1, prefix + "-") == 0)
            ::unlink(it->path().c_str());
    }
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
    if (in_memory_) {
        unflushed_ = false;
        return;
    }
    if (!left_alone_.empty()) throw std::runtime_error("store: not saving, " + left_alone_);
    std::string bytes;
    try {
        bytes = nlohmann::json(values_).dump();
    } catch (const nlohmann::json::type_error& e) {
        // JSON holds only UTF-8 text; refuse before anything on disk is touched.
        throw std::runtime_error("store: cannot save to " + file_.string() + ": " + e.what());
    }

    const std::filesystem::path folder = folder_of(file_);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("store: cannot create folder " + folder.string() + ": " + ec.message());

    // A new file made exclusively for this flush: a link or a file planted under any name in
    // the folder is never opened, so a save can only ever write its own file.
    std::string temp_name = (folder / (temporary_prefix(file_) + "-XXXXXX")).string();
    const std::filesystem::path display = with_suffix(file_, ".tmp-XXXXXX");
    {
        fd_guard fd(::mkostemp(temp_name.data(), O_CLOEXEC));
        if (fd.get() < 0) fail("cannot create", display, errno);
        try {
            write_all(fd.get(), bytes, temp_name);
            // The data must be on the disk before the rename makes it the save, or a power
            // cut could leave a renamed but empty file.
            if (::fsync(fd.get()) != 0) fail("cannot sync", temp_name, errno);
            if (fd.release_and_close() != 0) fail("cannot close", temp_name, errno);
        } catch (...) {
            ::unlink(temp_name.c_str());
            throw;
        }
    }

    if (::rename(temp_name.c_str(), file_.c_str()) != 0) {
        int err = errno;
        ::unlink(temp_name.c_str());
        fail("cannot replace", file_, err);
    }

    // The rename itself lives in the folder; syncing the folder makes it survive a power cut.
    fd_guard dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) fail("cannot open folder", folder, errno);
    if (::fsync(dir.get()) != 0) fail("cannot sync folder", folder, errno);

    unflushed_ = false;
}

}  // namespace engine
