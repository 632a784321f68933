#pragma once
// A file of the player's (the player file, the purchases) kept so that nothing the player had is
// lost: read within a bound, a damaged one never deleted but moved aside
// (engine::SetDamagedFileAside) while the game starts that record afresh, and one that is there
// but can be neither read nor moved aside never overwritten.
#include <cstdint>
#include <optional>
#include <string>

class KeptFile {
public:
    // The log lines name the record (`what`: "player data") and the file (`kind`: "player file").
    KeptFile(std::string path, std::string what, std::string kind, uintmax_t maxBytes)
        : path_(std::move(path)), what_(std::move(what)), kind_(std::move(kind)), maxBytes_(maxBytes) {}

    // The file's bytes; nothing when there is no file, when it is larger than the bound (moved
    // aside unread) or when it cannot be read (left alone; `unreadable` ends the log line: what
    // the game does then).
    std::optional<std::string> Read(const std::string& unreadable);
    // Bytes that Read gave but that hold no record: the file is moved aside, with `reason`.
    void SetAside(const std::string& reason);
    // Writes `bytes` at once, atomically; false, with a log line, when it could not, or must not
    // (a file that could be neither read nor moved aside is left as it is).
    bool Write(const std::string& bytes);

    const std::string& path() const { return path_; }
    bool mayWrite() const { return mayWrite_; }

private:
    std::string path_, what_, kind_;
    uintmax_t maxBytes_;
    bool mayWrite_ = true;
};
