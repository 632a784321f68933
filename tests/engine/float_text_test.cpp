/*
 * Checks turning floats into text and back. The first three tests compare fixed cases: the exact
 * text, the exact value, and the inputs that must give no value. The last one links both
 * functions, feeding written numbers to the parser and allowing only the loss that seven digits
 * cause.
 */
#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

namespace engine {
namespace {

// Exponent form begins where seven digits no longer reach the units: 9999999 is written plainly
// and 1e7 as "1E+07". At the small end 0.0001 is still plain and 0.00001 is not.
TEST(FormatFloat, GeneralFormWithSevenSignificantDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {0.5f, "0.5"},
        {-12.25f, "-12.25"},
        {100.0f, "100"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {3.14159265f, "3.141593"},
        {123456.7f, "123456.7"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {1e7f, "1E+07"},
        {-2.5e9f, "-2.5E+09"},
        {0.0001f, "0.0001"},
        {0.00012345678f, "0.0001234568"},
        {0.00001f, "1E-05"},
        {-1.5e-5f, "-1.5E-05"},
        {0.01f, "0.01"},            // 0.00999999977...: rounding carries into a new digit
        {1e11f, "1E+11"},           // 99999997952: the carry moves the exponent
        {1048576.5f, "1048577"},    // halves round away from zero
        {-1048576.5f, "-1048577"},
        {FLT_MAX, "3.402823E+38"},
        {FLT_MIN, "1.175494E-38"},
        {1.4e-45f, "1.401298E-45"},
        {1e-10f, "1E-10"},
        {1.5e20f, "1.5E+20"},
        {NAN, "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << "value " << c.value;
}

// Commas before the decimal point are dropped wherever they stand between or after digits, so
// "1,5" is 15. A number too small for a float becomes 0 and is not refused.
TEST(ParseFloat, InvariantNumbers) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f},         {" 2 ", 2.0f},        {"\t7\r\n", 7.0f},   {"-3.25", -3.25f},
        {"+4", 4.0f},          {"1,5", 15.0f},       {"1,000.5", 1000.5f}, {"1,,5,", 15.0f},
        {"1e3", 1000.0f},      {"1.5E-2", 0.015f},   {"2e+2", 200.0f},     {".5", 0.5f},
        {"5.", 5.0f},          {"-.25", -0.25f},     {"1e-50", 0.0f},      {"0.0000000000000000000000000000000000000000000000001", 0.0f},
        {"3.402823E+38", 3.402823e38f}, {"000012", 12.0f},
    };
    for (const auto& c : cases) {
        const std::optional<float> v = ParseFloat(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

// Overflow is refused, unlike underflow. A comma is refused as the first character, after the
// point or next to an exponent.
TEST(ParseFloat, RejectsWhatIsNotAFiniteNumber) {
    for (const char* text : {"", " ", "abc", "1.5.2", ",5", "1.5,2", "1e", "1e+", "NaN", "Infinity", "-Infinity",
                             "1e39", "-1e39", "--1", "+-1", "1 2", "0x10", "1,5e", ".", "-", "1f", "e5", "1e5.5",
                             "100000000000000000000000000000000000000000000"}) {
        EXPECT_FALSE(ParseFloat(text).has_value()) << '"' << text << '"';
    }
}

TEST(FloatText, WrittenNumbersReadBackToSevenDigits) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> mantissa(-10.0f, 10.0f);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 2000; ++i) {
        const float value = mantissa(rng) * std::pow(10.0f, static_cast<float>(exponent(rng)));
        const std::string text = FormatFloat(value);
        const std::optional<float> back = ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Seven digits are off by at most half a unit in the last place, which is relatively
        // largest near a leading 1: 0.0000005 / 1 = 5e-7. Rounding to float adds about 6e-8, which
        // still fits in 6e-7.
        EXPECT_NEAR(*back, value, std::fabs(value) * 6e-7f) << text;
    }
}

}  // namespace
}  // namespace engine
