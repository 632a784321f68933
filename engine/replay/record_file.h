#pragma once
// The --record sink: writes the recording to a file as the run goes, frame by frame, so that
// a run that ends abnormally still leaves every frame before the last one. Finish() adds the
// run's length.
#include <cstdint>
#include <string>

#include "engine/replay/run_recorder.h"

namespace engine {

class RecordFile : public RecordingSink {
public:
    // Opens (truncates) `path`; ok() tells whether it could.
    explicit RecordFile(const std::string& path);
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool ok() const { return fd_ >= 0 && !failed_; }
    const std::string& error() const { return error_; }

    void Line(const std::string& line) override;
    void FrameEnded(uint64_t frame) override;
    // Writes what is pending and the run's length ("frames N").
    bool Finish(uint64_t frames);

private:
    bool Flush();
    int fd_ = -1;
    bool failed_ = false;
    std::string pending_, error_;
};

}  // namespace engine
