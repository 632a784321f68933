#pragma once
// Builds MS-NRBF bytes by hand, record by record, for tests that check the writer against the
// format or feed the reader streams the writer would never make.
#include <cstdint>
#include <string>

namespace nrbf_bytes {

class Bytes {
public:
    Bytes& U8(uint8_t b) {
        s_.push_back(static_cast<char>(b));
        return *this;
    }
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& Str(const std::string& text) {
        size_t n = text.size();
        do {
            const auto group = static_cast<uint8_t>(n & 0x7F);
            n >>= 7;
            U8(n ? static_cast<uint8_t>(group | 0x80) : group);
        } while (n);
        s_ += text;
        return *this;
    }
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    Bytes& End() { return U8(11); }
    const std::string& str() const { return s_; }
    size_t size() const { return s_.size(); }

private:
    std::string s_;
};

// Streams of about `bytes` bytes that make a careless reader hold gigabytes: the names of one
// class layout (here a library name of half the stream, which every member of the layout names)
// copied into object after object by ClassWithId records of a few bytes each.
inline std::string CopiedLayoutStream(size_t bytes) {
    const size_t nameBytes = bytes / 2;
    const int32_t members = 1000;
    Bytes b;
    b.Header(1).Library(2, std::string(nameBytes, 'L'));
    b.U8(5).I32(1).Str("PlayerData").I32(members);
    for (int32_t i = 0; i < members; ++i) b.Str("m" + std::to_string(i));
    for (int32_t i = 0; i < members; ++i) b.U8(4);  // each member of a class of library 2
    for (int32_t i = 0; i < members; ++i) b.Str("C").I32(2);
    b.I32(2);
    for (int32_t i = 0; i < members; ++i) b.U8(10);
    for (int32_t id = 3; b.size() + members + 10 < bytes; ++id) {
        b.U8(1).I32(id).I32(1);
        for (int32_t i = 0; i < members; ++i) b.U8(10);
    }
    return b.End().str();
}

// An array of about `bytes` bytes whose elements are declared of a class with a name of half
// the stream, each element a five-byte reference: a reader that keeps the declared type with
// every reference copies the long name once per element.
inline std::string ReferencesToALongClassStream(size_t bytes) {
    Bytes b;
    b.Header(1).Library(2, "Lib");
    b.U8(5).I32(1).Str("Root").I32(1).Str("items").U8(5).I32(2);  // items: an array of objects
    const int32_t length = static_cast<int32_t>((bytes / 2) / 5);
    b.U8(7).I32(3).U8(0).I32(1).I32(length).U8(4).Str(std::string(bytes / 2, 'C')).I32(2);
    for (int32_t i = 0; i < length; ++i) b.U8(9).I32(1);
    return b.End().str();
}

}  // namespace nrbf_bytes
