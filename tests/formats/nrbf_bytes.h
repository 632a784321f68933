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

private:
    std::string s_;
};

}  // namespace nrbf_bytes
