/*
 * Recorded lines go into a byte ring addressed by two counters that only grow, head_ and tail_; a
 * report is the stretch between them, copied out with a header and a closing frame count. A
 * player's report comes through ReportProblem and WriteReport, a crash through OnFatalSignal, and
 * both meet in BlackBoxWriter::Write. The paths and the armed box are static because a signal
 * handler is given no object, so ArmReports has to succeed before either way writes anything.
 */
#include "engine/replay/black_box.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/fatal_signals.h"

namespace engine {

namespace fs = std::filesystem;

// --- The ring -------------------------------------------------------------------------------

BlackBox::BlackBox(size_t capacity) : ring_(new char[std::max<size_t>(capacity, 1024)]), capacity_(std::max<size_t>(capacity, 1024)) {}

// Copies n bytes in at head_, in pieces where they run over the ring's end: with a capacity of
// 1024 and head_ at 1020, ten bytes go 4 to offset 1020 and 6 to offset 0. It checks no space, so
// Reserve has to come first, or kept bytes are overwritten while tail_ still counts them.
void BlackBox::Put(const char* data, size_t n) {
    for (size_t done = 0; done < n;) {
        const size_t at = static_cast<size_t>(head_ % capacity_);
        const size_t chunk = std::min(n - done, capacity_ - at);
        std::memcpy(ring_.get() + at, data + done, chunk);
        done += chunk;
        head_ += chunk;
    }
}

void BlackBox::DropOldestLine() {
    while (tail_ < head_) {
        const char c = ring_[static_cast<size_t>(tail_ % capacity_)];
        ++tail_;
        if (c == '\n') break;
    }
}

// Frees room by moving tail_ alone. Scenes go whole where possible: with starts at 0, 400 and 900
// and tail_ at 0, the first step takes tail_ to 400. Once a lone scene loses its first line, its
// start falls behind tail_ and is erased, so replayable() is false until a later scene's start
// becomes the tail.
void BlackBox::Reserve(size_t bytes) {
    while (head_ + bytes - tail_ > capacity_) {
        std::erase_if(starts_, [&](uint64_t s) { return s < tail_; });
        if (!starts_.empty() && starts_.front() > tail_) tail_ = starts_.front();  // a headless scene goes first
        else if (starts_.size() >= 2) tail_ = starts_[1];                              // then the oldest scene
        else DropOldestLine();                                                       // one scene outgrew the ring
    }
    // The last step of the loop may have moved tail_ past starts that are still listed, and
    // replayable() reads the front one.
    std::erase_if(starts_, [&](uint64_t s) { return s < tail_; });
}

void BlackBox::Line(const std::string& line) {
    const size_t n = line.size() + 1;
    if (n > capacity_ / 4) return;  // no line is that long; keep the ring for the run
    Reserve(n);
    Put(line.data(), line.size());
    Put("\n", 1);
}

void BlackBox::Start(const std::string& line) {
    const size_t n = line.size() + 1;
    Reserve(n);
    // Taken after Reserve and before Put, head_ is the offset of this line's first byte, which is
    // what Reserve and replayable() compare with tail_.
    starts_.push_back(head_);
    Put(line.data(), line.size());
    Put("\n", 1);
}

// --- Writing reports ------------------------------------------------------------------------
// What runs in a signal handler uses only async-signal-safe calls (open, write, read, lseek,
// fstat, mkdir, close, clock_gettime) on buffers made ready beforehand.

struct BlackBoxWriter {
    static constexpr size_t kPath = 4096;
    static inline BlackBox* armed = nullptr;
    static inline char folder[kPath] = {};
    static inline char logPath[kPath] = {};
    static inline char rotatedLogPath[kPath] = {};
    // Set by the handler and not cleared, so a second fatal signal, even one raised while the
    // report is written, skips the writing and is passed on.
    static inline volatile sig_atomic_t writing = 0;

    // A string built in a fixed buffer.
    struct Text {
        char* buf;
        size_t cap, len = 0;
        // Both forms keep one byte of cap for the terminator and drop what does not fit, so buf
        // stays a valid C string and len leaves the terminator out.
        Text& operator<<(const char* s) {
            while (*s && len + 1 < cap) buf[len++] = *s++;
            buf[len] = '\0';
            return *this;
        }
        Text& operator<<(uint64_t v) {
            char digits[24];
            size_t n = 0;
            do digits[n++] = static_cast<char>('0' + v % 10); while ((v /= 10) != 0);
            while (n > 0 && len + 1 < cap) buf[len++] = digits[--n];
            buf[len] = '\0';
            return *this;
        }
        Text& Two(unsigned v) { return *this << (v < 10 ? "0" : "") << static_cast<uint64_t>(v); }
    };

