/*
 * Reads a float from the start of a character range and reports the result the way from_chars
 * does. Where the library has the float form, the call goes straight to it. Otherwise the longest
 * decimal prefix is measured by hand and only that prefix is given to strtof.
 */
#include "engine/core/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    // strtof wants a terminated text and accepts more than from_chars does (leading blanks, a
    // plus sign, hexadecimal, "inf"): only what from_chars reads is handed to it.
    const std::string text(first, last);
    size_t n = 0;
    if (n < text.size() && text[n] == '-') ++n;
    const size_t digitsFrom = n;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    size_t digits = n - digitsFrom;
    if (n < text.size() && text[n] == '.') {
        const size_t fractionFrom = ++n;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
        digits += n - fractionFrom;
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (n < text.size() && (text[n] == 'e' || text[n] == 'E')) {
        // The exponent counts only when a digit follows it: "2e+" reads as 2, with the end left at
        // the 'e'.
        size_t e = n + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && text[e] >= '0' && text[e] <= '9') {
            while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;
            n = e;
        }
    }
    const std::string number = text.substr(0, n);
    // strtof sets errno on a range error but does not clear it on success.
    errno = 0;
    const float parsed = std::strtof(number.c_str(), nullptr);
    const char* end = first + n;
    // ERANGE may also accompany a tiny but nonzero result, which is kept; only zero or infinity is
    // refused, leaving value unchanged.
    if (errno == ERANGE && (parsed == 0.0f || std::isinf(parsed))) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
}
#endif

}  // namespace engine
