#include "engine/platform/http.h"

#include <cstdlib>

#include "engine/platform/resources.h"

namespace engine {

namespace {

long SecondsSettingMs(const char* key, long fallbackMs) {
    const std::string text = Setting(key, "");
    if (text.empty()) return fallbackMs;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(seconds > 0) || seconds > 600) return fallbackMs;
    return static_cast<long>(seconds * 1000);
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '*' ||
                           b == '-' || b == '.' || b == '_';
        if (plain) out += c;
        else if (b == ' ') out += '+';
        else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += PercentEncode(name) + "=" + PercentEncode(value);
    }
    return out;
}

HttpOptions HttpOptionsFromSettings() {
    HttpOptions options;
    options.connectTimeoutMs = SecondsSettingMs("http_connect_timeout_seconds", options.connectTimeoutMs);
    options.totalTimeoutMs = SecondsSettingMs("http_timeout_seconds", options.totalTimeoutMs);
    options.extraCaFile = Setting("http_ca_file", "");
    return options;
}

}  // namespace engine
