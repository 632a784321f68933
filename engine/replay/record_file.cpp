/*
 * Gathers the recording's lines in memory and writes them out at the end of each frame. The header
 * with the seed waits for the first flush like any line, so the run must be seeded before the
 * object is made. The first failed write ends all writing and leaves its reason in error().
 */
#include "engine/replay/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/random.h"
#include "engine/replay/run_script.h"

namespace engine {

RecordFile::RecordFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = "cannot write the recording " + path + ": " + std::strerror(errno);
        return;
    }
    pending_ = "# arcwyn recording\n" + RunLine::Seed(Random::runSeed()) + "\n";
}

RecordFile::~RecordFile() {
    Flush();
    if (fd_ >= 0) ::close(fd_);
}

void RecordFile::Line(const std::string& line) {
    pending_ += line;
    pending_ += '\n';
}

void RecordFile::FrameEnded(uint64_t) { Flush(); }

bool RecordFile::Flush() {
    if (fd_ < 0 || failed_) return false;
    // One write may take only part: of 100 bytes perhaps 60, and the next call starts at byte 60.
    for (size_t done = 0; done < pending_.size();) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Part of pending_ may be in the file already, so a retry could write it twice; the
            // flag rules that out.
            failed_ = true;
            error_ = std::string("cannot write the recording: ") + std::strerror(errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    pending_.clear();
    return true;
}

bool RecordFile::Finish(uint64_t frames) {
    Line(RunLine::Frames(frames));
    return Flush();
}

}  // namespace engine
