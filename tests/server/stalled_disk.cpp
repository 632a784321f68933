/*
 * Serves a small read-only folder through the kernel's FUSE device, in which one chosen file opens
 * normally but whose reads never finish. The constructor mounts the folder and starts a thread;
 * Serve reads the kernel's requests there and sends each reply through Answer, except for reads of
 * the stalled file, whose ids are kept in held_. Release ends the thread, fails the held reads and
 * takes the mount down. Mounting needs privileges, so InPrivateMounts can run a test body in a
 * mount namespace of its own, and problems are reported as text instead of thrown.
 */
#include "tests/server/stalled_disk.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/support/test_support.h"

namespace server_testing {

namespace {

constexpr uint64_t kRoot = FUSE_ROOT_ID;

fuse_attr AttrOf(uint64_t node, uint32_t mode, uint64_t size) {
    fuse_attr attr{};
    attr.ino = node;
    attr.mode = mode;
    attr.size = size;
    attr.nlink = S_ISDIR(mode) ? 2 : 1;
    attr.blksize = 4096;
    // Counts 512-byte blocks, rounded up: a size of 513 gives (513 + 511) / 512 = 2.
    attr.blocks = (size + 511) / 512;
    return attr;
}

}  // namespace

// unshare changes only the calling thread, so the body runs in a new thread and the rest of the
// process keeps its mounts. An empty result means the body ran; otherwise it says why it did not.
std::string InPrivateMounts(const std::function<void()>& body) {
    std::string why;
    std::thread inside([&] {
        if (unshare(CLONE_NEWNS | CLONE_FS) != 0) {
            why = std::string("no mount namespace of our own: ") + std::strerror(errno);
            return;
        }
        // Nothing mounted here reaches the machine's namespace.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why = std::string("cannot make the mounts private: ") + std::strerror(errno);
            return;
        }
        body();
    });
    inside.join();
    return why;
}