    static bool WriteAll(int fd, const char* data, size_t n) {
        while (n > 0) {
            const ssize_t w = ::write(fd, data, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            data += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    }

    // "20260314-093005": the UTC date and time (days to a civil date as H. Hinnant gives it).
    static void Stamp(Text& t) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const int64_t secs = now.tv_sec;
        // Counts days from 1 March of year 0, so that a leap day ends its year. For 14 March 2026,
        // day 20526, z is 739994, era 5, doe 9509, yoe 26, doy 13 and mp 0, which gives day 14,
        // month 3 and year 26 + 2000. January and February close such a year and so add one.
        int64_t z = secs / 86400 + 719468;
        const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const auto doe = static_cast<unsigned>(z - era * 146097);
        const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const unsigned mp = (5 * doy + 2) / 153;
        const unsigned day = doy - (153 * mp + 2) / 5 + 1;
        const unsigned month = mp < 10 ? mp + 3 : mp - 9;
        const auto year = static_cast<uint64_t>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
        const auto s = static_cast<unsigned>(secs % 86400);
        t << year;
        t.Two(month).Two(day) << "-";
        t.Two(s / 3600).Two(s / 60 % 60).Two(s % 60);
    }

    // Opens a new report's recording; `base` gets its path without the ".txt".
    static int Create(const char* kind, Text& base) {
        ::mkdir(folder, 0755);
        base << folder << "/" << kind << "-";
        Stamp(base);
        const size_t plain = base.len;
        // O_EXCL makes a taken name fail instead of being overwritten, so reports of the same
        // second get the endings -2, -3 and so on up to -64. Only EEXIST leads to another try;
        // other errors return at once.
        for (uint64_t n = 1; n <= 64; ++n) {
            base.len = plain;
            base.buf[plain] = '\0';
            if (n > 1) base << "-" << n;
            char path[kPath + 8];
            Text p{path, sizeof path};
            p << base.buf << ".txt";
            const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0 || errno != EEXIST) return fd;
        }
        return -1;
    }

    // The recording as a report holds it, handed to `out(data, size)` piece by piece.
    template <class Out>
    static bool WriteRecording(const BlackBox& box, const char* kind, Out&& out) {
        char head[256];
        Text h{head, sizeof head};
        h << "# arcwyn black box: " << kind << " at frame " << box.frame_ << "\n";
        h << "seed " << Random::runSeed() << "\n";
        if (!box.replayable()) h << "# the box kept only the end of a long scene: it cannot be replayed\n";
        bool ok = out(head, h.len);
        // The kept bytes may wrap: with capacity 1024, tail_ 1000 and head_ 1500, 24 bytes come
        // from offset 1000 and the other 476 from the ring's beginning. Without a wrap the second
        // piece is empty.
        const uint64_t size = box.head_ - box.tail_;
        const size_t from = static_cast<size_t>(box.tail_ % box.capacity_);
        const size_t first = static_cast<size_t>(std::min<uint64_t>(size, box.capacity_ - from));
        ok = ok && out(box.ring_.get() + from, first);
        ok = ok && out(box.ring_.get(), static_cast<size_t>(size - first));
        h.len = 0;
        h << "frames " << box.frame_ << "\n";
        return ok && out(head, h.len);
    }

    static off_t SizeOf(const char* path) {
        struct stat st {};
        return ::stat(path, &st) == 0 ? st.st_size : 0;
    }

    // Appends the last `bytes` of `from` to `out`; with `fromLineStart`, from the first whole line.
    static bool AppendTail(int out, const char* from, off_t bytes, bool fromLineStart) {
        const int in = ::open(from, O_RDONLY | O_CLOEXEC);
        if (in < 0) return false;
        const off_t size = SizeOf(from);
        bool skipping = false;
        if (size > bytes) {
            ::lseek(in, size - bytes, SEEK_SET);
            // The seek may land inside a line, so everything up to the first newline is left out,
            // over several reads if one buffer holds none.
            skipping = fromLineStart;
        }
        bool ok = true;
        char buf[8192];
        for (ssize_t n; ok && (n = ::read(in, buf, sizeof buf)) > 0;) {
            const char* p = buf;
            if (skipping) {
                const char* nl = static_cast<const char*>(std::memchr(buf, '\n', static_cast<size_t>(n)));
                if (!nl) continue;
                skipping = false;
                p = nl + 1;
            }
            ok = WriteAll(out, p, static_cast<size_t>(buf + n - p));
        }
        ::close(in);
        return ok;
    }

    // The last kLogTailBytes of the log, from a line's start: from the rotated "<log>.1" too
    // when the log began again not long ago.
    static bool CopyLogTail(const char* to) {
        const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) return false;
        const auto want = static_cast<off_t>(BlackBox::kLogTailBytes);
        const off_t current = SizeOf(logPath);
        bool ok = true;
        // Only a log under 256 KiB needs the older one: at 100 KiB, 156 KiB come from the rotated
        // log, written first to keep the lines in order. A missing or empty rotated log is no
        // failure.
        if (current < want) ok = AppendTail(out, rotatedLogPath, want - current, true) || SizeOf(rotatedLogPath) == 0;
        ok = AppendTail(out, logPath, want, current >= want) && ok;
        return ::close(out) == 0 && ok;
    }

    static void AppendToLog(const char* line, size_t n) {
        const int fd = ::open(logPath, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) return;
        WriteAll(fd, line, n);
        ::close(fd);
    }

