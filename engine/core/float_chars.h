#pragma once
// std::from_chars for a float, also where the standard library has only its integer forms
// (the browser build's): the same answers for plain decimal text in the "C" locale.
#include <charconv>

namespace engine {

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

}  // namespace engine
