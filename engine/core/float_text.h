#pragma once
// Numbers as the game's files and texts write and read them, independent of the locale.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The general form with at most 7 significant digits: "0.5", "-12.25", "1234567",
// "1.234568E+07", "1E-05". The 7 digits are rounded half away from zero from the 15-digit
// decimal form of the value; exponent notation (capital E, sign, at least two digits) when
// the decimal exponent is below -4 or at least 7; no trailing zeros; "-0" is written "0".
// Non-finite values are written "NaN", "Infinity" and "-Infinity".
std::string FormatFloat(float value);

// A finite number in the invariant form: optional white space around it, a leading sign,
// digits with an optional decimal point, commas between integer digits (ignored: "1,5" is
// 15), and an optional exponent. Nothing else is accepted, nor a result beyond the float
// range.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine
