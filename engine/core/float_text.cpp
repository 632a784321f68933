/*
 * Converts floats to text and back without depending on the locale. Writing takes the decimal
 * digits from snprintf, rounds them as text and places the point or exponent by hand. Reading
 * first copies the accepted characters into a clean number, then converts that and requires all of
 * it to be used. When the conversion reports a range error, the clean text itself decides between
 * zero and failure.
 */
#include "engine/core/float_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace engine {
namespace {

constexpr int kSignificantDigits = 7;

// std::from_chars of a plain decimal number ("-d.ddde-x"). The browser build's standard library
// has only the integer forms; strtof reads such a number alike in the "C" locale.
std::from_chars_result ReadFloat(const std::string& clean, float& value) {
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(clean.c_str(), &end);
    // A nonzero result with ERANGE is a representable tiny number and is kept.
    if (errno == ERANGE && (parsed == 0.0f || std::isinf(parsed))) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
#else
    return std::from_chars(clean.data(), clean.data() + clean.size(), value);
#endif
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a clean number ("-d.ddde-x") is below 1 in magnitude, judged from its digits and
// exponent without converting it.
bool IsBelowOne(const std::string& clean) {
    const size_t e = clean.find('e');
    const std::string mantissa = clean.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        size_t i = e + 1;
        const bool negative = i < clean.size() && clean[i] == '-';
        if (i < clean.size() && (clean[i] == '-' || clean[i] == '+')) ++i;
        // The cap keeps an absurdly long exponent from overflowing while leaving it far larger
        // than the float range.
        for (; i < clean.size(); ++i) exponent = std::min(exponent * 10 + (clean[i] - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    // The position of the first significant digit relative to the decimal point.
    const size_t point = mantissa.find('.');
    const size_t integer_end = point == std::string::npos ? mantissa.size() : point;
    // The power of ten that goes with a mantissa written as 0.ddd: "12.5" is 0.125 times 10^2 and
    // gives 2, "0.5" gives 0, "0.05" gives -1. Adding the exponent gives zero or less exactly when
    // the number is below 1.
    long long magnitude = 0;
    bool found = false;
    for (size_t i = 0; i < mantissa.size() && !found; ++i) {
        if (!IsDigit(mantissa[i]) || mantissa[i] == '0') continue;
        found = true;
        magnitude = i < integer_end ? static_cast<long long>(integer_end - i) : -static_cast<long long>(i - integer_end - 1);
    }
    // A mantissa of zeros has no significant digit and counts as below 1 whatever its exponent.
    return !found || magnitude + exponent <= 0;
}

}  // namespace

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";

    // 15 significant digits first, then rounded to 7 (half away from zero).
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(static_cast<double>(value)));
    std::string digits;
    for (const char* p = buffer; *p && *p != 'e'; ++p) {
        // Keeping digits alone drops the decimal point, whichever character the locale uses for
        // it.
        if (IsDigit(*p)) digits += *p;
    }
    int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // Index 7 is the eighth digit, the first one cut off.
    const bool round_up = digits[kSignificantDigits] >= '5';
    digits.resize(kSignificantDigits);
    if (round_up) {
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        // All seven digits were nines and are now zeros, so the carry becomes a new leading digit
        // and the exponent grows. The float nearest 1e11 is 99999997952: 9999999 followed by a 7
        // turns into 1000000 with exponent 11, written "1E+11".
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[static_cast<size_t>(i)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= kSignificantDigits) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + tail;
    }
    // The exponent is -4 to -1 here; 0.05 has digits "5" and exponent -2, so one zero goes between
    // the point and the digit.
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    const size_t integer_digits = static_cast<size_t>(exponent) + 1;
    // Trailing zeros were stripped above, so whole numbers get them back: 1200 has digits "12" and
    // exponent 3, needs four integer digits and gains two zeros. For 12.5, digits "125" with
    // exponent 1 are split after the second digit.
    if (digits.size() <= integer_digits) return out + digits + std::string(integer_digits - digits.size(), '0');
    return out + digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
}

std::optional<float> ParseFloat(std::string_view text) {
    size_t i = 0;
    const size_t end = text.size();
    while (i < end && IsWhite(text[i])) ++i;

    std::string clean;  // sign, digits, point and exponent, for the locale-free conversion
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean += '-';
        ++i;
    }
    bool any_digit = false;
    // A comma is skipped only after a digit, so ",5" fails; after the decimal point commas are not
    // taken, so "1.5,0" fails at the end check.
    while (i < end && (IsDigit(text[i]) || (text[i] == ',' && any_digit))) {
        if (text[i] != ',') {
            clean += text[i];
            any_digit = true;
        }
        ++i;
    }
    if (i < end && text[i] == '.') {
        clean += '.';
        ++i;
        while (i < end && IsDigit(text[i])) {
            clean += text[i++];
            any_digit = true;
        }
    }
    // Digits on either side of the point suffice: "5." and ".5" pass, while "-" and "." alone do
    // not.
    if (!any_digit) return std::nullopt;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is gathered apart and joined to the number only once it has a digit. For
        // "1e" the position stays at the 'e', and the end check then rejects the text.
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < end && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        if (j < end && IsDigit(text[j])) {
            while (j < end && IsDigit(text[j])) exponent += text[j++];
            clean += exponent;
            i = j;
        }
    }
    while (i < end && IsWhite(text[i])) ++i;
    if (i != end) return std::nullopt;

    float value = 0;
    const auto [ptr, ec] = ReadFloat(clean, value);
    // The error code alone does not tell too small from too large, so the text is examined:
    // "1e-60" gives 0, "1e60" gives no value.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large is not a float.
        if (!IsBelowOne(clean)) return std::nullopt;
        return clean[0] == '-' ? -0.0f : 0.0f;
    }
    if (ec != std::errc{} || ptr != clean.data() + clean.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace engine
