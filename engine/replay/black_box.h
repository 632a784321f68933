#pragma once
// The black box: the latest part of the run's recording, kept in memory so that a crash or a
// player's report can be played again. It holds the whole run while that fits in its ring of
// `capacity` bytes; past that it keeps the latest scenes that fit, from a scene load on (a
// recording can begin at a load, run_script.h). Only when one scene alone outgrows the ring
// does it keep that scene's latest lines, and the box says it cannot be replayed.
//
// A report is two files in the "reports" folder of the data folder: NAME.txt, the recording
// (for --input), and NAME.log, the end of the diagnostic log (reaching back into the rotated
// log when the log began again not long before). Reports are written when the
// game ends abnormally (a fatal signal, which also covers an uncaught exception) and when the
// player reports a problem. The folder keeps the newest kMaxReports reports.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay/run_recorder.h"

namespace engine {

class BlackBox : public RecordingSink {
public:
    static constexpr size_t kDefaultCapacity = 4u << 20;
    static constexpr size_t kLogTailBytes = 256u << 10;
    static constexpr size_t kMaxReports = 5;

    explicit BlackBox(size_t capacity = kDefaultCapacity);
    ~BlackBox() override;
    BlackBox(const BlackBox&) = delete;
    BlackBox& operator=(const BlackBox&) = delete;

    void Line(const std::string& line) override;
    void Start(const std::string& line) override;
    void FrameBegins(uint64_t frame) override { frame_ = frame; }

    // The recording as a report holds it: a header with the run's seed, the kept lines, and
    // the frame the run had come to.
    std::string Contents() const;
    size_t bytesKept() const { return static_cast<size_t>(head_ - tail_); }
    size_t capacity() const { return capacity_; }
    bool replayable() const { return !starts_.empty() && starts_.front() == tail_; }

    // Where reports go and which log they copy; arms the handlers of fatal signals (once per
    // process, for the latest box). Returns false when the folder cannot be made.
    bool ArmReports(const std::string& folder, const std::string& logPath);
    // Writes a report now ("report-…", the player's own); its recording's path, or nothing.
    std::optional<std::string> WriteReport();

private:
    void Reserve(size_t bytes);
    void DropOldestLine();
    void Put(const char* data, size_t n);

    std::unique_ptr<char[]> ring_;
    size_t capacity_;
    uint64_t head_ = 0, tail_ = 0;  // bytes ever written / dropped; kept: [tail_, head_)
    std::vector<uint64_t> starts_;  // where kept scenes begin, oldest first
    uint64_t frame_ = 0;
    friend struct BlackBoxWriter;
};

// "Report a problem": writes a report from the black box armed for this run. Its recording's
// path, or nothing when no box is armed (a test world) or the report could not be written.
std::optional<std::string> ReportProblem();

}  // namespace engine