StalledDisk::StalledDisk(std::map<std::string, std::string> files, std::string stalled)
    : files_(std::move(files)), stalled_(std::move(stalled)) {
    // The position in names_ fixes a file's node id, so the list must not change while the folder
    // is mounted.
    for (const auto& [name, content] : files_) names_.push_back(name);
    folder_ = testing_support::MakeTempDir("stalled-disk");
    fd_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        failure_ = std::string("no /dev/fuse: ") + std::strerror(errno);
        return;
    }
    // rootmode is octal, and 40000 marks the root as a directory.
    const std::string options = "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0";
    if (mount("arcwyn-stalled", folder_.c_str(), "fuse.arcwyn-stalled", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        failure_ = std::string("cannot mount FUSE: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
    thread_ = std::thread([this] { Serve(); });
}

StalledDisk::~StalledDisk() { Release(); }

// The thread is joined first, so held_ is no longer being added to when its reads are failed with
// EIO. The detaching unmount works even while files in the folder are open. A second call, such as
// the destructor's, finds mounted_ false and fd_ at -1 and does nothing.
void StalledDisk::Release() {
    if (mounted_) {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (const uint64_t unique : held_) Answer(unique, -EIO);
        held_.clear();
        waiting_ = 0;
        umount2(folder_.c_str(), MNT_DETACH);
        mounted_ = false;
    }
    // Closing the device ends the file system: whatever still asks it gets an error at once.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void StalledDisk::Answer(uint64_t unique, int error, const void* data, size_t size) {
    fuse_out_header head{};
    // An error reply consists of the header alone, so any data passed along with an error is
    // dropped and not counted in the length.
    head.len = static_cast<uint32_t>(sizeof head + (error ? 0 : size));
    head.error = error;
    head.unique = unique;
    std::string reply(reinterpret_cast<const char*>(&head), sizeof head);
    if (!error && size) reply.append(static_cast<const char*>(data), size);
    // The kernel takes a reply as one whole message per write, which is why header and data were
    // joined first.
    if (write(fd_, reply.data(), reply.size()) < 0) {
        // The kernel gave the request up (interrupted): nothing to answer.
    }
}

void StalledDisk::Serve() {
    // The kernel refuses a read into a buffer smaller than its minimum, so the size starts from
    // that constant.
    std::vector<char> buffer(FUSE_MIN_READ_BUFFER + (1 << 20));
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 50 ms limit makes the loop look at stop_ again even when no request arrives, so
        // Release does not wait long for the thread.
        if (poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = read(fd_, buffer.data(), buffer.size());
        if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) {
            // ENOENT here means the request was withdrawn before it could be read, so the next one
            // is awaited.
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) continue;
            return;  // unmounted
        }
        const auto* in = reinterpret_cast<const fuse_in_header*>(buffer.data());
        const char* arg = buffer.data() + sizeof(fuse_in_header);
        const uint64_t node = in->nodeid;
        // Node 1 is the root and files start at 2, so node 3 is names_[1]. Any other node leaves a
        // null pointer, which the cases below answer with an error.
        const std::string* name = node >= 2 && node - 2 < names_.size() ? &names_[node - 2] : nullptr;
        switch (in->opcode) {
            case FUSE_INIT: {
                const auto* init = reinterpret_cast<const fuse_init_in*>(arg);
                fuse_init_out out{};
                out.major = FUSE_KERNEL_VERSION;
                // Agrees on the older of the two minor versions, so neither side uses messages the
                // other does not know.
                out.minor = std::min<uint32_t>(init->minor, FUSE_KERNEL_MINOR_VERSION);
                out.max_readahead = init->max_readahead;
                out.max_write = 4096;
                out.time_gran = 1;
                out.max_background = 16;
                out.congestion_threshold = 12;
                Answer(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_LOOKUP: {
                const std::string wanted(arg);
                size_t i = 0;
                while (i < names_.size() && names_[i] != wanted) ++i;
                // Only the root has entries, and an unknown name is answered with ENOENT. The
                // search above compares names exactly.
                if (node != kRoot || i == names_.size()) {
                    Answer(in->unique, -ENOENT);
                    break;
                }
                // The zeroed reply leaves the cache times at 0, so the kernel asks again instead
                // of relying on an earlier answer.
                fuse_entry_out out{};
                out.nodeid = 2 + i;
                out.attr = AttrOf(out.nodeid, S_IFREG | 0644, files_[wanted].size());
                Answer(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_GETATTR: {
                fuse_attr_out out{};
                if (node == kRoot) out.attr = AttrOf(kRoot, S_IFDIR | 0755, 0);
                else if (name) out.attr = AttrOf(node, S_IFREG | 0644, files_[*name].size());
                else {
                    Answer(in->unique, -ENOENT);
                    break;
                }
                Answer(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_OPEN: {
                fuse_open_out out{};
                out.open_flags = FOPEN_DIRECT_IO;  // every read comes here, none from a cache
                Answer(in->unique, name ? 0 : -ENOENT, &out, sizeof out);
                break;
            }
            case FUSE_READ: {
                const auto* read = reinterpret_cast<const fuse_read_in*>(arg);
                if (!name) {
                    Answer(in->unique, -EIO);
                } else if (*name == stalled_) {
                    // Keeping the id lets Release fail this read later. The loop carries on
                    // meanwhile, so other files can still be read.
                    held_.push_back(in->unique);  // never answered: the disk stalls
                    ++waiting_;
                } else {
                    const std::string& content = files_[*name];
                    // Both limits keep the reply inside the content. With 10 bytes, a read at 8
                    // gets 2 bytes, and a read at 20 starts from 10 and gets none, which means end
                    // of file.
                    const size_t from = std::min<size_t>(read->offset, content.size());
                    const size_t size = std::min<size_t>(read->size, content.size() - from);
                    Answer(in->unique, 0, content.data() + from, size);
                }
                break;
            }
            case FUSE_RELEASE:
            case FUSE_FLUSH: Answer(in->unique, 0); break;
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
            case FUSE_INTERRUPT: break;  // no answer is expected
            // ENOSYS tells the kernel that the operation is not supported, so no request of an
            // unknown kind is left waiting.
            default: Answer(in->unique, -ENOSYS); break;
        }
    }
}

}  // namespace server_testing
