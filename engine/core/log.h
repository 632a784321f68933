#pragma once
// The diagnostic log: one plain line per event, to stderr and to the log file. Nothing outside
// input can make it unbounded: a line longer than kLogLineMaxBytes is cut (with a note of how
// much was cut), and the file is rotated once a line would take it past kLogFileMaxBytes: it is
// renamed to "<path>.1", replacing the older file there, and a new file begins.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Long enough for every line the game writes of its own (paths, errors, a board answer's start).
inline constexpr size_t kLogLineMaxBytes = 4096;
// Two files of at most this size hold hours of play, and never more than 4 MiB of a phone's space.
inline constexpr int64_t kLogFileMaxBytes = int64_t{2} << 20;

void Log(std::string_view line);
// Also writes every line to this file (appending, with the rotation above); an empty path stops
// file output.
void SetLogFile(const std::string& path);
// Silences stderr (the file and captures still receive lines).
void SetLogToStderr(bool on);
bool LogsToStderr();

// The line as it is logged: whole when short enough, else its first kLogLineMaxBytes bytes (never
// half a UTF-8 character) followed by " [... 123 more bytes]".
std::string CutLogLine(std::string_view line);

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
