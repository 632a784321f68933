/*
 * Sends each logged line, cut to a bounded length, to stderr, the current log file and every live
 * LogCapture, in that order. The line is cut before any of them sees it, and the file is rotated,
 * if needed, before the write. The open file and its counted size are shared state that must
 * change together, as OpenLogFile does.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/process_state.h"

namespace engine {

namespace {
std::FILE* g_file = nullptr;
std::string g_path;
int64_t g_fileBytes = 0;
bool g_stderr = true;
std::vector<LogCapture*> g_captures;

void OpenLogFile(const char* mode) {
    g_file = std::fopen(g_path.c_str(), mode);
    g_fileBytes = 0;
    if (g_file && std::fseek(g_file, 0, SEEK_END) == 0) g_fileBytes = std::max<long>(std::ftell(g_file), 0);
}

// Makes room for `bytes` more: past the limit the file becomes "<path>.1" and a new one begins.
void Rotate(size_t bytes) {
    // An empty file is never rotated. With 2097100 bytes written, 52 more reach the limit of
    // 2097152 exactly and stay; 53 rotate.
    if (g_fileBytes == 0 || g_fileBytes + static_cast<int64_t>(bytes) <= kLogFileMaxBytes) return;
    std::fclose(g_file);
    const std::string old = g_path + ".1";
    // Should the rename fail, the file starts again rather than grow without end.
    OpenLogFile(std::rename(g_path.c_str(), old.c_str()) == 0 ? "a" : "w");
}
}  // namespace

std::string CutLogLine(std::string_view line) {
    if (line.size() <= kLogLineMaxBytes) return std::string(line);
    size_t keep = kLogLineMaxBytes;
    const auto continues = [&](size_t at) { return (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80; };
    // keep is the index of the first byte left out. While that is a UTF-8 continuation byte the
    // cut moves back, at most 3 steps since a character has at most 4 bytes. A 5000-byte ASCII
    // line keeps 4096 and notes 904 more.
    for (int back = 0; back < 3 && continues(keep); ++back) --keep;  // not inside a character
    return std::string(line.substr(0, keep)) + " [... " + std::to_string(line.size() - keep) + " more bytes]";
}

void Log(std::string_view whole) {
    const std::string cut = whole.size() > kLogLineMaxBytes ? CutLogLine(whole) : std::string();
    const std::string_view line = cut.empty() ? whole : std::string_view(cut);
    if (g_stderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (g_file) Rotate(line.size() + 1);
    // Tested again because Rotate leaves g_file null when reopening fails.
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fputc('\n', g_file);
        // Flushed per line, since abort() need not write out buffered text.
        std::fflush(g_file);
        g_fileBytes += static_cast<int64_t>(line.size()) + 1;
    }
    for (LogCapture* c : g_captures) c->lines_.emplace_back(line);
}

void SetLogFile(const std::string& path) {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_path = path;
    if (!path.empty()) OpenLogFile("a");
}

void SetLogToStderr(bool on) { g_stderr = on; }
bool LogsToStderr() { return g_stderr; }

namespace {
// No file, and stderr on; the captures belong to whoever made them.
const ProcessReset kResetLog{"log", [] {
    SetLogFile("");
    g_stderr = true;
}};
}  // namespace

LogCapture::LogCapture() { g_captures.push_back(this); }

LogCapture::~LogCapture() { g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end()); }

bool LogCapture::Contains(std::string_view line) const { return Count(line) > 0; }

size_t LogCapture::Count(std::string_view line) const {
    // Matches whole lines as Log stored them, after any cut, not parts of lines.
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
