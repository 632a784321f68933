#pragma once
// The diagnostic log: one plain line per event, to stderr and to the log file.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void Log(std::string_view line);
// Also writes every line to this file (appending); an empty path stops file output.
void SetLogFile(const std::string& path);
// Silences stderr (the file and captures still receive lines).
void SetLogToStderr(bool on);

// Collects the lines logged while it lives (tests read them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view line) const;
    size_t Count(std::string_view line) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log(std::string_view);
    std::vector<std::string> lines_;
};

}  // namespace engine