    // Writes a report of `box`; `base` gets its path without the extension. Its line in the
    // log comes first, so that the log's copy holds it: for a crash (`why`) written by hand,
    // also to stderr, else through the log.
    static bool Write(const BlackBox& box, const char* kind, Text& base, const char* why) {
        const int fd = Create(kind, base);
        if (fd < 0) return false;
        char path[kPath + 128];
        Text line{path, sizeof path};
        // A crash takes the first branch because Log is handed a std::string, and building one may
        // allocate, which a signal handler must not do.
        if (why) {
            line << why << "; its black box is " << base.buf << ".txt\n";
            WriteAll(STDERR_FILENO, path, line.len);
            AppendToLog(path, line.len);
        } else {
            Log(std::string("report: the black box is ") + base.buf + ".txt");
        }
        const bool ok = WriteRecording(box, kind, [fd](const char* data, size_t n) { return WriteAll(fd, data, n); });
        ::close(fd);
        // The line has been written by now, so its buffer serves again for the log's path. A
        // failed log copy does not change the result, which speaks for the recording alone.
        Text log{path, sizeof path};
        log << base.buf << ".log";
        CopyLogTail(path);
        return ok;
    }

    // Old reports are not pruned here, since that takes allocating calls; one over the limit waits
    // for the next ArmReports or WriteReport.
    static void OnFatalSignal(int sig) {
        if (!writing && armed) {
            writing = 1;
            char base[kPath];
            Text b{base, sizeof base};
            char why[96];
            Text w{why, sizeof why};
            w << "the game ended abnormally (signal " << static_cast<uint64_t>(sig) << ")";
            Write(*armed, "crash", b, why);
        }
        // Whoever handled the signal before (the default, a sanitizer) has it now.
        FatalSignals::PassOn(sig);
    }
};

BlackBox::~BlackBox() {
    // Another box may have been armed since, and it has to stay armed.
    if (BlackBoxWriter::armed == this) BlackBoxWriter::armed = nullptr;
}

std::string BlackBox::Contents() const {
    std::string out;
    BlackBoxWriter::WriteRecording(*this, "in memory", [&out](const char* data, size_t n) {
        out.append(data, n);
        return true;
    });
    return out;
}

namespace {

// Keeps the newest reports (by the time they were written) and removes the rest.
void PruneReports(const std::string& folder, size_t keep) {
    std::vector<std::pair<fs::file_time_type, fs::path>> reports;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (it->path().extension() == ".txt" && it->is_regular_file(e)) reports.emplace_back(it->last_write_time(e), it->path());
    }
    if (reports.size() <= keep) return;
    // Pairs sort by time first, so the oldest lead: of 7 reports with 5 to keep, indexes 0 and 1
    // go, each with its log.
    std::sort(reports.begin(), reports.end());
    for (size_t i = 0; i + keep < reports.size(); ++i) {
        std::error_code e;
        fs::remove(reports[i].second, e);
        fs::path log = reports[i].second;
        fs::remove(log.replace_extension(".log"), e);
    }
}

bool CopyInto(char* to, const std::string& from) {
    // A path of 4096 bytes or more is refused, since one cut short would name another place. The
    // copy takes the terminator along.
    if (from.size() >= BlackBoxWriter::kPath) return false;
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

}  // namespace

bool BlackBox::ArmReports(const std::string& folder, const std::string& logPath) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !CopyInto(BlackBoxWriter::folder, folder) || !CopyInto(BlackBoxWriter::logPath, logPath) ||
        !CopyInto(BlackBoxWriter::rotatedLogPath, logPath + ".1")) {
        Log("black box: cannot keep reports in " + folder + (ec ? ": " + ec.message() : ""));
        return false;
    }
    PruneReports(folder, kMaxReports);
    // Comes after the paths are in place, as a handler that finds a box armed uses them straight
    // away.
    BlackBoxWriter::armed = this;
    FatalSignals::Catch(BlackBoxWriter::OnFatalSignal);
    return true;
}

std::optional<std::string> ReportProblem() {
    return BlackBoxWriter::armed ? BlackBoxWriter::armed->WriteReport() : std::nullopt;
}

std::optional<std::string> BlackBox::WriteReport() {
    // The folder and log paths are shared by all boxes, so only the armed one may write through
    // them.
    if (BlackBoxWriter::armed != this) return std::nullopt;
    char base[BlackBoxWriter::kPath];
    BlackBoxWriter::Text b{base, sizeof base};
    if (!BlackBoxWriter::Write(*this, "report", b, nullptr)) {
        Log(std::string("report: cannot write ") + base + ".txt: " + std::strerror(errno));
        return std::nullopt;
    }
    // Runs after the write so that the new report is counted among those kept.
    PruneReports(BlackBoxWriter::folder, kMaxReports);
    // In the browser the data folder lasts only once it is handed to IndexedDB.
    PersistFile(std::string(base) + ".txt");
    PersistFile(std::string(base) + ".log");
    return std::string(base) + ".txt";
}

}  // namespace engine
