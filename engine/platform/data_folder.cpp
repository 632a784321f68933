/*
 * Holds the path of the data folder and does the game's file work: listing, atomic writing,
 * removing, reading and setting damaged files aside. The path is one process-wide string, settled
 * by SetDataFolder or, while it is still empty, by the first DataFolder call. The functions that
 * change files hand the path to PersistFile only once the change has succeeded; on failure they
 * return early with an error text.
 */
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string g_dataFolder;

std::string DefaultDataFolder() {
    if (const char* env = std::getenv("ARCWYN_DATA_DIR"); env && *env) return env;
    return SystemDataFolder();
}

// Greedy match that remembers only the last '*': on a mismatch that star takes one more character
// and the match resumes after it. With "a.b.xml" and "*.xml", the '.' at 1 matches but 'b' is not
// 'x', so the star grows until it covers "a.b" and ".xml" fits the rest.
bool Matches(const std::string& name, const std::string& pattern) {
    // Only "*" wildcards are needed ("*.xml").
    size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') { star = p++; mark = n; }
        else if (p < pattern.size() && pattern[p] == name[n]) { ++p; ++n; }
        else if (star != std::string::npos) { p = star + 1; n = ++mark; }
        else return false;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}
}  // namespace

const std::string& DataFolder() {
    // Empty means not chosen yet, so a folder set before the first call keeps the default from
    // being looked up or created.
    if (g_dataFolder.empty()) SetDataFolder(DefaultDataFolder());
    return g_dataFolder;
}

void SetDataFolder(const std::string& path) {
    // Trailing slashes go, but the last character stays: "/data//" becomes "/data", while "/"
    // remains "/". A folder that cannot be created is only logged, and the path is kept.
    g_dataFolder = path;
    while (g_dataFolder.size() > 1 && g_dataFolder.back() == '/') g_dataFolder.pop_back();
    std::error_code ec;
    fs::create_directories(g_dataFolder, ec);
    if (ec) Log("cannot create the data folder " + g_dataFolder + ": " + ec.message());
}

bool NameMatches(const std::string& name, const std::string& pattern) { return Matches(name, pattern); }

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error code ends the loop instead of throwing, so a missing folder gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;  // a file removed while the folder is listed is skipped
        if (!it->is_regular_file(entryError)) continue;
        const std::string name = it->path().filename().string();
        if (Matches(name, pattern)) out.push_back(folder + "/" + name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error) {
    // The temporary file sits beside the file under a short name of its own, so that a file name
    // that is just within the file system's limit still works.
    static std::atomic<unsigned> writes{0};
    const std::string dir = fs::path(path).parent_path().string();
    // Same folder as the target, because a rename cannot cross file systems. The process id and
    // the counter keep simultaneous writers off each other's temporary file.
    const std::string tmp = (dir.empty() ? std::string(".") : dir) + "/.write-" + std::to_string(::getpid()) + "-" +
                            std::to_string(writes++) + ".tmp";
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (::fsync(fd) != 0) { ::close(fd); return fail("cannot flush"); }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    // Make the rename itself durable.
    if (const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    PersistFile(path);
    return true;
}

bool RemoveFile(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!fs::remove(path, ec)) {
        if (error) *error = ec ? ec.message() : "no such file";
        return false;
    }
    PersistFile(path);
    return true;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;  // a folder or a device is no file to read
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;  // (an empty file leaves the copy "failed"; that is no error)
    // Assigned only after the whole copy, so a failed read leaves the caller's string as it was.
    out = ss.str();
    return true;
}

std::string SetDamagedFileAside(const std::string& path, std::string& error) {
    std::error_code ec;
    std::string aside = path + ".damaged";
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    for (uint64_t n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = path + ".damaged." + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // Both names changed: the old one is gone and the new one has appeared.
    PersistFile(path);
    PersistFile(aside);
    return aside;
}

}  // namespace engine
